// The built program's files under concurrent runs, kills, links and inputs that are no tables:
// every output is whole or untouched, no run writes outside its folder, no input hangs the
// program or takes its memory, and every fault says what went wrong.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "program_folder.h"
#include "test_support.h"

namespace tillora::test {
namespace {

namespace fs = std::filesystem;

std::string lf_only(std::string s) {
    for (std::size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", at))
        s.erase(at, 1);
    return s;
}

// A batch input of `n` equal requests.
std::string requests(int n, const std::string& request) {
    std::string in = "Compartment\tLocation\tCrop\tBBCH\tRate\r\n";
    for (int i = 0; i < n; ++i) in += request + "\r\n";
    return in;
}

// A program folder whose groundwater tables give other dates than those of the fixture.
void use_other_dates(const ProgramFolder& p, const std::string& table) {
    std::string bytes = read_file_bytes(p / table);
    std::size_t changed = 0;
    for (std::size_t at = bytes.find(".04.01"); at != std::string::npos;
         at = bytes.find(".04.01", at), ++changed)
        bytes.replace(at, 6, ".05.01");
    ASSERT_GT(changed, 0u) << table;
    write_file(p / table, bytes);
}

// What a run that waited for the lock of `folder` may say.
std::string waiting_line(const std::string& folder) {
    return "tillora: waiting for the run that is using " + folder + "\n";
}

// Starts `a` and `b` in `folder` while the test holds the folder's lock, so that both are
// started and waiting for it before either works, then lets them go and waits for both.
std::pair<ProgramFolder::Result, ProgramFolder::Result> run_together(
    const ProgramFolder& a, const ProgramFolder& b, const std::vector<std::string>& args,
    const std::string& folder) {
    FolderLock lock(folder);
    auto started_a = a.start(args), started_b = b.start(args);
    EXPECT_TRUE(wait_until_waiting_for_lock(started_a.pid(), folder)) << "the run did not wait";
    EXPECT_TRUE(wait_until_waiting_for_lock(started_b.pid(), folder)) << "the run did not wait";
    lock.release();
    auto ra = started_a.wait();
    auto rb = started_b.wait();
    return {std::move(ra), std::move(rb)};
}

void expect_success(const ProgramFolder::Result& r, const std::string& folder) {
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty() || r.err == waiting_line(folder)) << r.err;
}

TEST(ConcurrentRuns, TwoBatchRunsInOneFolderEachWriteAWholeFileOfTheirOwn) {
    ProgramFolder p, q;
    use_other_dates(q, "BBCH_GW_Hamburg.tab");
    TempFolder run;
    write_file(run / "bbch.in", requests(1000, "1\t2\t1\t35\t200"));
    std::string answers_p, answers_q;
    for (auto [program, answers] : {std::pair{&p, &answers_p}, {&q, &answers_q}}) {
        ASSERT_EQ(program->run({"/B", run.path()}).status, 0);
        *answers = read_file_bytes(run / "bbch.out");
    }
    ASSERT_NE(answers_p, answers_q);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto [ra, rb] = run_together(p, q, {"/B", run.path()}, run.path());
        expect_success(ra, run.path());
        expect_success(rb, run.path());
        const std::string got = read_file_bytes(run / "bbch.out");
        EXPECT_TRUE(got == answers_p || got == answers_q)
            << got.size() << " bytes, neither run's answers";
        EXPECT_EQ(names_in(run.path()), (std::vector<std::string>{"bbch.in", "bbch.out"}));
    }
}

TEST(ConcurrentRuns, TwoGroundwaterExportsWithOtherTablesLeaveTheFilesOfOneOfThem) {
    ProgramFolder p, q;
    p.use_default_data();
    q.use_default_data();
    use_other_dates(q, "BBCH_GW_Chateaudun.tab");
    TempFolder run;
    std::vector<std::string> of_p, of_q;
    for (auto [program, files] : {std::pair{&p, &of_p}, {&q, &of_q}}) {
        ASSERT_EQ(program->run({"/G", run.path()}).status, 0);
        for (const std::string& f : names_in(run.path()))
            files->push_back(read_file_bytes(run / f));
    }
    ASSERT_EQ(of_p.size(), 9u);
    ASSERT_NE(of_p, of_q);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto [ra, rb] = run_together(p, q, {"/G", run.path()}, run.path());
        expect_success(ra, run.path());
        expect_success(rb, run.path());
        std::vector<std::string> got;
        for (const std::string& f : names_in(run.path())) got.push_back(read_file_bytes(run / f));
        EXPECT_TRUE(got == of_p || got == of_q) << "the files are not all of one run";
    }
}

