#pragma once
// The one way the file layer makes a system call: made again for as long as a signal interrupts
// it, and giving the error number of a failure instead of leaving it in errno.
#include <cerrno>

namespace tillora {

// What a system call returned, and the error number when it failed (0 when it did not).
template <typename T>
struct CallResult {
    T value;
    int error;
    bool failed() const { return error != 0; }
};

// Makes `call`, a system call that returns -1 when it fails, again while a signal interrupts it.
// close() is the exception and is not made through it: on Linux a close that a signal interrupts
// has closed the descriptor all the same.
template <typename Call>
auto system_call(Call&& call) -> CallResult<decltype(call())> {
    for (;;) {
        const auto value = call();
        if (value != -1) return {value, 0};
        if (errno != EINTR) return {value, errno};
    }
}

// The error number of a system call made through system_call: 0 when it succeeded.
template <typename Call>
int error_of(Call&& call) {
    return system_call(static_cast<Call&&>(call)).error;
}

}  // namespace tillora
