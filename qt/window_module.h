#pragma once
// The window module: the Qt view of the windows, the Qt host and the update fetch, built as a
// shared library beside the executable and loaded only for an interactive start, so that a run
// maps no Qt, X, font or TLS library. Nothing here includes a Qt header: the executable includes
// it to find the module.

namespace tillora {

// The module's file, in the program folder.
inline constexpr char kWindowModuleFile[] = "libtillora_window.so";
// The name of its entry point, which has the type WindowModuleEntry.
inline constexpr char kWindowModuleEntry[] = "tillora_run_interactive";

// Starts the desktop window for interactive use: creates the Qt application, the window and its
// models, runs start-up and the event loop. Returns the process's exit status. Without a display
// it says so in one line on standard error and returns 1; a fault shows a critical message box
// naming it and returns 1. `command_line` is everything after the program's own name.
using WindowModuleEntry = int (*)(int argc, char** argv, const char* command_line);

}  // namespace tillora

extern "C" int tillora_run_interactive(int argc, char** argv, const char* command_line);
