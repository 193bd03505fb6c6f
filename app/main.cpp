// Entry point: reads the command line, picks the host, runs start-up, then the run or the window.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>
#include <cerrno>
#include <exception>
#include <string>
#include <string_view>

#include "app/window_module_file.h"
#include "mainwindow/command_line.h"
#include "mainwindow/main_window.h"
#include "platform/fault.h"
#include "platform/headless_host.h"
#include "platform/system_call.h"
#include "qt/window_module.h"
#include "runs/progress_echo.h"
#include "runs/run_dispatch.h"
#include "tables/program_folder.h"

namespace {

// Text to standard error, written at once. The standard streams are not used: setting them up
// costs every run a good part of a millisecond, and a run writes to standard error only when
// something is to be said.
void to_standard_error(std::string_view text) {
    while (!text.empty()) {
        const auto n = tillora::system_call([&] { return ::write(2, text.data(), text.size()); });
        // Standard error that takes nothing more cannot be told so.
        if (n.failed() || n.value == 0) return;
        text.remove_prefix(static_cast<std::size_t>(n.value));
    }
}

// The runs work without a display: the main window model on the headless host, no widget.
int run_headless(const std::string& command_line) {
    try {
        tillora::HeadlessHost host(to_standard_error);
        tillora::Tillora window(host);
        window.Form_Load(command_line);
        // A person at a terminal sees the run advance; a script that redirects standard error
        // gets nothing but faults.
        if (::isatty(2)) tillora::echo_captions(window.Hinweis, to_standard_error);
        tillora::Form_Activate(window);
        return 0;
    } catch (const tillora::RunFailed& failed) {
        for (const std::string& fault : failed.faults)
            to_standard_error("tillora: " + fault + "\n");
        return 1;
    } catch (const std::exception& e) {
        to_standard_error(std::string("tillora: ") + e.what() + "\n");
        return 1;
    }
}

// The window is the window module's, loaded from the program folder for an interactive start only.
int run_window(int argc, char** argv, const std::string& command_line) {
    std::string path;
    try {
        path = tillora::Programmverzeichnis() + "/" + tillora::kWindowModuleFile;
    } catch (const std::exception& e) {
        to_standard_error(std::string("tillora: ") + e.what() + "\n");
        return 1;
    }
    // The module is checked before anything maps it, and the file checked is the one loaded.
    tillora::WindowModuleFile file = tillora::open_window_module(path);
    if (file.state == tillora::WindowModuleFile::State::kMissing) {
        to_standard_error("tillora: the window module " + path +
                          " is missing; the runs /B, /G and /S work without it\n");
        return 1;
    }
    if (file.state != tillora::WindowModuleFile::State::kWhole) {
        to_standard_error("tillora: the window module " + path +
                          " cannot be loaded: " + file.problem + "\n");
        return 1;
    }
    void* module = ::dlopen(file.load_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        to_standard_error("tillora: the window module " + path + " cannot be loaded: " +
                          tillora::with_module_path(::dlerror(), file.load_path, path) + "\n");
        return 1;
    }
    // The descriptor stays open for the life of the process: the module is known to the loader
    // by the name /proc/self/fd/<n> (dladdr, dl_iterate_phdr and a debugger see that name), which
    // must not come to name another file. It is closed on exec.
    (void)file.file.release();
    const auto run =
        reinterpret_cast<tillora::WindowModuleEntry>(::dlsym(module, tillora::kWindowModuleEntry));
    if (!run) {
        to_standard_error("tillora: the window module " + path + " has no entry " +
                          tillora::kWindowModuleEntry + "\n");
        return 1;
    }
    return run(argc, argv, command_line.c_str());
}

}  // namespace

// Reads the command line: a run works on the headless host, anything else opens the window.
int main(int argc, char** argv) {
    // A file size limit is a disk that cannot store an output like any other: the write that
    // passes it fails with EFBIG and the run says so, where the signal would end the program
    // without a word, its folder not flushed.
    (void)::signal(SIGXFSZ, SIG_IGN);  // gives the disposition before, of no further use
    // The process arguments joined with single blanks give the command line.
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) command_line += ' ';
        command_line += argv[i];
    }
    // Only the run switch decides whether a window is needed; the program folder does not
    // matter for that.
    const tillora::CommandLine cl = tillora::parse_command_line(command_line, ".");
    if (tillora::is_run_switch(cl.Aufruf_Schalter)) return run_headless(command_line);
    return run_window(argc, argv, command_line);
}
