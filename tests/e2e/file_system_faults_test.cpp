// The built program against faults of the file system: run folders that cannot be used or take
// no file, outputs on a full disk, data tables that cannot be read or end in the middle of a
// line, a missing climate folder. Each ends with exit status 1 and one message naming the path
// and the cause. An output the disk cannot store leaves the previous file as it was; a faulty
// table or request leaves the whole lines written before it.
//
// The tests run as root, where permission bits stop nothing. What really fails for root here:
// a run folder that is a file or lies below one (ENOTDIR), a name longer than the system allows
// (ENAMETOOLONG), a folder marked immutable with the file system's flag (EPERM; skipped where
// the file system or the process cannot set it), a sysfs folder, where no file can ever be
// created, a small memory file system that fills up (ENOSPC; skipped where nothing can be
// mounted), a file size limit that stops an output anywhere (EFBIG, the limit standing in for a
// disk that fills up during the run), and links that loop or point nowhere as tables. A folder that
// cannot be read is tried as the user nobody.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "program_folder.h"
#include "test_support.h"

namespace tillora::test {
namespace {

namespace fs = std::filesystem;

// Marks a folder immutable for as long as the object lives: nothing can be created in it, not
// even by root. `set()` is false where the file system or the process cannot set the flag.
class ImmutableFolder {
public:
    explicit ImmutableFolder(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        int flags = 0;
        if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return;
        flags |= FS_IMMUTABLE_FL;
        set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ~ImmutableFolder() {
        if (set_) {
            int flags = 0;
            if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
            }
        }
        if (fd_ >= 0) ::close(fd_);
    }
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;
    bool set() const { return set_; }

private:
    int fd_;
    bool set_ = false;
};

const std::string kChateaudun = "BBCH_Chateaudun (C).out";

TEST(RunFolderFaults, AFolderThatCannotTakeAFileEndsTheRunWithThePathAndTheCause) {
    ProgramFolder p;
    TempFolder base;
    write_file(base / "afile", "not a folder\r\n");
    struct Case {
        std::string run, folder, file, cause;
    };
    // A file where the folder should be is no folder at all; a folder in which no file can be
    // made fails at the file.
    std::vector<Case> cases = {
        {"/G", base / "afile", "", "Not a directory"},
        {"/S", base / "afile/below", "", "Not a directory"},
    };
    // sysfs creates no file on request, whoever asks: refused, or read-only where it is mounted
    // so; the cause is the one the system gives this test for the same file.
    const std::string sys_file = "/sys/kernel/SWASH_BBCH.out";
    const int fd = ::open(sys_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        cases.push_back({"/S", "/sys/kernel", "SWASH_BBCH.out", std::strerror(errno)});
    else
        ::close(fd);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run + " " + c.folder);
        const auto r = p.run(c.run + " " + c.folder);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.file.empty() ? "tillora: " + c.folder +
                                              ": cannot open the folder: " + c.cause + "\n"
                                        : "tillora: " + c.folder + "/" + c.file +
                                              ": cannot create the file: " + c.cause +
                                              "; no file is left under that name\n");
    }
    EXPECT_EQ(read_file_bytes(base / "afile"), "not a folder\r\n");
}

