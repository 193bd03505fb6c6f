#include "runs/output_file.h"

#include <algorithm>
#include <cerrno>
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
}  // namespace

namespace {
// Lines gathered before they are written: a block of this size goes to the file at once.
constexpr std::size_t kBlock = 64 * 1024;
}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    fd_ = open_anew(path_);
    if (fd_ < 0) throw Fault(path_ + ": cannot create the file: " + std::strerror(errno));
    // A block and the usual line that ends it fit without moving the gathered lines.
    pending_.reserve(kBlock + 1024);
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

void OutputFile::write_columns(std::initializer_list<std::string_view> columns) {
    if (fd_ < 0) throw Fault(path_ + ": cannot write: the file is closed");
    std::size_t size = 2 + (columns.size() > 0 ? columns.size() - 1 : 0);
    for (std::string_view column : columns) size += column.size();
    std::size_t at = pending_.size();
    pending_.resize(at + size);
    char* const out = pending_.data();
    bool first = true;
    for (std::string_view column : columns) {
        if (!first) out[at++] = '\t';
        first = false;
        if (!column.empty()) std::memcpy(out + at, column.data(), column.size());
        at += column.size();
    }
    out[at++] = '\r';
    out[at++] = '\n';
    line_ends_.push_back(pending_.size());
    if (pending_.size() >= kBlock) flush();
}

void OutputFile::flush() {
    if (fd_ < 0) throw Fault(path_ + ": cannot write: the file is closed");
    std::size_t done = 0;
    while (done < pending_.size()) {
        ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            write_failed(errno, done);
        }
        done += static_cast<std::size_t>(n);
    }
    written_ += static_cast<off_t>(pending_.size());
    pending_.clear();
    line_ends_.clear();
}

void OutputFile::write_failed(int error, std::size_t done) {
    // The lines that went out whole stay; a line cut in the middle is taken back.
    const auto whole = std::upper_bound(line_ends_.begin(), line_ends_.end(), done);
    const std::size_t kept = whole == line_ends_.begin() ? 0 : *std::prev(whole);
    if (kept < done) (void)::ftruncate(fd_, written_ + static_cast<off_t>(kept));
    pending_.clear();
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
