#pragma once
// Every fault of the file layer is built here, in one form: "<path>: <what>: <cause>", and for
// an output what is left under its name ("; the previous file is kept").
#include <string>
#include <string_view>

#include "platform/fault.h"

namespace tillora {

// "<path>: <what>: <cause><left>", e.g. "/data/bbch.out: cannot write: File too large; the
// previous file is kept". `left` is empty for anything but an output.
Fault file_fault(std::string_view path, std::string_view what, std::string_view cause,
                 std::string_view left = {});
// The same with the system's text for the error number `error` as the cause.
Fault file_fault(std::string_view path, std::string_view what, int error,
                 std::string_view left = {});

}  // namespace tillora
