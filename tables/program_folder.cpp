/*
 * Finds the executable's folder by reading the /proc/self/exe link and cutting its path at the
 * last slash, throwing a Fault when either step fails.
 */
#include "tables/program_folder.h"

#include <unistd.h>
#include <climits>

#include "platform/fault.h"

namespace tillora {

std::string Programmverzeichnis() {
    char buf[PATH_MAX + 1];
    ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0) throw Fault("cannot determine the program folder from /proc/self/exe");
    // readlink writes no terminating zero, so the string takes its length from n.
    std::string exe(buf, static_cast<std::size_t>(n));
    std::size_t slash = exe.rfind('/');
    if (slash == std::string::npos) throw Fault("the executable's path has no folder: " + exe);
    exe.resize(slash == 0 ? 1 : slash);  // the root folder keeps its "/"
    return exe;
}

}  // namespace tillora