// Each run with one of its outputs and the fixture that holds that output's bytes.
const struct {
    const char* run;
    const char* output;
    const char* fixture;
} kRunsWithAnOutput[] = {{"/B", "bbch.out", "runs_batch"},
                         {"/G", "BBCH_Hamburg (H).out", "runs_gw"},
                         {"/S", "SWASH_BBCH.out", "runs_sw"}};

TEST(RunFolderLock, ARunWaitsForItWritingNothingSaysSoAndThenCompletes) {
    ProgramFolder p;
    for (const auto& [run_switch, output, bytes_of] : kRunsWithAnOutput) {
        SCOPED_TRACE(run_switch);
        TempFolder run;
        fs::copy_file(fixture("runs_batch") + "/bbch.in", run / "bbch.in");
        write_file(run / output, "the answers of the run before\r\n");
        const std::vector<std::string> names = names_in(run.path());

        FolderLock lock(run.path());
        auto started = p.start({run_switch, run.path()});
        ASSERT_TRUE(wait_until_waiting_for_lock(started.pid(), run.path()))
            << "the run did not wait for the lock";
        // It says what it waits for once the wait lasts: a second, and the deadline is far
        // beyond that, yet well within the test's time limit.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (started.err_so_far().empty() && std::chrono::steady_clock::now() < deadline) {
            ASSERT_TRUE(wait_until_waiting_for_lock(started.pid(), run.path()))
                << "the run stopped waiting";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_NE(started.err_so_far(), "") << "the run waited 30 s for the lock without a word";
        EXPECT_EQ(started.err_so_far(), waiting_line(run.path()));
        EXPECT_EQ(names_in(run.path()), names);
        EXPECT_EQ(read_file_bytes(run / output), "the answers of the run before\r\n");

        lock.release();
        const auto r = started.wait();
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, waiting_line(run.path()));
        EXPECT_EQ(read_file_bytes(run / output), expected_output(bytes_of, output));
    }
}

TEST(RunFolderLock, AUserWhoMayOnlyReadTheFolderCannotHoldARun) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can hold the lock as another user";
    ProgramFolder p;
    TempFolder run;
    fs::copy_file(fixture("runs_batch") + "/bbch.in", run / "bbch.in");
    // Root's folder, which nobody may read but not write; he takes its lock all the same.
    fs::permissions(run.path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    const FolderLock reader(run.path(), kNobody);
    for (const auto& [run_switch, output, bytes_of] : kRunsWithAnOutput) {
        SCOPED_TRACE(run_switch);
        // A bound on the hang, with room for all three runs in the test's time limit.
        RunOptions options;
        options.timeout_seconds = 30;
        const auto r = p.run({run_switch, run.path()}, options);
        EXPECT_FALSE(r.hung) << "a reader's lock held the run";
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(file_exists(run / output) &&
                    read_file_bytes(run / output) == expected_output(bytes_of, output))
            << output << " is not the whole new file";
    }
}

// Where a run is killed: just before or just after the n-th call of the program (from 1) of
// write (to its own files), fdatasync or renameat, as TILLORA_KILL_AT names it to the library
// that tests/preload/failing_calls.cpp builds.
struct KillPoint {
    const char* run;   // /B, /G or /S
    const char* call;  // write, fdatasync or renameat
    int n;
    const char* when;  // before or after

