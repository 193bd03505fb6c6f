#include "app/window_module_file.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/system_call.h"

namespace tillora {
namespace {

// The ELF headers in this program's own layout, 64-bit or 32-bit.
using Ehdr = ElfW(Ehdr);
using Phdr = ElfW(Phdr);
using Shdr = ElfW(Shdr);

constexpr std::uint64_t kNoEnd = std::numeric_limits<std::uint64_t>::max();

// The end of `length` bytes from `offset`; kNoEnd where that lies past any file.
std::uint64_t end_of(std::uint64_t offset, std::uint64_t length) {
    return length > kNoEnd - offset ? kNoEnd : offset + length;
}

// Reads up to `size` bytes at `offset`: the number read (less at the end of the file), or the
// error number of the read that failed.
CallResult<std::size_t> read_at(int fd, void* to, std::size_t size, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const auto n = system_call([&] {
            return ::pread(fd, static_cast<char*>(to) + done, size - done,
                           static_cast<off_t>(offset + done));
        });
        if (n.failed()) return {done, n.error};
        if (n.value == 0) break;
        done += static_cast<std::size_t>(n.value);
    }
    return {done, 0};
}

std::string cut_short(std::uint64_t size, const char* what, std::uint64_t end) {
    return "it is cut short: it has " + std::to_string(size) + " bytes, " + what + " at " +
           std::to_string(end);
}

std::string cannot_read(int error) {
    return std::string("cannot read it: ") + std::strerror(error);
}

// The ELF header of the first object `info` names, the running program, where the segment that
// maps the start of its file lies.
int find_own_header(dl_phdr_info* info, std::size_t, void* header) {
    for (ElfW(Half) k = 0; k < info->dlpi_phnum; ++k) {
        const Phdr& p = info->dlpi_phdr[k];
        if (p.p_type == PT_LOAD && p.p_offset == 0) {
            *static_cast<const Ehdr**>(header) =
                reinterpret_cast<const Ehdr*>(info->dlpi_addr + p.p_vaddr);
            break;
        }
    }
    return 1;  // the program itself is the first object visited; the libraries are not looked at
}

// The running program's own ELF header as it is mapped; null where no segment maps the start of
// its file (no common linker lays a program out so).
const Ehdr* own_elf_header() {
    const Ehdr* found = nullptr;
    ::dl_iterate_phdr(find_own_header, &found);
    if (found && std::memcmp(found->e_ident, ELFMAG, SELFMAG) != 0) return nullptr;
    return found;
}

// This program's word size as an ELF class: the module's headers are read in the same layout.
constexpr unsigned char kOwnClass = sizeof(Ehdr) == sizeof(Elf64_Ehdr) ? ELFCLASS64 : ELFCLASS32;

std::string word_size(unsigned char elf_class) {
    if (elf_class == ELFCLASS32) return "32-bit";
    if (elf_class == ELFCLASS64) return "64-bit";
    return "";
}

std::string byte_order(unsigned char data) {
    if (data == ELFDATA2LSB) return "little-endian";
    if (data == ELFDATA2MSB) return "big-endian";
    return "";
}

// A machine by its usual name, or by its ELF number where this program knows no name for it.
std::string machine_name(unsigned machine) {
    switch (machine) {
        case EM_X86_64: return "x86-64";
        case EM_386: return "i386";
        case EM_AARCH64: return "AArch64";
        case EM_ARM: return "ARM";
        case EM_RISCV: return "RISC-V";
        case EM_LOONGARCH: return "LoongArch";
        case EM_PPC: return "PowerPC";
        case EM_PPC64: return "64-bit PowerPC";
        case EM_S390: return "IBM Z";
        case EM_MIPS: return "MIPS";
        case EM_SPARC: return "SPARC";
        case EM_SPARCV9: return "SPARC V9";
        case EM_IA_64: return "IA-64";
        case EM_PARISC: return "PA-RISC";
        case EM_68K: return "m68k";
        case EM_SH: return "SuperH";
        case EM_ALPHA: return "Alpha";
        default: return "ELF machine " + std::to_string(machine);
    }
}

std::string kind_of_elf_file(unsigned type) {
    switch (type) {
        case ET_REL: return "an object file";
        case ET_EXEC: return "an executable";
        case ET_CORE: return "a core dump";
        default: return "an ELF file of type " + std::to_string(type);
    }
}

// The cause for a module whose word size or byte order, `theirs`, is not this program's, `ours`:
// "it is a 32-bit module; this program is 64-bit". A value without a name is given by its ELF
// field and number: "it is an ELF file of no known word size (ELF class 7); ...".
std::string not_ours(const std::string& theirs, const char* what, const char* field, unsigned value,
                     const std::string& ours) {
    return (theirs.empty() ? std::string("it is an ELF file of no known ") + what + " (" + field +
                                 " " + std::to_string(value) + ")"
                           : "it is a " + theirs + " module") +
           "; this program is " + ours;
}

// What keeps a module with the ELF identification `ident`, of which `got` bytes were read, from
// this program, whose own ELF header is `own` (may be null): another word size or byte order.
// Both show in the first bytes, so a module cut short says so too.
std::string identification_problem(const unsigned char* ident, std::size_t got, const Ehdr* own) {
    const unsigned char own_class = own ? own->e_ident[EI_CLASS] : kOwnClass;
    if (got > EI_CLASS && ident[EI_CLASS] != own_class)
        return not_ours(word_size(ident[EI_CLASS]), "word size", "ELF class", ident[EI_CLASS],
                        word_size(own_class));
    if (got > EI_DATA && own && ident[EI_DATA] != own->e_ident[EI_DATA])
        return not_ours(byte_order(ident[EI_DATA]), "byte order", "ELF data encoding",
                        ident[EI_DATA], byte_order(own->e_ident[EI_DATA]));
    return "";
}

// What is wrong with the plain file `fd` of `size` bytes as a module of this program; "" when it
// is whole.
std::string elf_problem(int fd, std::uint64_t size) {
    if (size == 0) return "it is empty";
    Ehdr h{};
    const auto read = read_at(fd, &h, sizeof h, 0);
    if (read.failed()) return cannot_read(read.error);
    const std::size_t got = read.value;
    const std::size_t magic = std::min<std::size_t>(got, SELFMAG);
    if (std::memcmp(h.e_ident, ELFMAG, magic) != 0) return "it is not an ELF file";

    // A module of this program is an ELF shared object of the program's own word size, byte order
    // and machine, as the program's own ELF header gives them.
    const Ehdr* own = own_elf_header();
    const std::string other = identification_problem(h.e_ident, got, own);
    if (!other.empty()) return other;
    if (got < sizeof h) return cut_short(size, "its ELF header ends", sizeof h);
    if (own && h.e_machine != own->e_machine)
        return "it is built for another machine (" + machine_name(h.e_machine) +
               "); this program runs on " + machine_name(own->e_machine);
    if (h.e_type != ET_DYN) return "it is " + kind_of_elf_file(h.e_type) + ", not a shared library";

    if (h.e_phnum != 0 && h.e_phentsize != sizeof(Phdr))
        return "its program headers are " + std::to_string(h.e_phentsize) + " bytes each, not " +
               std::to_string(sizeof(Phdr));
    if (h.e_shoff != 0 && h.e_shentsize != sizeof(Shdr))
        return "its section headers are " + std::to_string(h.e_shentsize) + " bytes each, not " +
               std::to_string(sizeof(Shdr));

    // The section header table. With 0xff00 sections or more the first header holds the number.
    std::uint64_t sections = h.e_shnum;
    std::uint64_t sections_end = h.e_shoff == 0 ? 0 : end_of(h.e_shoff, sizeof(Shdr));
    if (h.e_shoff != 0 && sections == 0 && sections_end <= size) {
        Shdr first{};
        const auto n = read_at(fd, &first, sizeof first, h.e_shoff);
        if (n.failed()) return cannot_read(n.error);
        sections = first.sh_size;
    }
    if (h.e_shoff != 0 && sections != 0)
        sections_end =
            sections > kNoEnd / sizeof(Shdr) ? kNoEnd : end_of(h.e_shoff, sections * sizeof(Shdr));

    // The program header table, and, when the file holds it, every segment's bytes.
    const std::uint64_t headers_end = end_of(h.e_phoff, std::uint64_t{h.e_phnum} * h.e_phentsize);
    std::uint64_t end = std::max(sections_end, headers_end);
    if (h.e_phnum != 0 && headers_end <= size) {
        std::vector<Phdr> headers(h.e_phnum);
        const std::size_t bytes = headers.size() * sizeof(Phdr);
        const auto n = read_at(fd, headers.data(), bytes, h.e_phoff);
        if (n.failed()) return cannot_read(n.error);
        // The file shrank since it was measured: it is cut short all the same.
        if (n.value < bytes) return cut_short(h.e_phoff + n.value, "its sections end", end);
        for (const Phdr& p : headers) end = std::max(end, end_of(p.p_offset, p.p_filesz));
    }
    if (end > size) return cut_short(size, "its sections end", end);
    return "";
}

}  // namespace

WindowModuleFile open_window_module(const std::string& path) {
    WindowModuleFile m;
    OpenedInput input = try_open_input(AT_FDCWD, path);
    if (!input.plain_file()) {
        if (input.error == ENOENT)
            m.state = WindowModuleFile::State::kMissing;
        else if (input.error != 0)
            m.problem = std::string(input.looked_at ? "cannot examine it: " : "cannot open it: ") +
                        std::strerror(input.error);
        else
            m.problem = "it is " + kind_of_file(input.status.st_mode);
        return m;
    }
    m.file = std::move(input.file);
    m.problem = elf_problem(m.file.get(), static_cast<std::uint64_t>(input.status.st_size));
    if (m.problem.empty()) {
        // dlopen opens this name anew and finds the file checked: the program folder itself is
        // known through /proc, so it is there.
        m.load_path = path_of_descriptor(m.file.get());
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
