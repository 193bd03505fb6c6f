#pragma once
// A fault that ends the program: a missing or malformed data file, a value beyond a table's
// bounds, a list position that does not exist. Nothing catches it on the way up but app/.
#include <stdexcept>
#include <string>

namespace tillora {

class Fault : public std::runtime_error {
public:
    explicit Fault(const std::string& message) : std::runtime_error(message) {}
};

// A fault that does not yet say where in a file it happened (an index past a table's bound,
// a number out of range). Loaders catch it and put the file, line and field in front.
class UnplacedFault : public Fault {
public:
    explicit UnplacedFault(const std::string& message) : Fault(message) {}
};

}  // namespace tillora
