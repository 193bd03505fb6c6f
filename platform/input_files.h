#pragma once
// Inputs: files the program reads (the tables, the batch input, the window module). Each must be
// a plain file, is opened without ever waiting (a FIFO or a device would make an open wait), and
// is read whole or up to a limit, so that no input takes unbounded memory.
#include <sys/stat.h>
#include <sys/types.h>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_descriptor.h"

namespace tillora {

// What stands at a path when it is not a plain file: "a FIFO", "a directory", "a socket" ...
std::string kind_of_file(mode_t mode);

// An input as opening it found it: the open plain file with its status; or, when it could not be
// opened, the error number; or, when something other than a plain file stands there, its kind.
struct OpenedInput {
    FileDescriptor file;     // open only for a plain file
    struct stat status {};   // of the file, or of what stands there in its place
    int error = 0;           // why it could not be opened; 0 when it was, or when it is no file
    bool looked_at = false;  // the error came when the open file was looked at, not when opened
    bool plain_file() const { return file.is_open(); }
};

// Opens `path` (relative to the folder `at`, or to the current one when `at` is AT_FDCWD) for
// reading, as every input is opened.
OpenedInput try_open_input(int at, const std::string& path);

// The same, with a Fault naming `shown`, the path as the user knows it, and the cause when it is
// not a plain file that can be opened: "<shown>: cannot open: No such file or directory",
// "<shown>: cannot read: is a FIFO".
FileDescriptor open_input(int at, const std::string& path, const std::string& shown);

// The bytes of a file. They are read into memory that is not cleared first: a table read again
// for every batch request costs the reading alone.
class FileBytes {
public:
    FileBytes() = default;
    // A copy of bytes that come from elsewhere.
    explicit FileBytes(std::string_view bytes);
    FileBytes(std::unique_ptr<char[]> data, std::size_t size)
        : data_(std::move(data)), size_(size) {}

    std::string_view view() const { return {data_.get(), size_}; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
};

// The whole content of an input. A file of more than `limit` bytes is a Fault naming `shown` and
// its size before any of it is read.
FileBytes read_input(int at, const std::string& path, const std::string& shown, std::size_t limit);
// The same for an input opened already.
FileBytes read_opened_input(const OpenedInput& input, const std::string& shown, std::size_t limit);

}  // namespace tillora
