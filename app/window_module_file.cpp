#include "app/window_module_file.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

static_assert(sizeof(void*) == 8, "the window module is checked as a 64-bit ELF file");

namespace tillora {
namespace {

constexpr std::uint64_t kNoEnd = std::numeric_limits<std::uint64_t>::max();

// The end of `length` bytes from `offset`; kNoEnd where that lies past any file.
std::uint64_t end_of(std::uint64_t offset, std::uint64_t length) {
    return length > kNoEnd - offset ? kNoEnd : offset + length;
}

// Reads up to `size` bytes at `offset`: the number read (less at the end of the file), or -1
// with errno.
ssize_t read_at(int fd, void* to, std::size_t size, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, static_cast<char*>(to) + done, size - done,
                                  static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

std::string cut_short(std::uint64_t size, const char* what, std::uint64_t end) {
    return "it is cut short: it has " + std::to_string(size) + " bytes, " + what + " at " +
           std::to_string(end);
}

std::string cannot_read(int error) {
    return std::string("cannot read it: ") + std::strerror(error);
}

// What is wrong with the plain file `fd` of `size` bytes as a module of this program; "" when it
// is whole.
std::string elf_problem(int fd, std::uint64_t size) {
    if (size == 0) return "it is empty";
    Elf64_Ehdr h{};
    const ssize_t got = read_at(fd, &h, sizeof h, 0);
    if (got < 0) return cannot_read(errno);
    const std::size_t magic = std::min<std::size_t>(static_cast<std::size_t>(got), SELFMAG);
    if (std::memcmp(h.e_ident, ELFMAG, magic) != 0) return "it is not an ELF file";
    if (static_cast<std::size_t>(got) < sizeof h)
        return cut_short(size, "its ELF header ends", sizeof h);

    // Only what its extents need is checked here; the machine, the byte order and the kind of
    // file are dlopen's to judge, and its message says so.
    if (h.e_ident[EI_CLASS] != ELFCLASS64)
        return h.e_ident[EI_CLASS] == ELFCLASS32 ? "it is a 32-bit ELF file, this program is 64-bit"
                                                 : "it is not a 64-bit ELF file";
    if (h.e_phnum != 0 && h.e_phentsize != sizeof(Elf64_Phdr))
        return "its program headers are " + std::to_string(h.e_phentsize) + " bytes each, not " +
               std::to_string(sizeof(Elf64_Phdr));
    if (h.e_shoff != 0 && h.e_shentsize != sizeof(Elf64_Shdr))
        return "its section headers are " + std::to_string(h.e_shentsize) + " bytes each, not " +
               std::to_string(sizeof(Elf64_Shdr));

    // The section header table. With 0xff00 sections or more the first header holds the number.
    std::uint64_t sections = h.e_shnum;
    std::uint64_t sections_end = h.e_shoff == 0 ? 0 : end_of(h.e_shoff, sizeof(Elf64_Shdr));
    if (h.e_shoff != 0 && sections == 0 && sections_end <= size) {
        Elf64_Shdr first{};
        const ssize_t n = read_at(fd, &first, sizeof first, h.e_shoff);
        if (n < 0) return cannot_read(errno);
        sections = first.sh_size;
    }
    if (h.e_shoff != 0 && sections != 0)
        sections_end = sections > kNoEnd / sizeof(Elf64_Shdr)
                           ? kNoEnd
                           : end_of(h.e_shoff, sections * sizeof(Elf64_Shdr));

    // The program header table, and, when the file holds it, every segment's bytes.
    const std::uint64_t headers_end = end_of(h.e_phoff, std::uint64_t{h.e_phnum} * h.e_phentsize);
    std::uint64_t end = std::max(sections_end, headers_end);
    if (h.e_phnum != 0 && headers_end <= size) {
        std::vector<Elf64_Phdr> headers(h.e_phnum);
        const std::size_t bytes = headers.size() * sizeof(Elf64_Phdr);
        const ssize_t n = read_at(fd, headers.data(), bytes, h.e_phoff);
        if (n < 0) return cannot_read(errno);
        // The file shrank since it was measured: it is cut short all the same.
        if (static_cast<std::size_t>(n) < bytes)
            return cut_short(h.e_phoff + static_cast<std::uint64_t>(n), "its sections end", end);
        for (const Elf64_Phdr& p : headers) end = std::max(end, end_of(p.p_offset, p.p_filesz));
    }
    if (end > size) return cut_short(size, "its sections end", end);
    return "";
}

}  // namespace

WindowModuleFile open_window_module(const std::string& path) {
    WindowModuleFile m;
    m.file = FileDescriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (!m.file.is_open()) {
        const int error = errno;
        if (error == ENOENT) {
            m.state = WindowModuleFile::State::kMissing;
        } else if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            // A socket cannot be opened at all; say what it is.
            m.problem = "it is " + kind_of_file(st.st_mode);
        } else {
            m.problem = std::string("cannot open it: ") + std::strerror(error);
        }
        return m;
    }
    if (::fstat(m.file.get(), &st) != 0) {
        m.problem = std::string("cannot examine it: ") + std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        m.problem = "it is " + kind_of_file(st.st_mode);
    } else {
        m.problem = elf_problem(m.file.get(), static_cast<std::uint64_t>(st.st_size));
    }
    if (m.problem.empty()) {
        // dlopen opens this name anew and finds the file checked: the program folder itself is
        // known through /proc, so it is there.
        m.load_path = "/proc/self/fd/" + std::to_string(m.file.get());
        m.state = WindowModuleFile::State::kWhole;
    } else {
        m.file = FileDescriptor();
    }
    return m;
}

std::string with_module_path(std::string text, const std::string& load_path,
                             const std::string& path) {
    if (load_path.empty()) return text;
    for (std::size_t at = text.find(load_path); at != std::string::npos;
         at = text.find(load_path, at)) {
        const std::size_t after = at + load_path.size();
        // /proc/self/fd/3 is not /proc/self/fd/35.
        if (after < text.size() && text[after] >= '0' && text[after] <= '9') {
            at = after;
            continue;
        }
        text.replace(at, load_path.size(), path);
        at += path.size();
    }
    return text;
}

}  // namespace tillora
