#pragma once
#include <string>

namespace tillora {

// The folder of the executable, without a trailing separator. The first call determines it and
// remembers it for the life of the process; later calls return the remembered text.
std::string Programmverzeichnis();

}  // namespace tillora
