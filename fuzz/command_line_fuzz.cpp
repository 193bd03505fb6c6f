// The command-line parser takes any bytes; the switch has at most two characters and the folder
// is no longer than the line.
#include <cstdlib>
#include <string>

#include "mainwindow/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    tillora::CommandLine cl = tillora::parse_command_line(line, "/program");
    if (cl.Aufruf_Schalter.size() > 2) std::abort();
    if (cl.Aufruf_Verzeichnis.size() > line.size() && cl.Aufruf_Verzeichnis != "/program")
        std::abort();
    return 0;
}
