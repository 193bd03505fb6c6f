// The built program's batch run on a large, messy "bbch.in": requests that look broken but are
// valid by the reading rules are answered exactly as their clean twins, and the run stops at the
// first faulty request with the record message and its number, never crashing.
//
// The rules the inputs are built on: a line ends at CR LF or at a LF alone, a CR alone stays in
// the line; fields 1 to 4 are the texts before the first four TABs and field 5 the whole rest;
// each is read as its leading number, which passes over blanks and TABs (a CR ends it); fields 1
// to 3 less 1, rounded half to even, are the indexes. A line with fewer than four TABs, a
// compartment other than 1 or 2, a position outside its list, an index beyond 16 bits and a line
// longer than 1 MiB (its line end not counted) are faulty.
//
// Below them: a long line is found while it is read, also in the header; and which of the names
// that match "bbch.in" without regard to letter case is read.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "program_folder.h"
#include "test_support.h"

namespace tillora::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The small run tables: groundwater Chateaudun, Hamburg, Jokioinen; surface water D1, D3, D4,
// R1; three crops in each compartment.
struct BatchResult {
    int status;
    std::string err, out;  // standard error, and "bbch.out"
};
// Runs "/B" on a run folder holding `input` as "bbch.in".
BatchResult batch(const ProgramFolder& p, const std::string& input) {
    TempFolder run;
    write_file(run / "bbch.in", input);
    const ProgramFolder::Result r = p.run("/B " + run.path());
    return {r.status, r.err, read_file_bytes(run / "bbch.out")};
}

// A valid request as it may stand in the file, and the plain request it reads as.
struct Twin {
    std::string messy, clean;
};

const std::string kHeaderLine = "Compartment\tLocation\tCrop\tBBCH\tRate\r\n";

// The longest line the batch input takes, its line end not counted.
constexpr std::size_t kMaxLine = 1 << 20;

// `head` and `tail` with `fill` between them, a line of exactly kMaxLine bytes.
std::string at_cap(const std::string& head, char fill, const std::string& tail) {
    return head + std::string(kMaxLine - head.size() - tail.size(), fill) + tail;
}

const std::vector<Twin>& twins() {
    static const std::vector<Twin> t = {
        {"1\t2\t1\t35\t200", "1\t2\t1\t35\t200"},
        {"2\t1\t2\t50\t1.5", "2\t1\t2\t50\t1.5"},
        // NUL bytes and invalid UTF-8 behind the numbers end them.
        {"1\t1\t2\t35\t1.5\0\0z\0"s, "1\t1\t2\t35\t1.5"},
        {"1\xc3\t3\xff\t1\x80\t40\xfe\t2\xff\xfe", "1\t3\t1\t40\t2"},
        {"1abc\t2def\t1ghi\t35jkl\t200mno", "1\t2\t1\t35\t200"},
        // The reading passes over blanks and TABs.
        {"1\t 2\t1\t3 5\t2 00", "1\t2\t1\t35\t200"},
        {"2\t4\t3\t1\t1\t2\t4\t3\t1\t1", "2\t4\t3\t1\t124311"},
        // A CR alone is no line end: it ends the number it stands in, the rest is passed over.
        {"1\t2\t1\t35\t200\r2\t1\t2\t50\t1.5", "1\t2\t1\t35\t200"},
        {"1\t3\r\t1\t3\r5\t2", "1\t3\t1\t3\t2"},
        {"2\t1\t3\t100\t1.5\t7", "2\t1\t3\t100\t1.57"},
        // Halves round to the even index: 1.5 - 1 and 0.5 - 1 give 0, 2.5 - 1 gives 2.
        {"1\t1.5\t2.5\t35\t3", "1\t1\t3\t35\t3"},
        {"2\t4\t0.5\t0\t0", "2\t4\t1\t0\t0"},
        // The code and the rate may lie far outside 16 bits.
        {"1\t3\t3\t1e300\t-1e300", "1\t3\t3\t1e300\t-1e300"},
        {"2\t2\t2\t-99999999999\t123456789012", "2\t2\t2\t-99999999999\t123456789012"},
    };
    return t;
}

// Requests as long as a line may be, placed at fixed records (two end in CR LF, one in a LF).
const Twin kLongRequests[] = {
    {at_cap("1\t1\t2", 'x', "\t35\t1"), "1\t1\t2\t35\t1"},
    {at_cap("2\t3\t1\t60\t7", '\xff', ""), "2\t3\t1\t60\t7"},
    {at_cap("1\t2\t3\t20\t", ' ', "9"), "1\t2\t3\t20\t9"},
};
const int kLongAt[] = {10, 20, 30};

constexpr int kRecords = 9999;  // behind the header line: 10 000 lines

// Record k (from 1) of the valid mix.
const Twin& valid_record(int k) {
    for (int i = 0; i < 3; ++i)
        if (k == kLongAt[i]) return kLongRequests[i];
    return twins()[static_cast<std::size_t>(k) % twins().size()];
}

