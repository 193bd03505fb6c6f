// `cmake --install` of this build into a prefix gives a program folder that runs as it is:
// <prefix>/lib/tillora holds the executable, the window module and the default data, and the
// command <prefix>/bin/tillora, a link to the executable, finds them from wherever it is started.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"
#include "test_support.h"

namespace tillora::test {
namespace {

namespace fs = std::filesystem;

// A prefix that this build was installed into, with the exit status of the install.
struct Installed {
    TempFolder prefix;
    TempFolder scratch;
    int status = -1;
    Installed() {
        status = run_shell("'" + std::string(TILLORA_CMAKE) + "' --install '" +
                           std::string(TILLORA_BUILD_DIR) + "' --prefix '" + prefix.path() +
                           "' >'" + scratch / "install.out" + "' 2>&1");
    }
    bool ok() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    std::string log() const { return read_file_bytes(scratch / "install.out"); }
    std::string folder() const { return prefix / "lib/tillora"; }
    std::string command() const { return prefix / "bin/tillora"; }

    struct Result {
        int status = -1;  // the exit status, -1 when the program did not exit
        std::string err;  // standard error
    };
    // Runs `env <environment> <prefix>/bin/tillora <args>` in the root folder.
    Result run(const std::string& args, const std::string& environment = "") const {
        const std::string err = scratch / "stderr";
        const int s = run_shell("env -C / " + environment + " '" + command() + "' " + args +
                                " </dev/null >/dev/null 2>'" + err + "'");
        return {WIFEXITED(s) ? WEXITSTATUS(s) : -1, read_file_bytes(err)};
    }
};

TEST(InstalledProgram, TheProgramFolderIsLibTilloraAndTheCommandInBinLinksToIt) {
    Installed in;
    ASSERT_TRUE(in.ok()) << in.log();
    ASSERT_TRUE(fs::is_symlink(in.command()));
    EXPECT_EQ(fs::read_symlink(in.command()), "../lib/tillora/tillora");
    const fs::path exe = in.folder() + "/tillora";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(exe)));
    EXPECT_EQ(::access(exe.c_str(), X_OK), 0);
    const std::string built_module = TILLORA_WINDOW_MODULE;
    EXPECT_EQ(fs::is_regular_file(in.folder() + "/libtillora_window.so"), !built_module.empty());
    // Every file of the default data, climate files included, with its bytes.
    const std::string data = std::string(TILLORA_SOURCE_DIR) + "/data";
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(data)) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), data);
        SCOPED_TRACE(rel);
        ASSERT_TRUE(fs::is_regular_file(in.folder() + "/" + rel));
        EXPECT_EQ(read_file_bytes(in.folder() + "/" + rel), read_file_bytes(e.path()));
        ++files;
    }
    EXPECT_GT(files, 180) << "the default data with its 180 climate files";
}

TEST(InstalledProgram, TheCommandRunsTheThreeRunsOnTheInstalledTables) {
    Installed in;
    ASSERT_TRUE(in.ok()) << in.log();
    // The same runs by the built program on a copy of the default data give the same files.
    ProgramFolder built;
    built.use_default_data();
    const std::string input = read_file_bytes(std::string(TILLORA_SOURCE_DIR) + "/data/bbch.in");
    TempFolder mine, theirs;
    write_file(mine / "bbch.in", input);
    write_file(theirs / "bbch.in", input);
    for (const char* r : {"/B", "/G", "/S"}) {
        SCOPED_TRACE(r);
        const auto installed = in.run(std::string(r) + " '" + mine.path() + "'");
        EXPECT_EQ(installed.status, 0) << installed.err;
        EXPECT_EQ(installed.err, "");
        const auto reference = built.run({r, theirs.path()});
        EXPECT_EQ(reference.status, 0) << reference.err;
    }
    const std::vector<std::string> names = names_in(mine.path());
    ASSERT_EQ(names, names_in(theirs.path()));
    EXPECT_EQ(names.size(), 1u + 1u + 9u + 1u);  // bbch.in, bbch.out, nine /G files, SWASH_BBCH.out
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        EXPECT_EQ(read_file_bytes(mine / n), read_file_bytes(theirs / n));
    }
}

TEST(InstalledProgram, AnInteractiveStartThroughTheCommandLoadsTheModuleOfTheProgramFolder) {
    Installed in;
    ASSERT_TRUE(in.ok()) << in.log();
    const std::string no_display = "-u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY";
    const std::string module = fs::canonical(in.folder()).string() + "/libtillora_window.so";
    if (!std::string(TILLORA_WINDOW_MODULE).empty()) {
        // The module's own answer to a start without a display: it was found and loaded.
        const auto r = in.run("/OFFLINE", no_display);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "tillora: no display; the runs /B, /G and /S work without one\n");
        fs::remove(module);
    }
    const auto r = in.run("/OFFLINE", no_display);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tillora: the window module " + module +
                         " is missing; the runs /B, /G and /S work without it\n");
}

}  // namespace
}  // namespace tillora::test