    std::string setting() const { return std::string(call) + ":" + std::to_string(n) + ":" + when; }
    // How many outputs have their new bytes when the run dies there, where the point tells: each
    // output is written, flushed and renamed before the next one is begun.
    std::optional<std::size_t> renamed() const {
        const std::string c = call;
        if (c == "renameat") return n - (std::string(when) == "before" ? 1 : 0);
        if (c == "fdatasync") return n - 1;
        if (n == 1) return 0;  // the first write
        return std::nullopt;
    }
};

TEST(KilledRuns, LeaveThePreviousOutputsUntouchedAndNothingALaterRunDoesNotClear) {
    // The default data: the exports take several blocks of writes, a groundwater export nine
    // files.
    ProgramFolder p;
    p.use_default_data();
    // A batch whose answers take several blocks, so that a write is in the middle of the file.
    const std::string input = requests(3000, "1\t2\t1\t35\t200");
    // The whole answers of each run, from a run that nothing stopped.
    std::map<std::string, std::map<std::string, std::string>> answers;
    for (const char* r : {"/B", "/G", "/S"}) {
        TempFolder run;
        write_file(run / "bbch.in", input);
        const auto done = p.run({r, run.path()});
        ASSERT_EQ(done.status, 0) << r << ": " << done.err;
        for (const std::string& name : names_in(run.path()))
            if (name != "bbch.in") answers[r][name] = read_file_bytes(run / name);
    }
    ASSERT_EQ(answers["/G"].size(), 9u);
    for (const char* big : {"/B", "/S"})
        for (const auto& [name, bytes] : answers[big])
            ASSERT_GT(bytes.size(), 2u * 64 * 1024) << name << " takes fewer than three blocks";
    auto old_bytes = [](const std::string& name) {
        return "the answers of the run before, for " + name + "\r\n";
    };
    const std::vector<std::string> look_alikes = {".thesis.tillora-backup",
                                                  ".notes.txt.tillora-v2copy", "..tillora-abcdef"};

    const KillPoint points[] = {
        // The first write, one in the middle, the flush and the rename of the only file.
        {"/B", "write", 1, "after"},
        {"/B", "write", 2, "after"},
        {"/B", "fdatasync", 1, "before"},
        {"/B", "fdatasync", 1, "after"},
        {"/B", "renameat", 1, "before"},
        {"/B", "renameat", 1, "after"},
        {"/S", "write", 1, "before"},
        {"/S", "write", 4, "after"},
        {"/S", "fdatasync", 1, "before"},
        {"/S", "fdatasync", 1, "after"},
        {"/S", "renameat", 1, "before"},
        {"/S", "renameat", 1, "after"},
        // The first file's points, later files' writes, the flush and the rename of the second
        // and the fifth file, and the rename of the last.
        {"/G", "write", 1, "after"},
        {"/G", "write", 2, "before"},
        {"/G", "fdatasync", 1, "before"},
        {"/G", "fdatasync", 1, "after"},
        {"/G", "renameat", 1, "before"},
        {"/G", "renameat", 1, "after"},
        {"/G", "write", 3, "after"},
        {"/G", "fdatasync", 2, "before"},
        {"/G", "renameat", 2, "before"},
        {"/G", "renameat", 2, "after"},
        {"/G", "write", 10, "before"},
        {"/G", "fdatasync", 5, "after"},
        {"/G", "renameat", 5, "before"},
        {"/G", "renameat", 9, "before"},
        {"/G", "renameat", 9, "after"},
    };
    int kills_that_left_a_file = 0;
    for (const KillPoint& point : points) {
        SCOPED_TRACE(std::string(point.run) + " killed at " + point.setting());
        const std::map<std::string, std::string>& whole = answers[point.run];
        std::vector<std::string> outputs;
        for (const auto& [name, bytes] : whole) outputs.push_back(name);
        TempFolder run;
        write_file(run / "bbch.in", input);
        for (const std::string& name : outputs) write_file(run / name, old_bytes(name));
        for (const std::string& name : look_alikes) write_file(run / name, "the user's own\r\n");
        const std::vector<std::string> names = names_in(run.path());

        const auto r = p.run({point.run, run.path()},
                             with_failing_calls({"TILLORA_KILL_AT=" + point.setting()}));
        // A point the run never reached lets it end by itself.
        EXPECT_TRUE(r.signal == SIGKILL && !r.hung)
            << "the run was not killed there: exit status " << r.status << ", signal " << r.signal
            << (r.hung ? ", hung" : "") << "; " << r.err;
        // Each output is the one before or the whole new one.
        std::size_t renewed = 0;
        for (const std::string& name : outputs) {
            if (!file_exists(run / name)) {
                ADD_FAILURE() << name << " is gone";
                continue;
            }
            const std::string now = read_file_bytes(run / name);
            if (now == whole.at(name))
                ++renewed;
            else
                EXPECT_TRUE(now == old_bytes(name))
                    << name << " is neither the file before nor the new one: " << now.size()
                    << " bytes of " << whole.at(name).size();
        }
        if (const auto renamed = point.renamed()) {
            EXPECT_EQ(renewed, *renamed) << "outputs with their new bytes";
        }
        bool left_a_file = false;
        for (const std::string& name : names_in(run.path())) {
            if (std::binary_search(names.begin(), names.end(), name)) continue;
            left_a_file = true;
            EXPECT_TRUE(is_leftover(name, outputs)) << "left behind: " << name;
        }
        kills_that_left_a_file += left_a_file;

        // The next run clears what the killed one left, and only that.
        const auto next = p.run({point.run, run.path()});
        EXPECT_EQ(next.status, 0) << next.err;
        EXPECT_EQ(names_in(run.path()), names);
        for (const std::string& name : outputs)
            EXPECT_TRUE(file_exists(run / name) && read_file_bytes(run / name) == whole.at(name))
                << name << " is not the whole new file";
        for (const std::string& name : look_alikes)
            EXPECT_TRUE(file_exists(run / name) &&
                        read_file_bytes(run / name) == "the user's own\r\n")
                << "the user's " << name << " is not as it was";
    }
    // Killed between the link and the rename, a run leaves its new file under a name of its own.
    EXPECT_GT(kills_that_left_a_file, 0) << "no kill left a file for the next run to clear";
}

