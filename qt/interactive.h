#pragma once
#include <string>

namespace tillora {

// Starts the desktop window for interactive use: creates the Qt application, the window and its
// models, runs start-up and the event loop. Returns the process's exit status. Without a display
// it says so in one line on standard error and returns 1; a fault shows a critical message box
// naming it and returns 1.
int run_interactive(int argc, char** argv, const std::string& command_line);

}  // namespace tillora