TEST(RunFolderFaults, AnImmutableRunFolderStopsEveryRunBeforeItWritesAnything) {
    ProgramFolder p;
    TempFolder run;
    copy_tree(fixture("runs_batch"), run.path());
    fs::remove_all(run / "expected");
    const ImmutableFolder lock(run.path());
    if (!lock.set()) GTEST_SKIP() << "the immutable flag cannot be set on " << run.path();
    const struct {
        const char* run;
        std::string file;
    } cases[] = {{"/B", "bbch.out"}, {"/G", kChateaudun}, {"/S", "SWASH_BBCH.out"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        const auto r = p.run(std::string(c.run) + " " + run.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "tillora: " + run / c.file +
                             ": cannot create the file: Operation not permitted; no file is left "
                             "under that name\n");
        EXPECT_EQ(names_in(run.path()), std::vector<std::string>{"bbch.in"});
    }
}

TEST(RunFolderFaults, AFolderThatCannotBeUsedIsAFaultAndOneWithoutInputEndsTheBatchQuietly) {
    ProgramFolder p;
    TempFolder base;
    write_file(base / "afile", "x");
    fs::create_directory(base / "empty");
    fs::create_directory(base / "closed");
    fs::create_directory(base / "closed_input");
    fs::create_directory(base / "closed_input/bbch.in");  // there, but no file to read
    // The user nobody must reach the program and the folders it is given.
    for (const std::string& f : {p.path(), base.path(), base / "empty"})
        fs::permissions(f, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(base / "closed", fs::perms::none);
    const std::string too_long = base / std::string(300, 'n');
    struct Case {
        std::string what, folder;
        bool as_nobody;
        std::string err;  // "" for the quiet end
    };
    const Case cases[] = {
        {"missing", base / "missing", false,
         base / "missing: cannot open the folder: No such file or directory"},
        {"a file", base / "afile", false, base / "afile: cannot open the folder: Not a directory"},
        {"a name longer than the system allows", too_long, false,
         too_long + ": cannot open the folder: File name too long"},
        {"a folder the user may not read", base / "closed", true,
         base / "closed: cannot open the folder: Permission denied"},
        {"a bbch.in that is no file", base / "closed_input", false,
         base / "closed_input/bbch.in: cannot read: is a directory"},
        {"a folder without bbch.in", base / "empty", true, ""},
        // Only what follows the first blank counts, and a relative folder lies below the
        // program's: the message names the whole path that was tried.
        {"a folder with a blank", "/tmp/my runs", false,
         p / "runs: cannot open the folder: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunOptions options;
        options.as_nobody = c.as_nobody;
        const auto r = p.run({"/B", c.folder}, options);
        EXPECT_EQ(r.status, c.err.empty() ? 0 : 1);
        EXPECT_EQ(r.err, c.err.empty() ? "" : "tillora: " + c.err + "\n");
    }
    EXPECT_TRUE(names_in(base / "empty").empty());
    EXPECT_FALSE(fs::exists(base / "missing"));
}

// A memory file system of `bytes` mounted on a folder of its own for as long as the object
// lives; `mounted()` is false where the process may not mount one.
class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes)
        : mounted_(::mount("tillora-test", folder_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                           ("size=" + std::to_string(bytes)).c_str()) == 0) {}
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    std::string operator/(const std::string& name) const { return folder_ / name; }
    const std::string& path() const { return folder_.path(); }

    // Fills the disk with the file "filler" and then frees `room` bytes (whole pages) of it.
    void fill_leaving(std::size_t room) const {
        const std::string filler = folder_ / "filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const std::string page(4096, 'f');
        off_t size = 0;
        while (::write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size()))
            size += static_cast<off_t>(page.size());
        ASSERT_EQ(errno, ENOSPC);
        ASSERT_GE(size, static_cast<off_t>(room));
        ASSERT_EQ(::ftruncate(fd, size - static_cast<off_t>(room)), 0);
        ::close(fd);
    }

private:
    TempFolder folder_;
    bool mounted_;
};

// A batch input of 300 requests, whose answers take some 30 kB.
std::string many_requests() {
    std::string input = "Compartment\tLocation\tCrop\tBBCH\tRate\r\n";
    for (int k = 0; k < 300; ++k) input += k % 2 ? "1\t2\t1\t35\t200\r\n" : "2\t1\t2\t50\t1.5\r\n";
    return input;
}

const std::string kOldAnswers = "the answers of the run before\r\n";
const std::vector<std::string> kOutputs = {kChateaudun, "BBCH_Hamburg (H).out",
                                           "BBCH_Jokioinen (J).out", "SWASH_BBCH.out", "bbch.out"};

// What the run `run_switch` of `p` writes from many_requests(), file by file, with no limit in the
// way.
std::map<std::string, std::string> outputs_of(const ProgramFolder& p, const char* run_switch) {
    TempFolder run;
    write_file(run / "bbch.in", many_requests());
    EXPECT_EQ(p.run({run_switch, run.path()}).status, 0) << run_switch;
    std::map<std::string, std::string> outputs;
    for (const std::string& n : names_in(run.path()))
        if (n != "bbch.in") outputs[n] = read_file_bytes(run / n);
    return outputs;
}

// What the runs of `p` write from many_requests(), file by file, with no limit in the way.
std::map<std::string, std::string> whole_answers(const ProgramFolder& p) {
    std::map<std::string, std::string> answers;
    for (const char* r : {"/B", "/G", "/S"}) answers.merge(outputs_of(p, r));
    EXPECT_EQ(answers.size(), kOutputs.size());
    return answers;
}