// The input: the header, then kRecords records, record `faulty_at` replaced by `faulty` (none
// when 0) and every 100th record behind it faulty too. `clean` writes the plain twins, each line
// ended by CR LF; the messy input ends every third line with a LF alone.
std::string batch_input(bool clean, int faulty_at = 0, const std::string& faulty = "") {
    std::string in = kHeaderLine;
    for (int k = 1; k <= kRecords; ++k) {
        if (faulty_at && (k == faulty_at || (k > faulty_at && k % 100 == 0)))
            in += k == faulty_at ? faulty : "3\t1\t1\t35\t200";
        else
            in += clean ? valid_record(k).clean : valid_record(k).messy;
        if (k < kRecords) in += clean || k % 3 != 0 ? "\r\n" : "\n";
    }
    return in;
}

// The first `n` lines of a text whose lines end in CR LF.
std::string first_lines(const std::string& text, int n) {
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) {
        at = text.find("\r\n", at);
        if (at == std::string::npos) return text;
        at += 2;
    }
    return text.substr(0, at);
}

// The first line where two answer files differ, for the failure message.
std::string first_difference(const std::string& got, const std::string& want) {
    std::size_t a = 0, b = 0;
    for (int line = 1;; ++line) {
        const std::size_t ea = got.find("\r\n", a), eb = want.find("\r\n", b);
        const std::string la = got.substr(a, ea == std::string::npos ? std::string::npos : ea - a);
        const std::string lb = want.substr(b, eb == std::string::npos ? std::string::npos : eb - b);
        if (la != lb)
            return "line " + std::to_string(line) + ": got \"" + la.substr(0, 200) + "\", want \"" +
                   lb.substr(0, 200) + "\"";
        if (ea == std::string::npos || eb == std::string::npos) return "same";
        a = ea + 2;
        b = eb + 2;
    }
}

int line_count(const std::string& text) {
    int n = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         at = text.find("\r\n", at + 2))
        ++n;
    return n;
}

class BadBatchInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        program = new ProgramFolder;
        const auto r = batch(*program, batch_input(true));
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.err, "");
        clean_answers = new std::string(r.out);
        ASSERT_EQ(line_count(*clean_answers), 2 + kRecords);
    }
    static void TearDownTestSuite() {
        delete program;
        delete clean_answers;
    }
    static ProgramFolder* program;
    static std::string* clean_answers;
};
ProgramFolder* BadBatchInput::program = nullptr;
std::string* BadBatchInput::clean_answers = nullptr;

TEST_F(BadBatchInput, EveryRequestValidByTheRulesIsAnsweredAsItsCleanTwin) {
    const std::string input = batch_input(false);
    ASSERT_GT(input.size(), 3u << 20);
    const auto r = batch(*program, input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.size(), clean_answers->size());
    EXPECT_TRUE(r.out == *clean_answers) << first_difference(r.out, *clean_answers);
}