TEST(Links, AnOutputLinkIsReplacedAndNothingOutsideTheRunFolderIsWritten) {
    ProgramFolder p;
    TempFolder run, outside;
    write_file(outside / "answers.out", "someone else's file\r\n");
    fs::copy_file(fixture("runs_batch") + "/bbch.in", run / "bbch.in");
    fs::create_symlink(outside / "answers.out", run / "bbch.out");
    fs::create_symlink("/dev/full", run / "SWASH_BBCH.out");
    fs::create_symlink(outside / "made here.out", run / "BBCH_Hamburg (H).out");
    for (const char* r : {"/B", "/G", "/S"}) {
        const auto result = p.run({r, run.path()});
        EXPECT_EQ(result.status, 0) << r << ": " << result.err;
    }
    EXPECT_EQ(read_file_bytes(outside / "answers.out"), "someone else's file\r\n");
    EXPECT_EQ(names_in(outside.path()), std::vector<std::string>{"answers.out"});
    const std::pair<const char*, std::string> outputs[] = {
        {"bbch.out", expected_output("runs_batch", "bbch.out")},
        {"SWASH_BBCH.out", expected_output("runs_sw", "SWASH_BBCH.out")},
        {"BBCH_Hamburg (H).out", expected_output("runs_gw", "BBCH_Hamburg (H).out")}};
    for (const auto& [name, content] : outputs) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(run / name)));
        EXPECT_EQ(read_file_bytes(run / name), content);
    }
}