TEST(FullDisk, AnOutputTheDiskCannotHoldLeavesThePreviousFileAndTheFilesCompletedBefore) {
    ProgramFolder p;
    const std::map<std::string, std::string> answers = whole_answers(p);
    struct Case {
        const char* run;
        std::size_t room;  // what the disk has free when the run starts
        std::string failing;
        std::vector<std::string> completed;  // files that took their new answers before
    };
    const Case cases[] = {
        {"/S", 0, "SWASH_BBCH.out", {}},
        {"/S", 16 << 10, "SWASH_BBCH.out", {}},  // a part of the 30 kB
        {"/B", 8 << 10, "bbch.out", {}},
        // The first file (three pages) fits, and frees the old one's page; the second does not.
        {"/G", 16 << 10, "BBCH_Hamburg (H).out", {kChateaudun}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.run) + " with " + std::to_string(c.room) + " bytes free");
        const SmallDisk disk(256 << 10);
        if (!disk.mounted()) GTEST_SKIP() << "no memory file system can be mounted here";
        write_file(disk / "bbch.in", many_requests());
        for (const std::string& n : kOutputs) write_file(disk / n, kOldAnswers);
        disk.fill_leaving(c.room);
        const auto r = p.run({c.run, disk.path()});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "tillora: " + disk / c.failing +
                             ": cannot write: No space left on device; the previous file is "
                             "kept\n");
        for (const std::string& n : kOutputs) {
            const bool completed =
                std::find(c.completed.begin(), c.completed.end(), n) != c.completed.end();
            EXPECT_EQ(read_file_bytes(disk / n), completed ? answers.at(n) : kOldAnswers) << n;
        }
        std::vector<std::string> names = kOutputs;
        names.insert(names.end(), {"bbch.in", "filler"});
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names_in(disk.path()), names);
    }
}

