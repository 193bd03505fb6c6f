// The window lives in a module beside the executable: a run loads none of the window's libraries
// and works as well without the module, and an interactive start without it says where it looked.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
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
    std::string input = "Compartment\tLocation\tCrop\tBBCH\tRate\r\n";
    for (int k = 0; k < 3000; ++k) input += k % 2 ? "1\t2\t1\t35\t200\r\n" : "2\t1\t2\t50\t1.5\r\n";
    write_file(run / "bbch.in", input);
    auto started = p.start({"/B", run.path()});
    // What the running program has mapped, read while it answers the requests.
    std::vector<std::string> maps;
    for (int tries = 0; tries < 200 && maps.size() < 20; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        maps.clear();
        std::ifstream in("/proc/" + std::to_string(started.pid()) + "/maps");
        for (std::string line; std::getline(in, line);) maps.push_back(line);
        // Only once the program itself is mapped (not the test's own image before the exec).
        bool program = false;
        for (const std::string& m : maps) program = program || m.find(p.exe()) != std::string::npos;
        if (!program) maps.clear();
    }
    const auto r = started.wait();
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_GE(maps.size(), 20u) << "the run ended before its mappings could be read";
    for (const std::string& m : maps) EXPECT_FALSE(std::regex_search(m, kWindowLibrary)) << m;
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

}  // namespace
}  // namespace tillora::test