TEST(InputsThatAreNoFiles, EndTheRunAtOnceNamingThePathAndWhatStandsThere) {
    struct Case {
        std::string what, name, stands;  // the input below the program or the run folder
        bool in_run_folder;
    };
    const Case cases[] = {
        {"a FIFO as a climate file", "climate files/C_07.cli", "a FIFO", false},
        {"a FIFO as a stage-date table", "BBCH_GW_Hamburg.tab", "a FIFO", false},
        {"a FIFO as an interception table", "crop_GW_Interception.Tab", "a FIFO", false},
        {"a FIFO as a picture table", "picture_GW.tab", "a FIFO", false},
        {"a FIFO as the batch input", "bbch.in", "a FIFO", true},
        {"the endless device as a stage-date table", "BBCH_GW_Jokioinen.tab", "a character device",
         false},
        {"the endless device as the batch input", "bbch.in", "a character device", true},
        {"a socket as an interception table", "crop_GW_Interception.Tab", "a socket", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder p;
        TempFolder run;
        fs::copy_file(fixture("runs_batch") + "/bbch.in", run / "bbch.in");
        const std::string path = (c.in_run_folder ? run.path() : p.path()) + "/" + c.name;
        fs::remove(path);
        if (c.stands == "a FIFO")
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        else if (c.stands == "a socket")
            make_socket(path);
        else
            fs::create_symlink("/dev/zero", path);
        RunOptions options;
        options.timeout_seconds = 20;
        const auto r = p.run({"/B", run.path()}, options);
        EXPECT_FALSE(r.hung);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "tillora: " + path + ": cannot read: is " + c.stands + "\n");
        EXPECT_LT(r.peak_kib, 100 << 10);
    }
}

TEST(InputsThatAreNoFiles, AFifoInPlaceOfAnOutputIsReplaced) {
    ProgramFolder p;
    TempFolder run;
    fs::copy_file(fixture("runs_batch") + "/bbch.in", run / "bbch.in");
    for (const char* n : {"bbch.out", "BBCH_Chateaudun (C).out"})
        ASSERT_EQ(::mkfifo((run / n).c_str(), 0644), 0);
    RunOptions options;
    options.timeout_seconds = 20;
    for (const char* r : {"/B", "/G"}) {
        const auto result = p.run({r, run.path()}, options);
        EXPECT_FALSE(result.hung) << r;
        EXPECT_EQ(result.status, 0) << r << ": " << result.err;
    }
    // Read only once they are plain files: reading a FIFO would wait for a writer.
    for (const char* n : {"bbch.out", "BBCH_Chateaudun (C).out"})
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(run / n))) << n;
    EXPECT_EQ(read_file_bytes(run / "bbch.out"), expected_output("runs_batch", "bbch.out"));
    EXPECT_EQ(read_file_bytes(run / "BBCH_Chateaudun (C).out"),
              expected_output("runs_gw", "BBCH_Chateaudun (C).out"));
}

