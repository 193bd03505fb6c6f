// The window lives in a module beside the executable: a run loads none of the window's libraries
// and works as well without the module, and an interactive start without it says where it looked.
// A module that is there but broken (cut short, a FIFO, a folder, not a library, built for another
// machine) is refused with one line that says what is wrong: never a bus error, never a start that
// waits for ever.
#include <gtest/gtest.h>

#include <elf.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "program_folder.h"
#include "test_support.h"

namespace tillora::test {
namespace {

namespace fs = std::filesystem;

// The libraries of the window: Qt, X, fonts, TLS, the fetch, and the module itself.
const std::regex kWindowLibrary(
    "libQt6|libxcb|libX11|libfontconfig|libfreetype|libssl|libcrypto|libgnutls|libcurl|"
    "libtillora_window");

TEST(WindowModule, ARunMapsNoLibraryOfTheWindow) {
    ProgramFolder p;
    if (p.window_module().empty()) GTEST_SKIP() << "this build has no window module";
    TempFolder run;
    fs::copy_file(fixture("runs_batch") + "/bbch.in", run / "bbch.in");
    // The run is held where it waits for its run folder's lock: start-up is done by then, every
    // table loaded, and nothing of the run's own work has begun.
    FolderLock lock(run.path());
    auto started = p.start({"/B", run.path()});
    ASSERT_TRUE(wait_until_waiting_for_lock(started.pid(), run.path()));
    std::vector<std::string> maps;
    {
        std::ifstream in("/proc/" + std::to_string(started.pid()) + "/maps");
        for (std::string line; std::getline(in, line);) maps.push_back(line);
    }
    // The program itself is mapped: what was read is the run's, not the test's before the exec.
    const std::string exe = fs::canonical(p.exe());
    EXPECT_TRUE(std::any_of(maps.begin(), maps.end(),
                            [&](const std::string& m) { return m.find(exe) != std::string::npos; }))
        << "the mappings read do not hold " << exe;
    for (const std::string& m : maps) EXPECT_FALSE(std::regex_search(m, kWindowLibrary)) << m;
    lock.release();
    const auto r = started.wait();
    EXPECT_FALSE(r.hung);
    // A run that waited a while for the lock may say so on standard error: it is not looked at.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file_bytes(run / "bbch.out"), expected_output("runs_batch", "bbch.out"));
}

TEST(WindowModule, TheRunsWriteTheSameFilesWithoutIt) {
    ProgramFolder with, without;
    if (with.window_module().empty()) GTEST_SKIP() << "this build has no window module";
    fs::remove(without.window_module());
    const std::string input = read_file_bytes(fixture("runs_batch") + "/bbch.in");
    TempFolder a, b;
    write_file(a / "bbch.in", input);
    write_file(b / "bbch.in", input);
    expect_same_run_outputs(with, a.path(), without, b.path());
}

TEST(WindowModule, AnInteractiveStartWithoutItSaysWhereItLookedAndEnds) {
    ProgramFolder p;
    const std::string module = p / "libtillora_window.so";
    fs::remove(module);
    RunOptions offscreen;
    offscreen.timeout_seconds = 20;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"/OFFLINE"}}) {
        const auto r = p.run(args, offscreen);
        EXPECT_FALSE(r.hung);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "tillora: the window module " + module +
                             " is missing; the runs /B, /G and /S work without it\n");
    }
}

// An interactive start with a broken module in its place: no window and no signal, but one line
// that names the module and what is wrong with it, and status 1.
struct BrokenModule {
    std::string name;
    std::function<void(const std::string& module)> make;  // puts it in the module's place
    std::string cause;                                    // what the line says is wrong
};

void expect_refused(const ProgramFolder& p, const std::vector<BrokenModule>& table) {
    const std::string module = p / "libtillora_window.so";
    for (const BrokenModule& broken : table) {
        SCOPED_TRACE(broken.name);
        fs::remove_all(module);
        broken.make(module);
        const auto r = p.run(std::vector<std::string>{});
        EXPECT_FALSE(r.hung);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "tillora: the window module " + module +
                             " cannot be loaded: " + broken.cause + "\n");
    }
}

// Where the built module, cut to `size` bytes, ends by its own ELF header: the ends of its
// program header table and its section header table and, when the cut file still holds the
// program headers, the end of every segment's bytes. Read here from the whole module, with no
// help from the program.
std::uint64_t sections_end(const std::string& whole, std::uint64_t size) {
    Elf64_Ehdr h{};
    EXPECT_GE(whole.size(), sizeof h);
    std::memcpy(&h, whole.data(), sizeof h);
    const std::uint64_t headers_end = h.e_phoff + std::uint64_t{h.e_phnum} * h.e_phentsize;
    std::uint64_t end =
        std::max<std::uint64_t>(headers_end, h.e_shoff + std::uint64_t{h.e_shnum} * h.e_shentsize);
    if (size >= headers_end) {
        for (std::uint64_t k = 0; k < h.e_phnum; ++k) {
            Elf64_Phdr ph{};
            std::memcpy(&ph, whole.data() + h.e_phoff + k * h.e_phentsize, sizeof ph);
            end = std::max<std::uint64_t>(end, ph.p_offset + ph.p_filesz);
        }
    }
    return end;
}