TEST(FullDisk, AFileSizeLimitAnywhereInAnOutputLeavesThePreviousFileAndTheFilesCompletedBefore) {
    // The limit stands in for a disk that fills up during the run, at any byte of an output. The
    // program is started as from a shell after `ulimit -f`: a write past the limit raises
    // SIGXFSZ, at its default disposition, which would end a program that left it so.
    ProgramFolder p, with_default_data;
    with_default_data.use_default_data();
    const std::map<std::string, std::string> gw = outputs_of(p, "/G"), batch = outputs_of(p, "/B"),
                                             default_gw = outputs_of(with_default_data, "/G");
    const std::string& first = gw.at(kChateaudun);
    const std::string& answers = batch.at("bbch.out");
    const std::size_t line_end_gw = first.find("\r\n", first.size() / 2) + 2;
    const std::size_t line_end_batch = answers.find("\r\n", answers.size() / 2) + 2;
    // With the default data the fourth groundwater file is larger than each of the three before:
    // a limit of the largest of those stops the fourth.
    const std::vector<std::string> first_three = {kChateaudun, "BBCH_Hamburg (H).out",
                                                  "BBCH_Jokioinen (J).out"};
    const std::string fourth = "BBCH_Kremsmunster (K).out";
    std::size_t largest_of_three = 0;
    for (const std::string& n : first_three)
        largest_of_three = std::max(largest_of_three, default_gw.at(n).size());
    ASSERT_GT(default_gw.at(fourth).size(), largest_of_three);
    struct Case {
        std::string what;
        const char* run;
        const std::map<std::string, std::string>& outputs;  // all that the run writes
        const ProgramFolder& program;
        rlim_t limit;
        std::string failing;                 // the output the limit stops; "" for none
        std::vector<std::string> completed;  // the outputs that take their new answers
    };
    const Case cases[] = {
        {"in the middle of a line", "/G", gw, p, 4000, kChateaudun, {}},
        {"exactly at a line end", "/G", gw, p, line_end_gw, kChateaudun, {}},
        {"one byte short", "/G", gw, p, first.size() - 1, kChateaudun, {}},
        {"of the largest of the first three files", "/G", default_gw, with_default_data,
         largest_of_three, fourth, first_three},
        {"in the middle of a line", "/B", batch, p, 4000, "bbch.out", {}},
        {"exactly at a line end", "/B", batch, p, line_end_batch, "bbch.out", {}},
        {"one byte short", "/B", batch, p, answers.size() - 1, "bbch.out", {}},
        {"exactly the whole file", "/B", batch, p, answers.size(), "", {"bbch.out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.run) + ", a limit " + c.what);
        TempFolder run;
        write_file(run / "bbch.in", many_requests());
        std::vector<std::string> names = {"bbch.in"};
        for (const auto& [n, bytes] : c.outputs) {
            write_file(run / n, kOldAnswers);
            names.push_back(n);
        }
        std::sort(names.begin(), names.end());
        RunOptions limit;
        limit.file_size_limit = c.limit;
        const auto r = c.program.run({c.run, run.path()}, limit);
        EXPECT_EQ(r.signal, 0) << "the run was ended by a signal";
        EXPECT_EQ(r.status, c.failing.empty() ? 0 : 1);
        EXPECT_EQ(r.err, c.failing.empty() ? ""
                                           : "tillora: " + run / c.failing +
                                                 ": cannot write: File too large; the previous "
                                                 "file is kept\n");
        for (const auto& [n, bytes] : c.outputs) {
            const bool completed =
                std::find(c.completed.begin(), c.completed.end(), n) != c.completed.end();
            EXPECT_EQ(read_file_bytes(run / n), completed ? bytes : kOldAnswers) << n;
        }
        EXPECT_EQ(names_in(run.path()), names);
    }
}

// A disk that fails to store what it was given: the calls that write a file's data or a
// folder's entries out to it fail, as they do on a failing disk, through a library loaded
// into the program that makes those calls of the C library fail.
RunOptions failing(const std::string& calls) {
    return with_failing_calls({"TILLORA_FAIL=" + calls});
}

TEST(FailingDisk, AnOutputWhoseDataCannotBeStoredIsAFaultAndTheOldFileStays) {
    ProgramFolder p;
    TempFolder run;
    fs::copy_file(fixture("runs_batch") + "/bbch.in", run / "bbch.in");
    const std::string old = "the answers of the run before\r\n";
    for (const char* n : {"bbch.out", "SWASH_BBCH.out", kChateaudun.c_str()})
        write_file(run / n, old);
    const std::pair<const char*, std::string> runs[] = {
        {"/B", "bbch.out"}, {"/S", "SWASH_BBCH.out"}, {"/G", kChateaudun}};
    for (const auto& [run_switch, output] : runs) {
        SCOPED_TRACE(run_switch);
        const auto r = p.run({run_switch, run.path()}, failing("fdatasync"));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "tillora: " + run / output +
                             ": cannot write: Input/output error; the previous file is kept\n");
        EXPECT_EQ(read_file_bytes(run / output), old);
    }
    EXPECT_EQ(names_in(run.path()),
              (std::vector<std::string>{kChateaudun, "SWASH_BBCH.out", "bbch.in", "bbch.out"}));
}

TEST(FailingDisk, AnOutputThatCannotBeCreatedIsAFaultThatSaysWhetherThePreviousFileIsKept) {
    // No file can be made, named or unnamed: a disk without a free inode.
    ProgramFolder p;
    const struct {
        const char* run;
        std::string output;
        bool before;  // whether the run finds a file of the output's name
    } cases[] = {{"/B", "bbch.out", true},
                 {"/B", "bbch.out", false},
                 {"/S", "SWASH_BBCH.out", true},
                 {"/S", "SWASH_BBCH.out", false},
                 {"/G", kChateaudun, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.run) + (c.before ? " over a file" : " with no file before"));
        TempFolder run;
        fs::copy_file(fixture("runs_batch") + "/bbch.in", run / "bbch.in");
        if (c.before) write_file(run / c.output, kOldAnswers);
        const std::vector<std::string> names = names_in(run.path());
        const auto r = p.run({c.run, run.path()}, failing("create"));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(
            r.err,
            "tillora: " + run / c.output + ": cannot create the file: No space left on device; " +
                (c.before ? "the previous file is kept\n" : "no file is left under that name\n"));
        EXPECT_EQ(names_in(run.path()), names);
        if (c.before) {
            EXPECT_EQ(read_file_bytes(run / c.output), kOldAnswers);
        }
    }
}

