#include "platform/input_files.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "platform/file_fault.h"
#include "platform/system_call.h"

namespace tillora {

std::string kind_of_file(mode_t mode) {
    if (S_ISREG(mode)) return "a file";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a file";
}

OpenedInput try_open_input(int at, const std::string& path) {
    OpenedInput input;
    // O_NONBLOCK: a FIFO opened for reading waits for a writer, and a device may wait for
    // anything.
    const auto opened = system_call(
        [&] { return ::openat(at, path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
    if (opened.failed()) {
        // A socket cannot be opened at all: what stands there is said rather than the system's
        // word for it.
        if (opened.error == ENXIO &&
            error_of([&] { return ::fstatat(at, path.c_str(), &input.status, 0); }) == 0)
            return input;
        input.error = opened.error;
        return input;
    }
    FileDescriptor file(opened.value);
    if (const int error = error_of([&] { return ::fstat(file.get(), &input.status); })) {
        input.error = error;
        input.looked_at = true;
        return input;
    }
    if (S_ISREG(input.status.st_mode)) input.file = std::move(file);
    return input;
}

namespace {

// The fault of an input that is no plain file that could be opened.
Fault input_fault(const OpenedInput& input, const std::string& shown) {
    if (input.error != 0)
        return file_fault(shown, input.looked_at ? "cannot read" : "cannot open", input.error);
    return file_fault(shown, "cannot read", "is " + kind_of_file(input.status.st_mode));
}

}  // namespace

FileDescriptor open_input(int at, const std::string& path, const std::string& shown) {
    OpenedInput input = try_open_input(at, path);
    if (!input.plain_file()) throw input_fault(input, shown);
    return std::move(input.file);
}

FileBytes::FileBytes(std::string_view bytes)
    : data_(std::make_unique_for_overwrite<char[]>(bytes.size())), size_(bytes.size()) {
    bytes.copy(data_.get(), bytes.size());
}

FileBytes read_input(int at, const std::string& path, const std::string& shown, std::size_t limit) {
    const OpenedInput input = try_open_input(at, path);
    if (!input.plain_file()) throw input_fault(input, shown);
    return read_opened_input(input, shown, limit);
}

FileBytes read_opened_input(const OpenedInput& input, const std::string& shown, std::size_t limit) {
    if (!input.plain_file()) throw input_fault(input, shown);
    const struct stat& st = input.status;
    auto too_large = [&](unsigned long long size) {
        return file_fault(shown, "cannot read",
                          "its " + std::to_string(size) + " bytes are more than the " +
                              std::to_string(limit) + " that a data file may have");
    };
    if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > limit)
        throw too_large(static_cast<unsigned long long>(st.st_size));
    // One read past the size the file has now finds the end at once; a file that grows while
    // it is read is read on, to its end or to the limit.
    std::size_t capacity = static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0) + 1;
    std::unique_ptr<char[]> data = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t size = 0;
    for (;;) {
        if (size == capacity) {
            const std::size_t larger = capacity + 64 * 1024;
            std::unique_ptr<char[]> grown = std::make_unique_for_overwrite<char[]>(larger);
            std::memcpy(grown.get(), data.get(), size);
            data = std::move(grown);
            capacity = larger;
        }
        const auto n = system_call(
            [&] { return ::read(input.file.get(), data.get() + size, capacity - size); });
        if (n.failed()) throw file_fault(shown, "cannot read", n.error);
        if (n.value == 0) break;
        size += static_cast<std::size_t>(n.value);
        if (size > limit) throw too_large(size);
        // Less than asked for, ending where the file ended when it was looked at: that is the
        // end, and no further read is needed to find it.
        if (size < capacity && size == static_cast<std::size_t>(st.st_size)) break;
    }
    return FileBytes(std::move(data), size);
}

}  // namespace tillora