TEST_F(BadBatchInput, TheRunStopsAtTheFirstFaultyRecordWithItsNumber) {
    struct Case {
        const char* what;
        int at;
        std::string request;
    };
    const Case cases[] = {
        {"an empty first request", 1, ""},
        {"three TABs", 5000, "1\t2\t1\t35200"},
        {"NUL bytes only", kRecords, "\0\0\0\0\0"s},
        {"invalid UTF-8 and three TABs", 41, "\xff\xfe\t\xc3\x28\t\x80\t\xa0\xa1"},
        {"a CR alone is no line end: three TABs", 333, "1\t2\t1\r35\t200"},
        {"compartment 3", 777, "3\t1\t1\t35\t200"},
        {"a compartment that is no number", 1234, "x\t1\t1\t35\t200"},
        {"a NUL in front of the compartment", 2, "\0"s + "1\t1\t1\t35\t200"},
        {"a fourth groundwater location", 4321, "1\t4\t1\t35\t200"},
        {"a fifth surface-water scenario", 9000, "2\t5\t1\t35\t200"},
        {"crop position 0", 31, "1\t1\t0\t35\t200"},
        {"a fourth crop", 6000, "2\t1\t4\t35\t200"},
        {"a location index of 32767 (fits, but no such position)", 64, "1\t32768\t1\t35\t200"},
        {"a location index of 32768", 65, "1\t32769\t1\t35\t200"},
        {"a crop index below -32768", 66, "1\t1\t-40000\t35\t200"},
        {"a compartment of 1e10", 67, "1e10\t1\t1\t35\t200"},
        {"a location too large for a double", 68, "1\t1e400\t1\t35\t200"},
        {"a rate too large for a double", 69, "1\t1\t1\t35\t1e400"},
        {"a line one byte longer than a line may be", 50,
         at_cap("1\t2\t1\t35\t", ' ', "200") + " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = batch(*program, batch_input(false, c.at, c.request));
        EXPECT_EQ(r.status, 1);
        // The record message, then one line with the cause.
        const std::string message = "tillora: Fatal error: Problem in file BBCH.in at record " +
                                    std::to_string(c.at) + ". Please check!\n";
        const std::string cause = "tillora: record " + std::to_string(c.at) + ": ";
        EXPECT_EQ(r.err.substr(0, message.size()), message);
        EXPECT_EQ(r.err.compare(message.size(), cause.size(), cause), 0) << r.err;
        EXPECT_EQ(r.err.find('\n', message.size()), r.err.size() - 1) << r.err;
        // The version line, the header and the rows of the records before, each whole.
        EXPECT_EQ(line_count(r.out), 2 + c.at - 1);
        const std::string want = first_lines(*clean_answers, 2 + c.at - 1);
        EXPECT_TRUE(r.out == want) << first_difference(r.out, want);
    }
}

// The run folder with `files` (name and bytes) in it, after a run of "/B" that must succeed.
std::string answers_to(const ProgramFolder& p,
                       const std::vector<std::pair<std::string, std::string>>& files) {
    TempFolder run;
    for (const auto& [name, bytes] : files) write_file(run / name, bytes);
    const ProgramFolder::Result r = p.run({"/B", run.path()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return read_file_bytes(run / "bbch.out");
}

TEST(BatchInputCap, ALineLongerThanTheCapEndsTheRunAtItsRecordWithoutTakingTheMemory) {
    const ProgramFolder p;
    const std::string good = kHeaderLine + "1\t2\t1\t35\t200\r\n";
    const std::string want = answers_to(p, {{"bbch.in", good}});
    ASSERT_EQ(line_count(want), 3);  // the version line, the header and the answer

    // The good request, then 2 GB of zero bytes: a second request without a line end.
    TempFolder run;
    write_file(run / "bbch.in", good);
    fs::resize_file(run / "bbch.in", std::uintmax_t{2} << 30);
    const ProgramFolder::Result r = p.run({"/B", run.path()});
    ASSERT_FALSE(r.hung);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "tillora: Fatal error: Problem in file BBCH.in at record 2. Please check!\n"
              "tillora: record 2: line longer than 1048576 bytes\n");
    const std::string out = read_file_bytes(run / "bbch.out");
    EXPECT_TRUE(out == want) << first_difference(out, want);
    EXPECT_LT(r.peak_kib, static_cast<long>((kMaxLine + (16 << 20)) / 1024));
}

TEST(BatchInputCap, AHeaderLongerThanTheCapIsAFaultOfTheFileAtLine1) {
    const ProgramFolder p;
    const std::string request = "1\t2\t1\t35\t200\r\n";
    const std::string want = answers_to(p, {{"bbch.in", kHeaderLine + request}});
    struct Case {
        const char* what;
        std::string input;
        std::string fault;  // behind the file's path; "" when the requests are answered
    };
    const Case cases[] = {
        {"a header as long as a line may be", std::string(kMaxLine, 'h') + "\r\n" + request, ""},
        {"a header one byte longer", std::string(kMaxLine + 1, 'h') + "\r\n" + request,
         ", line 1: line longer than 1048576 bytes"},
        // The same form as for a file without a header line.
        {"no header line", "", ", line 1: the file ends before this line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder run;
        write_file(run / "bbch.in", c.input);
        const ProgramFolder::Result r = p.run({"/B", run.path()});
        const std::string out = read_file_bytes(run / "bbch.out");
        if (c.fault.empty()) {
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            EXPECT_TRUE(out == want) << first_difference(out, want);
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "tillora: " + run / "bbch.in" + c.fault + "\n");
            EXPECT_EQ(out, "");
        }
    }
}

TEST(BatchInputName, TheExactNameIsPreferredAndOtherwiseTheFirstInByteOrder) {
    const ProgramFolder p;
    const std::string a = kHeaderLine + "1\t2\t1\t35\t200\r\n";
    const std::string b = kHeaderLine + "2\t1\t2\t50\t1.5\r\n";
    const std::string answers_a = answers_to(p, {{"bbch.in", a}});
    const std::string answers_b = answers_to(p, {{"bbch.in", b}});
    ASSERT_NE(answers_a, answers_b);
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
    };
    // In each case the answers must be those of b.
    const Case cases[] = {
        {"BBCH.IN sorts before bbch.in, which is named exactly", {{"BBCH.IN", a}, {"bbch.in", b}}},
        {"no exact name: BBCH.IN sorts before Bbch.In", {{"Bbch.In", a}, {"BBCH.IN", b}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = answers_to(p, c.files);
        EXPECT_TRUE(out == answers_b) << first_difference(out, answers_b);
    }
}

}  // namespace
}  // namespace tillora::test
