/*
 * Builds every file fault as one message, "<path>: <what>: <cause><left>"; the error-number form
 * turns the number into the system's text and passes it on.
 */
#include "platform/file_fault.h"

#include <cstring>

namespace tillora {

Fault file_fault(std::string_view path, std::string_view what, std::string_view cause,
                 std::string_view left) {
    std::string message;
    // The 4 extra bytes are the two ": " separators.
    message.reserve(path.size() + what.size() + cause.size() + left.size() + 4);
    message.append(path).append(": ").append(what).append(": ").append(cause).append(left);
    return Fault(message);
}

Fault file_fault(std::string_view path, std::string_view what, int error, std::string_view left) {
    return file_fault(path, what, std::string_view(std::strerror(error)), left);
}

}  // namespace tillora