TEST(FailingDisk, AFolderFlushThatFailsIsAFaultAfterTheFilesAreWholeAndOneNotSupportedIsNone) {
    // A flush of the run folder that the disk fails (EIO) ends the run after its files took
    // their names; one that the file system does not offer for folders is no fault.
    ProgramFolder p;
    const struct {
        const char* run;
        std::vector<std::string> outputs;
        const char* fixture;
    } runs[] = {{"/B", {"bbch.out"}, "runs_batch"},
                {"/S", {"SWASH_BBCH.out"}, "runs_sw"},
                {"/G", {kChateaudun, "BBCH_Hamburg (H).out", "BBCH_Jokioinen (J).out"}, "runs_gw"}};
    const std::pair<const char*, std::string> causes[] = {
        {"EIO", "Input/output error"}, {"EINVAL", ""}, {"ENOTSUP", ""}, {"ENOSYS", ""}};
    for (const auto& [error, fault] : causes) {
        TempFolder run;
        fs::copy_file(fixture("runs_batch") + "/bbch.in", run / "bbch.in");
        for (const auto& [run_switch, outputs, bytes_of] : runs) {
            SCOPED_TRACE(std::string(run_switch) + ", the folder's flush failing with " + error);
            const auto r = p.run({run_switch, run.path()}, failing(std::string("fsync:") + error));
            EXPECT_EQ(r.status, fault.empty() ? 0 : 1);
            EXPECT_EQ(r.err, fault.empty() ? ""
                                           : "tillora: " + run.path() +
                                                 ": cannot flush the folder: " + fault + "\n");
            for (const std::string& output : outputs)
                EXPECT_EQ(read_file_bytes(run / output), expected_output(bytes_of, output))
                    << output;
        }
    }
}

TEST(FailingDisk, AFaultThatEndsARunStillFlushesTheNamesOfTheFilesItKept) {
    struct Case {
        const char* run;
        std::string table, from, to;  // a table of the program folder made faulty
        std::vector<std::pair<std::string, std::string>> kept;  // file, fixture of its bytes
        std::string fault;                                      // how standard error begins
    };
    const Case cases[] = {
        {"/B",
         "",
         "",
         "",
         {{"bbch.out", "runs_batch_fault"}},
         "tillora: Fatal error: Problem in file BBCH.in at record 3. Please check!\n"},
        {"/G",
         "BBCH_GW_Jokioinen.tab",
         "Fodder beet\tnot def.\t01.05.01",
         "Fodder beet\tnot def.\t01.15.01",
         {{kChateaudun, "runs_gw"}, {"BBCH_Hamburg (H).out", "runs_gw"}},
         "tillora: Julian(\"01.15.01\"): month 15 is outside 0..12\n"},
        {"/S",
         "BBCH_SW_D3.tab",
         "\r\n",
         "\t",
         {{"SWASH_BBCH.out", "runs_sw_empty"}},
         "tillora: BBCH_SW_D3.tab, line "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        ProgramFolder p;
        if (!c.table.empty()) {
            std::string bytes = read_file_bytes(p / c.table);
            const std::size_t at = bytes.find(c.from);
            ASSERT_NE(at, std::string::npos);
            write_file(p / c.table, bytes.replace(at, c.from.size(), c.to));
        }
        TempFolder run;
        fs::copy_file(fixture("runs_batch_fault") + "/BBCH.IN", run / "BBCH.IN");
        const auto r = p.run({c.run, run.path()}, failing("fsync"));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind(c.fault, 0), 0u) << r.err;
        const std::string flush =
            "tillora: " + run.path() + ": cannot flush the folder: Input/output error\n";
        EXPECT_TRUE(r.err.size() > flush.size() &&
                    r.err.compare(r.err.size() - flush.size(), flush.size(), flush) == 0)
            << r.err;
        for (const auto& [file, bytes_of] : c.kept)
            EXPECT_EQ(read_file_bytes(run / file), expected_output(bytes_of, file)) << file;
    }
}

// The number of the line in which byte `at` of `bytes` lies (lines end at CR LF).
int line_of(const std::string& bytes, std::size_t at) {
    int line = 1;
    for (std::size_t i = 0; i < at && i < bytes.size(); ++i)
        if (bytes[i] == '\n') ++line;
    return line;
}

// Damage to a program folder: the table `name` replaced by a folder, or by a link to `target`.
using Damage = std::function<void(const ProgramFolder&)>;
Damage folder_in_place_of(std::string name) {
    return [name](const ProgramFolder& p) {
        fs::remove(p / name);
        fs::create_directory(p / name);
    };
}
Damage link_in_place_of(std::string name, std::string target) {
    return [name, target](const ProgramFolder& p) {
        fs::remove(p / name);
        fs::create_symlink(target, p / name);
    };
}

