#include "runs/output_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tables/fault.h"

namespace tillora {

namespace {
// Opens the file to be written from its start. A writable regular file of ours with no other
// name is removed and made anew with its permissions: on ext4 cutting a written file to nothing
// where it stands costs several times what dropping it does. Anything else (a link, a device, a
// read-only file, a file of another owner or with more names) is truncated where it is, so a
// link is written through and every name of a file sees the new lines.
int open_anew(const std::string& path) {
    struct stat old;
    if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) && old.st_nlink == 1 &&
        (old.st_mode & S_IWUSR) != 0 && old.st_uid == ::geteuid() &&
        old.st_gid == ::getegid() && old.st_size > 0 && ::unlink(path.c_str()) == 0) {
        const mode_t mode = old.st_mode & 07777;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            (void)::fchmod(fd, mode);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// Lines gathered before they are written: a block of this size goes to the file at once.
constexpr std::size_t kBlock = 64 * 1024;
}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    fd_ = open_anew(path_);
    if (fd_ < 0) throw Fault(path_ + ": cannot create the file: " + std::strerror(errno));
    // A block and the usual line that ends it fit without moving the gathered lines.
    pending_capacity_ = kBlock + 1024;
    pending_ = std::make_unique_for_overwrite<char[]>(pending_capacity_);
}

char* OutputFile::make_room(std::size_t n) {
    if (n > pending_capacity_ - pending_size_) {
        const std::size_t capacity = std::max(2 * pending_capacity_, pending_size_ + n);
        std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(capacity);
        if (pending_size_ > 0) std::memcpy(larger.get(), pending_.get(), pending_size_);
        pending_ = std::move(larger);
        pending_capacity_ = capacity;
    }
    char* const at = pending_.get() + pending_size_;
    pending_size_ += n;
    return at;
}

OutputFile::~OutputFile() {
    if (fd_ < 0) return;
    try {
        flush();
    } catch (...) {
        // A fault is already ending the run, or the file is being dropped: nothing to report.
    }
    if (fd_ >= 0) ::close(fd_);
}

void OutputFile::write_line(std::string_view line) { write_columns({line}); }

namespace {
// Copies n bytes; the short texts of a row without a call, reading only the n bytes.
inline void copy_text(char* out, const char* in, std::size_t n) {
    if (n >= 8 && n <= 16) {
        std::uint64_t head, tail;
        std::memcpy(&head, in, 8);
        std::memcpy(&tail, in + n - 8, 8);
        std::memcpy(out, &head, 8);
        std::memcpy(out + n - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
        std::uint32_t head, tail;
        std::memcpy(&head, in, 4);
        std::memcpy(&tail, in + n - 4, 4);
        std::memcpy(out, &head, 4);
        std::memcpy(out + n - 4, &tail, 4);
    } else if (n > 0 && n < 4) {
        const char first = in[0], middle = in[n / 2], last = in[n - 1];
        out[0] = first;
        out[n / 2] = middle;
        out[n - 1] = last;
    } else if (n > 16) {
        std::memcpy(out, in, n);
    }
}
}  // namespace

void OutputFile::write_columns(std::initializer_list<std::string_view> columns) {
    if (fd_ < 0) throw Fault(path_ + ": cannot write: the file is closed");
    std::size_t size = 2 + (columns.size() > 0 ? columns.size() - 1 : 0);
    for (std::string_view column : columns) size += column.size();
    char* out = make_room(size);
    bool first = true;
    for (std::string_view column : columns) {
        if (!first) *out++ = '\t';
        first = false;
        copy_text(out, column.data(), column.size());
        out += column.size();
    }
    out[0] = '\r';
    out[1] = '\n';
    line_ends_.push_back(pending_size_);
    if (pending_size_ >= kBlock) flush();
}

void OutputFile::flush() {
    if (fd_ < 0) throw Fault(path_ + ": cannot write: the file is closed");
    std::size_t done = 0;
    while (done < pending_size_) {
        ssize_t n = ::write(fd_, pending_.get() + done, pending_size_ - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            write_failed(errno, done);
        }
        done += static_cast<std::size_t>(n);
    }
    written_ += static_cast<off_t>(pending_size_);
    pending_size_ = 0;
    line_ends_.clear();
}

void OutputFile::write_failed(int error, std::size_t done) {
    // The lines that went out whole stay; a line cut in the middle is taken back.
    const auto whole = std::upper_bound(line_ends_.begin(), line_ends_.end(), done);
    const std::size_t kept = whole == line_ends_.begin() ? 0 : *std::prev(whole);
    if (kept < done) (void)::ftruncate(fd_, written_ + static_cast<off_t>(kept));
    pending_size_ = 0;
    line_ends_.clear();
    ::close(fd_);
    fd_ = -1;
    throw Fault(path_ + ": cannot write: " + std::strerror(error));
}

void OutputFile::close() {
    if (fd_ < 0) return;
    flush();
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw Fault(path_ + ": cannot close: " + std::strerror(errno));
}

std::string version_line(const std::string& Modellversion) {
    return "Tillora version:\t" + Modellversion;
}

std::string join_columns(const std::vector<std::string>& columns) {
    std::string line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) line += '\t';
        line += columns[i];
    }
    return line;
}

std::string run_file_path(const std::string& Aufruf_Verzeichnis, const std::string& name) {
    return Aufruf_Verzeichnis + "/" + name;
}

}  // namespace tillora
