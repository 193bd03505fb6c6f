#pragma once
// The window module's file as the interactive start loads it. dlopen maps what the module's ELF
// headers say without asking whether the file holds it: a module cut short ends the process with
// a bus error the first time a page past its end is touched, and a FIFO in its place holds
// dlopen's open for ever. So the file is opened here without waiting, must be a plain file and
// must be whole, and dlopen then loads that very file through its descriptor.
#include <string>

#include "platform/input_files.h"

namespace tillora {

struct WindowModuleFile {
    enum class State {
        kWhole,    // `file` is open and whole; dlopen `load_path`
        kMissing,  // nothing stands at the path
        kBroken,   // `problem` says what is wrong
    };
    State state = State::kBroken;
    FileDescriptor file;
    // /proc/self/fd/<n> of `file`: the path under which dlopen loads the file checked, not
    // whatever stands at the module's path by then. `file` must stay open until dlopen returned.
    std::string load_path;
    // What is wrong, said plainly: "it is a FIFO", "it is not an ELF file", "it is cut short: it
    // has 1000 bytes, its sections end at 4422784", "it is a 32-bit module; this program is
    // 64-bit", "it is built for another machine (AArch64); this program runs on x86-64" ...
    std::string problem;
};

// Opens the module at `path` (O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY: the open never
// waits) and checks it before anything maps it: a plain file, an ELF shared object of the word
// size, byte order and machine that the running program's own ELF header gives, whose program
// header table, section header table and every segment's bytes lie within the file. A module for
// another machine or word size is refused with a cause that names both, not with dlopen's text.
WindowModuleFile open_window_module(const std::string& path);

// `text` (a dlerror() message about the module loaded as `load_path`) with `load_path` replaced
// by the module's own path `path`, so that the message names the file the user knows.
std::string with_module_path(std::string text, const std::string& load_path,
                             const std::string& path);

}  // namespace tillora
