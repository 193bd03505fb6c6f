// The built program's files under concurrent runs, kills, links and inputs that are no tables:
// every output is whole or untouched, no run writes outside its folder, no input hangs the
// program or takes its memory, and every fault says what went wrong.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "program_folder.h"
#include "test_support.h"

namespace tillora::test {
namespace {

namespace fs = std::filesystem;

// Puts `bytes` at `path` at once: a run that opens the path sees the old file or the new one.
void replace_file(const std::string& path, const std::string& bytes) {
    write_file(path + ".new", bytes);
    fs::rename(path + ".new", path);
}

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

const char* const kGroundwaterFiles[] = {"BBCH_Chateaudun (C).out", "BBCH_Hamburg (H).out",
                                         "BBCH_Jokioinen (J).out"};

TEST(ConcurrentRuns, TwoBatchRunsInOneFolderEachWriteAWholeFileOfTheirOwn) {
    ProgramFolder p;
    TempFolder run;
    const std::string first = requests(1000, "1\t2\t1\t35\t200"),
                      second = requests(1000, "2\t1\t2\t50\t1.5");
    std::string answers_first, answers_second;
    for (auto [input, answers] : {std::pair{&first, &answers_first}, {&second, &answers_second}}) {
        replace_file(run / "bbch.in", *input);
        ASSERT_EQ(p.run({"/B", run.path()}).status, 0);
        *answers = read_file_bytes(run / "bbch.out");
    }
    ASSERT_NE(answers_first, answers_second);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        replace_file(run / "bbch.in", first);
        auto a = p.start({"/B", run.path()});
        std::this_thread::sleep_for(std::chrono::milliseconds(round * 7 % 60));
        replace_file(run / "bbch.in", second);
        auto b = p.start({"/B", run.path()});
        const auto ra = a.wait(), rb = b.wait();
        EXPECT_EQ(ra.status, 0) << ra.err;
        EXPECT_EQ(rb.status, 0) << rb.err;
        const std::string got = read_file_bytes(run / "bbch.out");
        EXPECT_TRUE(got == answers_first || got == answers_second)
            << got.size() << " bytes, neither run's answers";
        EXPECT_EQ(names_in(run.path()), (std::vector<std::string>{"bbch.in", "bbch.out"}));
    }
}

// A program folder with the default data instead of the small run tables.
void use_default_data(const ProgramFolder& p) {
    for (const auto& e : fs::directory_iterator(p.path()))
        if (e.path().filename() != "tillora") fs::remove_all(e.path());
    copy_tree(std::string(TILLORA_SOURCE_DIR) + "/data", p.path());
    fs::remove(p / "bbch.in");
}

TEST(ConcurrentRuns, TwoGroundwaterExportsWithOtherTablesLeaveTheFilesOfOneOfThem) {
    ProgramFolder p, q;
    use_default_data(p);
    use_default_data(q);
    // The second program's tables give other dates at Chateaudun.
    std::string table = read_file_bytes(q / "BBCH_GW_Chateaudun.tab");
    for (std::size_t at = table.find(".04.01"); at != std::string::npos;
         at = table.find(".04.01", at))
        table.replace(at, 6, ".05.01");
    write_file(q / "BBCH_GW_Chateaudun.tab", table);
    TempFolder run;
    std::vector<std::string> of_p, of_q;
    for (auto [program, files] : {std::pair{&p, &of_p}, {&q, &of_q}}) {
        ASSERT_EQ(program->run({"/G", run.path()}).status, 0);
        for (const std::string& f : names_in(run.path()))
            files->push_back(read_file_bytes(run / f));
    }
    ASSERT_EQ(of_p.size(), 9u);
    ASSERT_NE(of_p, of_q);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto a = p.start({"/G", run.path()});
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 4));
        auto b = q.start({"/G", run.path()});
        EXPECT_EQ(a.wait().status, 0);
        EXPECT_EQ(b.wait().status, 0);
        std::vector<std::string> got;
        for (const std::string& f : names_in(run.path())) got.push_back(read_file_bytes(run / f));
        EXPECT_TRUE(got == of_p || got == of_q) << "the files are not all of one run";
    }
}

TEST(KilledRuns, LeaveThePreviousOutputsUntouchedAndNothingALaterRunDoesNotClear) {
    ProgramFolder p;
    TempFolder run;
    replace_file(run / "bbch.in", requests(4000, "2\t1\t2\t50\t1.5"));
    ASSERT_EQ(p.run({"/B", run.path()}).status, 0);
    ASSERT_EQ(p.run({"/G", run.path()}).status, 0);
    // Another input, so that a run that got through would show.
    replace_file(run / "bbch.in", requests(4000, "1\t2\t1\t35\t200"));
    const std::vector<std::string> names = names_in(run.path());
    std::vector<std::string> before;
    for (const std::string& n : names) before.push_back(read_file_bytes(run / n));

    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        auto started = p.start({k % 3 == 2 ? "/G" : "/B", run.path()});
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + 23 * k));
        ::kill(started.pid(), SIGKILL);
        started.wait();
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_TRUE(read_file_bytes(run / names[i]) == before[i]) << names[i] << " changed";
        for (const std::string& n : names_in(run.path()))
            EXPECT_TRUE(std::find(names.begin(), names.end(), n) != names.end() ||
                        n.find(".tillora-") != std::string::npos)
                << "left behind: " << n;
    }
    // What a run killed while it gave its file a name would leave: the next run clears it.
    write_file(run / ".bbch.out.tillora-Ab12Cd", "the lines of a run that was killed\r\n");
    ASSERT_EQ(p.run({"/B", run.path()}).status, 0);
    EXPECT_EQ(names_in(run.path()), names);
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
        RunOptions options;
        options.file_size_limit = 300;  // the version line and the header; standard error too
        const auto r = p.run({"/B", run.path()}, options);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
                  "tillora: Fatal error: Problem in file BBCH.in at record 2. Please check!\n"
                  "tillora: record 2: compartment \"3\" is neither 1 nor 2\n"
                  "tillora: " +
                      run / "bbch.out" + ": cannot write: File too large\n");
        // What the file kept are whole lines.
        const std::string kept = read_file_bytes(run / "bbch.out");
        EXPECT_EQ(kept, expected_output("runs_batch", "bbch.out").substr(0, kept.size()));
        EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 2);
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