TEST(WindowModule, AnInteractiveStartWithTheModuleCutShortSaysSoAndEnds) {
    ProgramFolder p;
    if (p.window_module().empty()) GTEST_SKIP() << "this build has no window module";
    const std::string whole = read_file_bytes(p.window_module());
    ASSERT_GT(whole.size(), sizeof(Elf64_Ehdr) * 4);
    const auto cut_to = [&](std::size_t size) {
        return [&whole, size](const std::string& module) {
            write_file(module, whole.substr(0, size));
        };
    };
    const auto cut_short = [&](std::size_t size) {
        return "it is cut short: it has " + std::to_string(size) + " bytes, its sections end at " +
               std::to_string(sections_end(whole, size));
    };
    const std::size_t n = whole.size();
    expect_refused(
        p,
        {
            {"0 bytes", cut_to(0), "it is empty"},
            {"10 bytes", cut_to(10), "it is cut short: it has 10 bytes, its ELF header ends at 64"},
            {"the ELF header", cut_to(sizeof(Elf64_Ehdr)), cut_short(sizeof(Elf64_Ehdr))},
            {"a quarter", cut_to(n / 4), cut_short(n / 4)},
            {"half", cut_to(n / 2), cut_short(n / 2)},
            {"all but a byte", cut_to(n - 1), cut_short(n - 1)},
        });
}

TEST(WindowModule, AnInteractiveStartWithSomethingElseInItsPlaceSaysWhatAndEnds) {
    ProgramFolder p;
    expect_refused(
        p,
        {
            // A FIFO would hold the open for ever: the start must not wait for a writer.
            {"a FIFO",
             [](const std::string& module) { ASSERT_EQ(::mkfifo(module.c_str(), 0644), 0); },
             "it is a FIFO"},
            {"a folder", [](const std::string& module) { fs::create_directory(module); },
             "it is a directory"},
            {"a text file",
             [](const std::string& module) {
        write_file(module, "This is not the window module.\n");
             },
             "it is not an ELF file"},
        });
}

// A module built for another machine, word size or byte order, or one that is no shared library,
// is refused by the check itself with a cause that says so, not with the loader's text about a
// file it cannot open or a header it finds invalid.
TEST(WindowModule, AnInteractiveStartWithAModuleBuiltForAnotherMachineSaysSoAndEnds) {
    ProgramFolder p;
    if (p.window_module().empty()) GTEST_SKIP() << "this build has no window module";
    const std::string whole = read_file_bytes(p.window_module());
    Elf64_Ehdr own{};
    ASSERT_GE(whole.size(), sizeof own);
    std::memcpy(&own, whole.data(), sizeof own);
    // The rows name the machine of an x86-64 or an AArch64 build, both little-endian.
    ASSERT_TRUE(own.e_machine == EM_X86_64 || own.e_machine == EM_AARCH64) << own.e_machine;
    ASSERT_EQ(own.e_ident[EI_DATA], ELFDATA2LSB);
    const bool on_arm = own.e_machine == EM_AARCH64;
    const std::string here = on_arm ? "AArch64" : "x86-64";
    const std::string there = on_arm ? "x86-64" : "AArch64";
    const auto changed = [&whole](std::function<void(Elf64_Ehdr&)> change) {
        return [&whole, change](const std::string& module) {
            Elf64_Ehdr h{};
            std::memcpy(&h, whole.data(), sizeof h);
            change(h);
            std::string copy = whole;
            std::memcpy(copy.data(), &h, sizeof h);
            write_file(module, copy);
        };
    };
    // A whole 32-bit ELF header of a shared object for 32-bit x86, with nothing after it.
    const auto x86_32 = [](const std::string& module) {
        Elf32_Ehdr h{};
        std::memcpy(h.e_ident, ELFMAG, SELFMAG);
        h.e_ident[EI_CLASS] = ELFCLASS32;
        h.e_ident[EI_DATA] = ELFDATA2LSB;
        h.e_ident[EI_VERSION] = EV_CURRENT;
        h.e_type = ET_DYN;
        h.e_machine = EM_386;
        h.e_version = EV_CURRENT;
        h.e_ehsize = sizeof h;
        write_file(module, std::string(reinterpret_cast<const char*>(&h), sizeof h));
    };
    expect_refused(
        p,
        {
            {"another machine",
             changed([&](Elf64_Ehdr& h) { h.e_machine = on_arm ? EM_X86_64 : EM_AARCH64; }),
             "it is built for another machine (" + there + "); this program runs on " + here},
            {"a machine without a name here", changed([](Elf64_Ehdr& h) { h.e_machine = 0x1234; }),
             "it is built for another machine (ELF machine 4660); this program runs on " + here},
            {"a 32-bit module", x86_32, "it is a 32-bit module; this program is 64-bit"},
            {"a big-endian module",
             changed([](Elf64_Ehdr& h) { h.e_ident[EI_DATA] = ELFDATA2MSB; }),
             "it is a big-endian module; this program is little-endian"},
            {"an executable", changed([](Elf64_Ehdr& h) { h.e_type = ET_EXEC; }),
             "it is an executable, not a shared library"},
        });
}

}  // namespace
}  // namespace tillora::test
