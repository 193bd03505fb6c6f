#include "runs/output_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "tables/fault.h"

namespace tillora {

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw Fault(path_ + ": cannot create the file: " + std::strerror(errno));
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

void OutputFile::write_line(const std::string& line) {
    if (fd_ < 0) throw Fault(path_ + ": cannot write: the file is closed");
    const std::string bytes = line + "\r\n";
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Fault(path_ + ": cannot write: " + std::strerror(errno));
        }
        done += static_cast<std::size_t>(n);
    }
}

void OutputFile::close() {
    if (fd_ < 0) return;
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
