// The output files of the runs, written through their run folder's one write path: written under
// a name of their own, they replace the file of their name only when complete, or with their
// whole lines when a fault ends the run; one the disk cannot store leaves the file of its name as
// it was.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/fault.h"
#include "platform/folders.h"
#include "runs/output_file.h"
#include "runs/run_folder.h"
#include "test_support.h"

namespace tillora {
namespace {

namespace fs = std::filesystem;

// Files of this process may grow to `bytes` while the object lives; a write past the limit
// fails with EFBIG, as one on a full disk fails with ENOSPC.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, before_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit before_{};
    void (*old_handler_)(int);
};

// Writes the output `name` in the folder `dir` as a run does: through the folder's write(),
// the folder flushed at the end.
void write_output(const std::string& dir, const std::string& name,
                  const std::function<void(OutputFile&)>& body) {
    RunFolder folder(dir, {}, [] {});
    folder.write(name, body);
    folder.flush();
}

TEST(OutputFiles, TheOldFileStaysAsItWasUntilTheNewOneIsComplete) {
    test::TempFolder dir;
    test::write_file(dir / "SWASH_BBCH.out", std::string(1000, 'x'));
    write_output(dir.path(), "SWASH_BBCH.out", [&](OutputFile& out) {
        EXPECT_EQ(out.path(), dir / "SWASH_BBCH.out");
        out.write_line(version_line(std::string(kModellversion)));
        out.write_columns({"a", "", "b\xE9", ""});
        out.write_line("");
        EXPECT_EQ(test::read_file_bytes(dir / "SWASH_BBCH.out"), std::string(1000, 'x'));
    });
    EXPECT_EQ(test::read_file_bytes(dir / "SWASH_BBCH.out"),
              "Tillora version:\t" + std::string(kModellversion) + "\r\na\t\tb\xE9\t\r\n\r\n");
    EXPECT_EQ(test::names_in(dir.path()), std::vector<std::string>{"SWASH_BBCH.out"});
}

TEST(OutputFiles, WhatStandsAtTheNameIsReplacedNeverWrittenThrough) {
    test::TempFolder dir, elsewhere;
    const std::string target = elsewhere / "target.out";
    test::write_file(target, "someone else's file\r\n");
    for (const char* n : {"plain.out", "narrow.out", "named.out"})
        test::write_file(dir / n, std::string(5000, 'o'));
    fs::permissions(dir / "narrow.out", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_hard_link(dir / "named.out", elsewhere / "other name.out");
    fs::create_symlink(target, dir / "link.out");
    fs::create_symlink(elsewhere / "never made.out", dir / "dangling.out");
    ASSERT_EQ(::mkfifo((dir / "fifo.out").c_str(), 0644), 0);

    const std::vector<std::string> names = {"plain.out", "narrow.out",   "named.out",
                                            "link.out",  "dangling.out", "fifo.out"};
    for (const std::string& n : names)
        write_output(dir.path(), n, [&](OutputFile& out) { out.write_line("new " + n); });
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / n)));
        EXPECT_EQ(test::read_file_bytes(dir / n), "new " + n + "\r\n");
    }
    // A plain file's permissions stay; the rest gets the permissions of a new file.
    EXPECT_EQ(fs::status(dir / "narrow.out").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(dir / "plain.out").permissions() & fs::perms::all,
              fs::status(target).permissions() & fs::perms::all);
    // Nothing outside the folder was written or made.
    EXPECT_EQ(test::read_file_bytes(target), "someone else's file\r\n");
    EXPECT_EQ(test::read_file_bytes(elsewhere / "other name.out"), std::string(5000, 'o'));
    EXPECT_FALSE(fs::exists(elsewhere / "never made.out"));
}

TEST(OutputFiles, ColumnsOfEveryLengthAreWrittenAsJoined) {
    test::TempFolder dir;
    std::string expected;
    write_output(dir.path(), "BBCH_Porto (O).out", [&](OutputFile& out) {
        const std::string text = "0123456789abcdefghijklmnopqrstuvwxyz\xE9\t";
        for (std::size_t a = 0; a <= 40; ++a)
            for (std::size_t b : {std::size_t{0}, std::size_t{3}, a}) {
                const std::string_view first = std::string_view(text).substr(0, a);
                const std::string_view second = std::string_view(text).substr(a % 7, b);
                out.write_columns({first, second, "", second});
                expected += std::string(first) + "\t" + std::string(second) + "\t\t" +
                            std::string(second) + "\r\n";
            }
        // A line longer than a block, between short ones.
        const std::string long_line(200000, 'x');
        out.write_line(long_line);
        out.write_line("end");
        expected += long_line + "\r\nend\r\n";
    });
    EXPECT_EQ(test::read_file_bytes(dir / "BBCH_Porto (O).out"), expected);
}