TEST(LargeInputs, AHugeTableIsAFaultBeforeItIsReadAndAHugeBatchInputIsReadAsFarAsNeeded) {
    ProgramFolder p;
    TempFolder run;
    {  // A stage-date table with a sound head, two gigabytes long.
        const std::string table = p / "BBCH_GW_Hamburg.tab";
        fs::resize_file(table, 2LL << 30);
        RunOptions options;
        options.timeout_seconds = 20;
        const auto r = p.run({"/G", run.path()}, options);
        EXPECT_FALSE(r.hung);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "tillora: " + table +
                             ": cannot read: its 2147483648 bytes are more than the 16777216 "
                             "that a data file may have\n");
        EXPECT_LT(r.peak_kib, 100 << 10);
        fs::copy_file(fixture("runs_tables") + "/BBCH_GW_Hamburg.tab", table,
                      fs::copy_options::overwrite_existing);
    }
    {  // 300 MB of requests whose third one is faulty.
        write_file(run / "bbch.in", requests(2, "1\t2\t1\t35\t200") + "3\t1\t1\t35\t200\r\n");
        fs::resize_file(run / "bbch.in", 300 << 20);
        RunOptions options;
        options.timeout_seconds = 20;
        const auto r = p.run({"/B", run.path()}, options);
        EXPECT_FALSE(r.hung);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "tillora: Fatal error: Problem in file BBCH.in at record 3. Please check!\n"
                  "tillora: record 3: compartment \"3\" is neither 1 nor 2\n");
        EXPECT_LT(r.peak_kib, 100 << 10);
    }
}

TEST(BatchFaults, TheRecordMessageIsFollowedByItsCauseAndALostAnswerFileIsReported) {
    ProgramFolder p;
    {  // A table fault met by a request: the cause names the table, its line and field.
        for (const char* extra : {"Z1", "Z2", "Z3", "Z4", "Z5", "Z6", "Z7"})
            fs::copy_file(p / "BBCH_SW_D1.tab", p / ("BBCH_SW_" + std::string(extra) + ".tab"));
        TempFolder run;
        write_file(run / "bbch.in", requests(1, "1\t2\t1\t35\t200") + "2\t1\t1\t35\t1\r\n");
        const auto r = p.run({"/B", run.path()});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "tillora: Fatal error: Problem in file BBCH.in at record 2. Please check!\n"
                  "tillora: record 2: BBCH_SW_Z7.tab, line 4, field 1: Stadium_Datum(1, 10, 0, "
                  "0): index 10 is outside 0..9\n");
        for (const char* extra : {"Z1", "Z2", "Z3", "Z4", "Z5", "Z6", "Z7"})
            fs::remove(p / ("BBCH_SW_" + std::string(extra) + ".tab"));
    }
    {  // A faulty second record, and an answer file that cannot take the rows before it.
        TempFolder run;
        write_file(run / "bbch.in", requests(1, "1\t2\t1\t35\t200") + "3\t1\t1\t35\t1\r\n");
        write_file(run / "bbch.out", "the answers of the run before\r\n");
        RunOptions options;
        options.file_size_limit = 300;  // the version line and the header; standard error too
        const auto r = p.run({"/B", run.path()}, options);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "tillora: Fatal error: Problem in file BBCH.in at record 2. Please check!\n"
                  "tillora: record 2: compartment \"3\" is neither 1 nor 2\n"
                  "tillora: " +
                      run / "bbch.out" +
                      ": cannot write: File too large; the previous file is kept\n");
        EXPECT_EQ(read_file_bytes(run / "bbch.out"), "the answers of the run before\r\n");
        EXPECT_EQ(names_in(run.path()), (std::vector<std::string>{"bbch.in", "bbch.out"}));
    }
}

TEST(LineEnds, FilesWithLineFeedsAloneGiveTheSameOutputsAsTheirCrLfTwins) {
    ProgramFolder crlf, lf;
    for (const auto& e : fs::recursive_directory_iterator(lf.path()))
        if (e.is_regular_file() && e.path().filename() != "tillora")
            write_file(e.path(), lf_only(read_file_bytes(e.path())));
    TempFolder with_crlf, with_lf;
    const std::string input = read_file_bytes(fixture("runs_batch") + "/bbch.in");
    write_file(with_crlf / "bbch.in", input);
    write_file(with_lf / "bbch.in", lf_only(input));
    expect_same_run_outputs(crlf, with_crlf.path(), lf, with_lf.path());
    EXPECT_EQ(read_file_bytes(with_lf / "bbch.out"), expected_output("runs_batch", "bbch.out"));
}

}  // namespace
}  // namespace tillora::test
