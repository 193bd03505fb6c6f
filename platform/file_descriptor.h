#pragma once
// An open file descriptor, closed with its owner.
#include <unistd.h>

#include <string>

namespace tillora {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = other.release();
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }

    int get() const { return fd_; }
    bool is_open() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    void close() {
        // Nothing is left to report of a descriptor that is merely let go: the files whose
        // closing says whether their data was stored close theirs themselves.
        if (fd_ >= 0) (void)::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
};

// The path under which the file open as `fd` (with O_PATH, too) is opened, linked or looked at
// again.
inline std::string path_of_descriptor(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace tillora
