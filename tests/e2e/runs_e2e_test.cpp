// The built program on fixture folders: the batch run and the two exports, without a display.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "program_folder.h"
#include "test_support.h"

namespace tillora::test {
namespace {

namespace fs = std::filesystem;

const char* const kGroundwaterFiles[] = {"BBCH_Chateaudun (C).out", "BBCH_Hamburg (H).out",
                                         "BBCH_Jokioinen (J).out"};

TEST(BatchRun, AnswersEveryRequestAndReplacesAnExistingOutput) {
    ProgramFolder p;
    TempFolder run;
    copy_tree(fixture("runs_batch"), run.path());
    fs::remove_all(run / "expected");
    // An older, longer answer file must be replaced, not extended.
    write_file(run / "bbch.out", std::string(100000, 'x'));
    const auto r = p.run("/B " + run.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file_bytes(run / "bbch.out"), expected_output("runs_batch", "bbch.out"));
}

TEST(BatchRun, FaultyThirdRecordStopsWithItsMessageAndKeepsTheRowsBefore) {
    ProgramFolder p;
    TempFolder run;
    // The input is named in upper case: the name is matched without regard to letter case.
    fs::copy_file(fixture("runs_batch_fault") + "/BBCH.IN", run / "BBCH.IN");
    const auto r = p.run("/b " + run.path());
    EXPECT_EQ(r.status, 1);
    // The record message, and beside it the cause.
    EXPECT_EQ(r.err,
              "tillora: Fatal error: Problem in file BBCH.in at record 3. Please check!\n"
              "tillora: record 3: the request has fewer than five TAB-separated fields\n");
    EXPECT_EQ(read_file_bytes(run / "bbch.out"), expected_output("runs_batch_fault", "bbch.out"));
}

TEST(BatchRun, MissingInputEndsQuietlyAndWritesNothing) {
    ProgramFolder p;
    TempFolder run;
    const auto r = p.run("/B " + run.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(names_in(run.path()).empty());
}

TEST(BatchRun, InputWithoutHeaderLineIsAFaultAndLeavesAnEmptyOutput) {
    ProgramFolder p;
    TempFolder run;
    write_file(run / "bbch.in", "");
    const auto r = p.run("/B " + run.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("tillora: " + run.path() + "/bbch.in", 0), 0u) << r.err;
    EXPECT_EQ(read_file_bytes(run / "bbch.out"), "");
}

TEST(GroundwaterExport, OneFilePerLocationInARelativeRunFolder) {
    ProgramFolder p;
    // A relative run folder is taken against the program folder, which start-up made the
    // current directory; the program itself is started from "/".
    fs::create_directory(p / "out");
    write_file(p / "out/BBCH_Hamburg (H).out", std::string(50000, 'x'));
    const auto r = p.run("/g out");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(names_in(p / "out"),
              std::vector<std::string>(std::begin(kGroundwaterFiles), std::end(kGroundwaterFiles)));
    for (const char* name : kGroundwaterFiles) {
        SCOPED_TRACE(name);
        EXPECT_EQ(read_file_bytes(p / ("out/" + std::string(name))),
                  expected_output("runs_gw", name));
    }
}

TEST(GroundwaterExport, TheLastOfTwoLocationsGetsItsOwnLists) {
    // With two locations the reload ends with the second one selected already and makes no
    // estimate for it; its rows must still be those of its own lists.
    ProgramFolder p;
    fs::remove(p / "BBCH_GW_Jokioinen.tab");
    TempFolder run;
    const auto r = p.run("/G " + run.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(names_in(run.path()),
              (std::vector<std::string>{kGroundwaterFiles[0], kGroundwaterFiles[1]}));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(read_file_bytes(run / kGroundwaterFiles[i]),
                  expected_output("runs_gw", kGroundwaterFiles[i]))
            << kGroundwaterFiles[i];
}

TEST(GroundwaterExport, ADateFarBeforeTheRainfallSeriesIsWrittenLikeAnyOther) {
    // Beans at Hamburg dated only at codes 30 and 90, a year apart: the first codes extrapolate
    // to about two years before, far outside the days of the rainfall chart, which a run never
    // draws.
    ProgramFolder p;
    std::string table = read_file_bytes(p / "BBCH_GW_Hamburg.tab");
    const std::string beans =
        "Beans\t05.03.01\t05.04.01\t15.04.01\tnot def.\t5.05.01\tnot def.\t"
        "not def.\tnot def.\tnot def.\tnot def.\t03.08.01\t0";
    const std::size_t at = table.find(beans);
    ASSERT_NE(at, std::string::npos);
    table.replace(at, beans.size(),
                  "Beans\tnot def.\tnot def.\tnot def.\tnot def.\t01.01.01\tnot def.\tnot def.\t"
                  "not def.\tnot def.\tnot def.\t31.12.01\t0");
    write_file(p / "BBCH_GW_Hamburg.tab", table);
    TempFolder run;
    const auto r = p.run({"/G", run.path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::string hamburg = read_file_bytes(run / "BBCH_Hamburg (H).out");
    const std::size_t row = hamburg.find("Hamburg\tBeans\t0\t");
    ASSERT_NE(row, std::string::npos);
    const std::string line = hamburg.substr(row, hamburg.find("\r\n", row) - row);
    // Location, crop, requested and allocated code, then the date.
    std::size_t date = 0;
    for (int tab = 0; tab < 4; ++tab) date = line.find('\t', date) + 1;
    EXPECT_EQ(line.compare(date, 1, "-"), 0) << line;
}

TEST(SurfaceWaterExport, EveryScenarioAndQualifyingCropReplacingAnExistingFile) {
    ProgramFolder p;
    TempFolder run;
    write_file(run / "SWASH_BBCH.out", std::string(100000, 'x'));
    // One trailing separator of the run folder is removed.
    const auto r = p.run("/S " + run.path() + "/");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(names_in(run.path()), std::vector<std::string>{"SWASH_BBCH.out"});
    EXPECT_EQ(read_file_bytes(run / "SWASH_BBCH.out"),
              expected_output("runs_sw", "SWASH_BBCH.out"));
}

TEST(SurfaceWaterExport, NoScenarioTablesGiveTheHeadOnly) {
    ProgramFolder p;
    for (const char* s : {"D1", "D3", "D4", "R1"})
        fs::remove(p / ("BBCH_SW_" + std::string(s) + ".tab"));
    TempFolder run;
    const auto r = p.run("/S " + run.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file_bytes(run / "SWASH_BBCH.out"),
              expected_output("runs_sw_empty", "SWASH_BBCH.out"));
}

TEST(RunFaults, AMissingRunFolderEndsTheRunWithItsPathAndCause) {
    ProgramFolder p;
    TempFolder base;
    struct Case {
        std::string args, message;
    };
    const Case cases[] = {
        {"/G " + base.path() + "/nofolder",
         "tillora: " + base.path() +
             "/nofolder: cannot open the folder: No such file or directory\n"},
        {"/S " + base.path() + "/nofolder",
         "tillora: " + base.path() +
             "/nofolder: cannot open the folder: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = p.run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.message);
    }
}

TEST(RunFaults, AMissingTableEndsTheRunWithExitStatusOne) {
    ProgramFolder p;
    fs::remove(p / "Picture_SW.tab");
    TempFolder run;
    const auto r = p.run("/S " + run.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("tillora: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("picture_SW.tab"), std::string::npos) << r.err;
    // The file was created before the tables were loaded and keeps its first two lines.
    EXPECT_EQ(read_file_bytes(run / "SWASH_BBCH.out"),
              expected_output("runs_sw_empty", "SWASH_BBCH.out"));
}

// A climate file of `days` day lines behind its heading, the last one without its line end.
std::string climate_file_without_last_line_end(int days) {
    std::string bytes = "date     rain_cm";
    for (int d = 1; d <= days; ++d) {
        char line[64];
        std::snprintf(line, sizeof line, "\r\n%-9d%9.3f", d, 0.1);
        bytes += line;
    }
    return bytes;
}

// A stage-date table of the run tables whose crop count N reads `n`.
std::string with_crop_count(const std::string& table, const std::string& n) {
    std::string bytes = read_file_bytes(fixture("runs_tables") + "/" + table);
    const std::size_t at = bytes.find("\r\n3\t\r\n");
    EXPECT_NE(at, std::string::npos) << table;
    return at == std::string::npos ? bytes : bytes.replace(at + 2, 1, n);
}

TEST(RunFaults, AFaultyTableOrClimateFileEndsTheRunAtItsPlaceInLittleMemory) {
    // Far above what a run takes (a few MiB), far below what a table read to its N would take.
    constexpr long kMostKib = 64 * 1024;
    struct Case {
        const char* what;
        std::string file, bytes;
        std::vector<std::string> switches;
        std::string fault;  // "" when the runs complete
    };
    const Case cases[] = {
        // Past the tables' bound of 1001 crops no more rows are read: the file ends first, and
        // no room is made for the rows that N announces.
        {"N of 1e9",
         "BBCH_GW_Hamburg.tab",
         with_crop_count("BBCH_GW_Hamburg.tab", "1000000000"),
         {"/G"},
         "BBCH_GW_Hamburg.tab, line 7: the file ends before this line"},
        {"N of 2,000,000",
         "BBCH_SW_D3.tab",
         with_crop_count("BBCH_SW_D3.tab", "2000000"),
         {"/S"},
         "BBCH_SW_D3.tab, line 7: the file ends before this line"},
        // The last day line counts also without its line end, as the window counts it.
        {"375 day lines, no last line end",
         "climate files/K_09.cli",
         climate_file_without_last_line_end(375),
         {"/G", "/S"},
         ""},
        {"376 day lines, no last line end",
         "climate files/K_09.cli",
         climate_file_without_last_line_end(376),
         {"/G", "/S"},
         "climate files/K_09.cli, line 377: day 376 has no place in the rainfall statistics "
         "(Niederschlag_Mittel(4, 376): index 376 is outside 0..375)"},
    };
    for (const Case& c : cases) {
        ProgramFolder p;
        write_file(p / c.file, c.bytes);
        for (const std::string& run_switch : c.switches) {
            SCOPED_TRACE(std::string(c.what) + ", " + run_switch);
            TempFolder run;
            const auto r = p.run({run_switch, run.path()});
            ASSERT_FALSE(r.hung);
            EXPECT_EQ(r.status, c.fault.empty() ? 0 : 1);
            EXPECT_EQ(r.err, c.fault.empty() ? "" : "tillora: " + c.fault + "\n");
            EXPECT_LT(r.peak_kib, kMostKib) << "KiB at the peak";
        }
    }
}

// Runs the program with standard error on a terminal and returns what the terminal got.
std::string run_on_terminal(const ProgramFolder& p, const std::vector<std::string>& args) {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return "no terminal";
    const std::string slave_name = ::ptsname(master);
    std::vector<char*> argv;
    std::string exe = p.exe();
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t test = ::getpid();
    pid_t pid = ::fork();
    if (pid == 0) {
        end_with_the_test(test);
        int slave = ::open(slave_name.c_str(), O_RDWR | O_NOCTTY);
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(slave, 2);
        ::close(master);
        ::unsetenv("DISPLAY");
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    std::string got;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) break;  // EIO once the program has ended and closed the terminal
        got.append(buf, static_cast<std::size_t>(n));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << got;
    return got;
}

TEST(RunProgress, ATerminalSeesEveryCaptionOnItsOwnLine) {
    ProgramFolder p;
    TempFolder run;
    const std::string got = run_on_terminal(p, {"/S", run.path()});
    // The terminal turns each line end into CR LF.
    EXPECT_EQ(got,
              "Creating SWASH_BBCH.out!\r\n"
              "Creating SWASH_BBCH.out! \xE2\x80\x94 4\r\n"
              "Creating SWASH_BBCH.out! \xE2\x80\x94 3\r\n"
              "Creating SWASH_BBCH.out! \xE2\x80\x94 2\r\n"
              "Creating SWASH_BBCH.out! \xE2\x80\x94 1\r\n");
    EXPECT_EQ(read_file_bytes(run / "SWASH_BBCH.out"),
              expected_output("runs_sw", "SWASH_BBCH.out"));
}

}  // namespace
}  // namespace tillora::test
