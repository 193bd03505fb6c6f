#pragma once
#include <string>

namespace tillora {

// The folder of the executable, without a trailing separator. Start-up keeps it as the program
// folder `Programmpfad` for the life of the process.
std::string Programmverzeichnis();

}  // namespace tillora
