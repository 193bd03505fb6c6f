#pragma once
#include <string>

namespace tillora {

struct CommandLine {
    bool Offline_Schalter = false;
    std::string Aufruf_Schalter;     // the first two characters, upper-cased
    std::string Aufruf_Verzeichnis;  // the run folder
};

// Reads the command line text (everything after the program's name). `current_directory` is the
// folder a switch alone stands for.
CommandLine parse_command_line(std::string command_line, const std::string& current_directory);

}  // namespace tillora