TEST(OutputFiles, AFaultThatEndsTheRunLeavesEveryLineWrittenBeforeIt) {
    test::TempFolder dir;
    test::write_file(dir / "BBCH_Hamburg (H).out", "the previous run's file\r\n");
    std::string expected;
    const std::string fault = test::fault_message([&] {
        write_output(dir.path(), "BBCH_Hamburg (H).out", [&](OutputFile& out) {
            for (int i = 0; i < 20000; ++i) {
                const std::vector<std::string> row = {"Hamburg", "Potatoes", std::to_string(i)};
                out.write_columns(row);
                expected += row[0] + "\t" + row[1] + "\t" + row[2] + "\r\n";
            }
            // Many blocks have gone out, but not under the file's name.
            EXPECT_EQ(test::read_file_bytes(dir / "BBCH_Hamburg (H).out"),
                      "the previous run's file\r\n");
            throw Fault("BBCH_GW_Jokioinen.tab, line 4, field 2: a fault later in the run");
        });
    });
    EXPECT_EQ(fault, "BBCH_GW_Jokioinen.tab, line 4, field 2: a fault later in the run");
    EXPECT_EQ(test::read_file_bytes(dir / "BBCH_Hamburg (H).out"), expected);
    EXPECT_EQ(test::names_in(dir.path()), std::vector<std::string>{"BBCH_Hamburg (H).out"});
}

TEST(OutputFiles, AFileThatCannotKeepItsLinesSaysWhyAfterTheFaultThatEndedIt) {
    test::TempFolder dir;
    std::vector<std::string> faults;
    try {
        write_output(dir.path(), "bbch.out", [&](OutputFile& out) {
            out.write_line("Tillora version:");
            // A folder took the file's name meanwhile: the lines cannot have it.
            fs::create_directory(dir / "bbch.out");
            throw Fault("crop_GW_Interception.Tab, line 7, field 14: a faulty table");
        });
    } catch (const RunFailed& failed) {
        faults = failed.faults;
    }
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "crop_GW_Interception.Tab, line 7, field 14: a faulty table");
    EXPECT_EQ(faults[1].rfind(dir / "bbch.out" + ": cannot give the file its name: ", 0), 0u)
        << faults[1];
    EXPECT_TRUE(fs::is_directory(dir / "bbch.out"));
    EXPECT_EQ(test::names_in(dir.path()), std::vector<std::string>{"bbch.out"});
}

TEST(OutputFiles, AWriteThatFailsIsAFaultAndTheFileOfThatNameStaysAsItWas) {
    const std::string line(78, 'x');  // 80 bytes with its line end
    struct Case {
        std::string what;
        rlim_t limit;
        int lines;
        bool old_file;
    };
    const Case cases[] = {
        {"in the middle of a line", 1000, 20, true},
        {"exactly at a line end", 960, 20, true},
        {"one byte short of the whole file", 1599, 20, true},
        {"with nothing there before", 1000, 20, false},
        // A block that fills up is written at once, and its fault comes from that line's write.
        {"in a block written while lines are added", 100000, 100000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder dir;
        if (c.old_file) test::write_file(dir / "bbch.out", "the answers of the run before\r\n");
        const std::string fault = test::fault_message([&] {
            const FileSizeLimit limit(c.limit);
            write_output(dir.path(), "bbch.out", [&](OutputFile& out) {
                for (int i = 0; i < c.lines; ++i) out.write_line(line);
            });
        });
        EXPECT_EQ(fault, dir / "bbch.out" + ": cannot write: File too large; " +
                             (c.old_file ? "the previous file is kept"
                                         : "no file is left under that name"));
        EXPECT_EQ(test::names_in(dir.path()),
                  c.old_file ? std::vector<std::string>{"bbch.out"} : std::vector<std::string>{});
        if (c.old_file) {
            EXPECT_EQ(test::read_file_bytes(dir / "bbch.out"), "the answers of the run before\r\n");
        }
    }
    // A limit the file just fits is no fault.
    test::TempFolder dir;
    {
        const FileSizeLimit limit(1600);
        write_output(dir.path(), "bbch.out", [&](OutputFile& out) {
            for (int i = 0; i < 20; ++i) out.write_line(line);
        });
    }
    EXPECT_EQ(test::read_file_bytes(dir / "bbch.out").size(), 1600u);
}

TEST(OutputFiles, AFolderThatTakesNoFileIsAFaultNamingThePathAndTheCause) {
    test::TempFolder dir;
    EXPECT_EQ(test::fault_message([&] { Folder f(dir / "missing"); }),
              dir / "missing" + ": cannot open the folder: No such file or directory");
    test::write_file(dir / "afile", "x");
    EXPECT_EQ(test::fault_message([&] { Folder f(dir / "afile"); }),
              dir / "afile" + ": cannot open the folder: Not a directory");
    // sysfs makes no file on request, whoever asks.
    const std::string message =
        test::fault_message([&] { write_output("/sys/kernel", "bbch.out", [](OutputFile&) {}); });
    EXPECT_EQ(message.rfind("/sys/kernel/bbch.out: cannot create the file: ", 0), 0u) << message;
}

}  // namespace
}  // namespace tillora