TEST(DataTableFaults, AnUnreadableOrCutTableEndsTheRunWithThePlaceAndTheCause) {
    const std::string sw_interception =
        read_file_bytes(fixture("runs_tables") + "/Crop_SW_interception.tab");
    const std::string d3 = read_file_bytes(fixture("runs_tables") + "/BBCH_SW_D3.tab");
    // Cuts inside a crop row, well before its last TAB: 40 bytes into line 5 of each table.
    auto start_of_line = [](const std::string& s, int line) {
        std::size_t at = 0;
        for (int l = 1; l < line; ++l) at = s.find("\r\n", at) + 2;
        return at;
    };
    const std::size_t cut_interception = start_of_line(sw_interception, 5) + 40;
    const std::size_t cut_d3 = start_of_line(d3, 5) + 40;
    ASSERT_LT(cut_interception, sw_interception.find("\r\n", cut_interception));
    ASSERT_LT(cut_d3, d3.find("\r\n", cut_d3));

    struct Case {
        std::string what, table;
        Damage damage;
        std::string message;  // what the message begins with, behind "tillora: " and the folder
    };
    const std::vector<Case> cases =
        {
            {"picture table is a folder", "Picture_SW.tab", folder_in_place_of("Picture_SW.tab"),
             "/Picture_SW.tab: cannot read: is a directory"},
            {"interception table is a loop of links", "Crop_SW_interception.tab",
             link_in_place_of("Crop_SW_interception.tab", "Crop_SW_interception.tab"),
             "/Crop_SW_interception.tab: cannot open: Too many levels of symbolic links"},
            {"stage-date table is a loop of links", "BBCH_SW_D3.tab",
             link_in_place_of("BBCH_SW_D3.tab", "BBCH_SW_D3.tab"),
             "/BBCH_SW_D3.tab: cannot open: Too many levels of symbolic links"},
            {"stage-date table is a dangling link", "BBCH_SW_D3.tab",
             link_in_place_of("BBCH_SW_D3.tab", "gone/BBCH_SW_D3.tab"),
             "/BBCH_SW_D3.tab: cannot open: No such file or directory"},
            {"interception table cut in a row", "Crop_SW_interception.tab",
             [&](const ProgramFolder& p) {
        write_file(p / "Crop_SW_interception.tab", sw_interception.substr(0, cut_interception));
             },
             ""},
            {"stage-date table cut in a row", "BBCH_SW_D3.tab",
             [&](const ProgramFolder& p) {
        write_file(p / "BBCH_SW_D3.tab", d3.substr(0, cut_d3));
             },
             ""},
                            };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder p;
        c.damage(p);
        TempFolder run;
        // The surface-water tables are first read by the export, after its file is begun.
        const auto r = p.run("/S " + run.path());
        EXPECT_EQ(r.status, 1);
        if (!c.message.empty()) {
            EXPECT_EQ(r.err, "tillora: " + p.path() + c.message + "\n");
        } else {
            // A table read whole names the file below the program folder, the line and field.
            const int line = line_of(c.table == "BBCH_SW_D3.tab" ? d3 : sw_interception,
                                     c.table == "BBCH_SW_D3.tab" ? cut_d3 : cut_interception);
            EXPECT_EQ(r.err.rfind(
                          "tillora: " + c.table + ", line " + std::to_string(line) + ", field ", 0),
                      0u)
                << r.err;
            EXPECT_NE(r.err.find(": no TAB closes the field; found "), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        }
        // The version line and the header stay, whole.
        EXPECT_EQ(read_file_bytes(run / "SWASH_BBCH.out"),
                  expected_output("runs_sw_empty", "SWASH_BBCH.out"));
    }
}

TEST(DataTableFaults, AFaultAtStartUpEndsTheRunBeforeAnyFileIsMade) {
    struct Case {
        std::string what, run;
        Damage damage;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"climate folder missing", "/G",
         [](const ProgramFolder& p) { fs::remove_all(p / "climate files"); },
         "/climate files/C_07.cli: file not found"},
        {"groundwater picture table is a folder", "/B", folder_in_place_of("picture_GW.tab"),
         "/picture_GW.tab: cannot read: is a directory"},
        {"groundwater stage-date table is a dangling link", "/S",
         link_in_place_of("BBCH_GW_Hamburg.tab", "gone.tab"),
         "/BBCH_GW_Hamburg.tab: cannot open: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder p;
        c.damage(p);
        TempFolder run;
        write_file(run / "bbch.in", read_file_bytes(fixture("runs_batch") + "/bbch.in"));
        const auto r = p.run(c.run + " " + run.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "tillora: " + p.path() + c.message + "\n");
        EXPECT_EQ(names_in(run.path()), std::vector<std::string>{"bbch.in"});
    }
}

}  // namespace
}  // namespace tillora::test
