// Entry point: reads the command line, picks the host, runs start-up, then the run or the window.
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "mainwindow/command_line.h"
#include "mainwindow/main_window.h"
#include "platform/fault.h"
#include "platform/headless_host.h"
#include "runs/progress_echo.h"
#include "runs/run_dispatch.h"
#include "tables/program_folder.h"

#ifdef TILLORA_WITH_VIEW
#include "qt/interactive.h"
#endif

namespace {

// Text to standard error, written at once. The standard streams are not used: setting them up
// costs every run a good part of a millisecond, and a run writes to standard error only when
// something is to be said.
void to_standard_error(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(2, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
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
        return failed.exit_status;
    } catch (const std::exception& e) {
        to_standard_error(std::string("tillora: ") + e.what() + "\n");
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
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
#ifdef TILLORA_WITH_VIEW
    return tillora::run_interactive(argc, argv, command_line);
#else
    std::fprintf(stderr, "tillora: this build has no window; the runs /B, /G and /S work\n");
    return 1;
#endif
}
