// The reading rules the table loaders share: lines, fields and the cut of the rest, the number
// readings, file names matched without regard to letter case, and index-checked tables.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/fault.h"
#include "support/test_support.h"
#include "tables/bounded_table.h"
#include "tables/file_names.h"
#include "tables/text_reading.h"

namespace tillora {
namespace {

using test::TempFolder;
using test::write_file;

using test::fault_message;

// The number ends at the first character that cannot continue it. Blanks, TABs and LFs are passed
// over inside it as well, so "1 2" gives 12 and "1,5" gives 1. "05.04.01" gives 5.04 because a
// second point ends the number. Text that starts with no number gives 0.
TEST(LeadingNumber, ReadsTheNumberAtTheStartPassingOverBlanksTabsAndLineFeeds) {
    struct Row {
        const char* text;
        double value;
    };
    // An exponent mark with no digits after it is dropped, so "1e" gives 1, while "e5" starts with
    // no number and gives 0.
    const Row rows[] = {
        {"", 0},         {"abc", 0},         {"x12", 0},     {"12", 12},
        {"1\t", 1},      {"1 2", 12},        {" \t\n7", 7},  {"3\t4\t", 34},
        {"-3.5x", -3.5}, {"- 2", -2},        {"+4", 4},      {".5", 0.5},
        {"5.", 5},       {"1 . 5", 1.5},     {"1,5", 1},     {"7,5", 7},
        {"12abc", 12},   {"09", 9},          {"2.5.3", 2.5}, {"-", 0},
        {".", 0},        {"1e2", 100},       {"1E-1", 0.1},  {"1e", 1},
        {"e5", 0},       {"05.04.01", 5.04},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("text: [") + r.text + "]");
        EXPECT_DOUBLE_EQ(leading_number(r.text), r.value);
    }
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Anything off the
// half rounds to the nearer whole number, as 2.5001 giving 3 shows.
TEST(WholeNumbers, RoundAHalfToTheEvenNeighbour) {
    struct Row {
        double in;
        int out;
    };
    // -32768.5 lies on a half whose even neighbour is -32768, so it stays in range.
    const Row int16_rows[] = {{2.5, 2},  {3.5, 4},         {-2.5, -2},        {-3.5, -4},
                              {0.5, 0},  {1.5, 2},         {2.4999, 2},       {2.5001, 3},
                              {-0.4, 0}, {32767.4, 32767}, {-32768.5, -32768}};
    for (const Row& r : int16_rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(to_int16(r.in), r.out);
    }
    // -0.5 rounds to the even 0 and is accepted, although it lies below the range.
    const Row uint8_rows[] = {{254.5, 254}, {255.4, 255}, {-0.5, 0}, {0.5, 0}, {1.5, 2}};
    for (const Row& r : uint8_rows) {
        SCOPED_TRACE(r.in);
        EXPECT_EQ(to_uint8(r.in), r.out);
    }
}

// The range is checked after rounding. 32767.5 rounds to the even 32768 and -0.6 to -1, and both
// fall outside. NaN fails as well.
TEST(WholeNumbers, OutsideTheElementsRangeIsAnUnplacedFaultNamingTheValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {32767.5, -32768.6, 40000.0, 1e300, nan})
        EXPECT_THROW(to_int16(v), UnplacedFault) << v;
    for (double v : {255.5, 256.0, -0.6, -1.0, nan}) EXPECT_THROW(to_uint8(v), UnplacedFault) << v;
    // The fault holds only the value and the range, with no file, line or field in front of it.
    EXPECT_EQ(fault_message([] { to_int16(32767.5); }),
              "32767.5 is outside the range -32768..32767");
    EXPECT_EQ(fault_message([] { to_uint8(256); }), "256 is outside the range 0..255");
}

// Unlike leading_number, any character left over rejects the text. That includes a blank at either
// end and a comma.
TEST(WholeNumberText, TheWholeTextMustBeANumber) {
    struct Row {
        const char* text;
        bool ok;
        double value;
    };
    // "1e999" overflows a double and is rejected rather than giving infinity.
    const Row rows[] = {
        {"72.5", true, 72.5}, {"1", true, 1},      {"-3", true, -3},   {"+0.25", true, 0.25},
        {".5", true, 0.5},    {"5.", true, 5},     {"1e2", true, 100}, {"2E-1", true, 0.2},
        {"", false, 0},       {"7,5", false, 0},   {"abc", false, 0},  {".", false, 0},
        {"1.2.3", false, 0},  {"1 ", false, 0},    {" 1", false, 0},   {"1e", false, 0},
        {"12x", false, 0},    {"1e999", false, 0}, {"-", false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("text: [") + r.text + "]");
        std::optional<double> v = whole_number_text(r.text);
        ASSERT_EQ(v.has_value(), r.ok);
        if (r.ok) {
            EXPECT_DOUBLE_EQ(*v, r.value);
        }
    }
}

// 0.1 + 0.2 shows as "0.3" because it is rounded to 15 significant digits before the trailing
// zeros go. -0.0 loses its sign, and an exponent has a sign and at least two digits.
TEST(NumberText, FifteenSignificantDigitsWithoutTrailingZeros) {
    struct Row {
        double v;
        const char* text;
    };
    const Row rows[] = {
        {25, "25"},
        {12.5, "12.5"},
        {2.625, "2.625"},
        {1e-5, "1E-05"},
        {0.1 + 0.2, "0.3"},
        {-0.0, "0"},
        {-7.25, "-7.25"},
        // A whole number shows all its digits while they are at most 15, and is rounded to 15
        // significant digits with an exponent from 10^15 on.
        {999999999999999.0, "999999999999999"},
        {-999999999999999.0, "-999999999999999"},
        {1e15, "1E+15"},
        {-1e15, "-1E+15"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {-1234567890123456.0, "-1.23456789012346E+15"},
    };
    for (const Row& r : rows) EXPECT_EQ(number_text(r.v), r.text);
}

// Only spaces count as blanks. A TAB at an end stays and stops the trimming there, so " a \t "
// keeps "a \t".
TEST(TrimBlanks, RemovesBlanksOnlyAtBothEnds) {
    EXPECT_EQ(trim_blanks("  a b  "), "a b");
    EXPECT_EQ(trim_blanks("\t a \t"), "\t a \t");
    EXPECT_EQ(trim_blanks(" a \t "), "a \t");
    EXPECT_EQ(trim_blanks("   "), "");
    EXPECT_EQ(trim_blanks(""), "");
}

// The lines of `bytes` as the reader of the tables and the reader of the batch input give them.
std::vector<std::string> lines_in_memory(const std::string& bytes) {
    // The name given here appears only in fault messages.
    LineReader r("t.tab", bytes);
    std::vector<std::string> got;
    while (!r.at_end()) got.push_back(r.read_line());
    return got;
}
std::vector<std::string> lines_from_file(const std::string& bytes) {
    // The same bytes go through the reader of a file descriptor, which reads in blocks. AT_FDCWD
    // resolves a relative path from the current folder, and the last argument names the file in
    // messages.
    test::TempFolder dir;
    test::write_file(dir / "bbch.in", bytes);
    StreamLineReader r("bbch.in", open_input(AT_FDCWD, dir / "bbch.in", "bbch.in"));
    std::vector<std::string> got;
    while (!r.at_end()) got.emplace_back(r.read_line());
    return got;
}

// A CR counts as a line end only right before an LF, so in "a\r\r\nb\r" the first CR stays in
// "a\r". A line end at the very end opens no empty last line.
TEST(LineReader, CrLfOrALoneLfEndsALineAndALoneCrStaysInIt) {
    const std::string block(64 * 1024, 'x');  // the batch input is read in blocks of this size
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"the line ends", "a\r\nb\rc\nd\r\n\r\nlast\r", {"a", "b\rc", "d", "", "last\r"}},
        {"a LF alone, an empty line, no end at the end", "a\nb\n\nc", {"a", "b", "", "c"}},
        {"a CR before CR LF stays", "a\r\r\nb\r", {"a\r", "b\r"}},
        {"a line end at the very end opens no line", "head\r\n", {"head"}},
        {"nothing", "", {}},
        {"a CR LF split between two blocks",
         block.substr(1) + "\r\nnext\n",
         {block.substr(1), "next"}},
        {"lines longer than a block",
         block + block + "\n" + block + "\r\nend",
         {block + block, block, "end"}},
    };
    // Both readers must split the same bytes alike. That includes a CR LF across a block border,
    // where the CR is the last byte of one block and the LF the first of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lines_in_memory(c.bytes), c.lines);
        EXPECT_EQ(lines_from_file(c.bytes), c.lines);
        // Counted without reading them, before each line and at the end, the lines left.
        LineReader counted("t.tab", c.bytes);
        std::vector<std::size_t> left, want;
        // lines_left counts the lines still ahead without reading them. For "head\r\n" it is 1
        // before the first skip and 0 after it, and for "" it is 0 alone.
        for (std::size_t read = 0; read <= c.lines.size(); ++read) {
            // With read at 0, the count is taken before anything is skipped.
            if (read > 0) counted.skip_line();
            left.push_back(counted.lines_left());
            want.push_back(c.lines.size() - read);
        }
        EXPECT_EQ(left, want);
    }
    LineReader r("t.tab", "a\nb\r\n");
    r.skip_line();
    r.skip_line();
    EXPECT_EQ(r.line_number(), 2);
    EXPECT_EQ(fault_message([&] { r.read_line(); }),
              "t.tab, line 3: the file ends before this line");
    // The block reader gives the same message for a read past its last line.
    test::TempFolder dir;
    test::write_file(dir / "bbch.in", "header\n");
    StreamLineReader s("bbch.in", open_input(AT_FDCWD, dir / "bbch.in", "bbch.in"));
    s.skip_line();
    EXPECT_EQ(fault_message([&] { s.read_line(); }),
              "bbch.in, line 2: the file ends before this line");
}

// What a reader of the batch input with the cap `max_line` gives for `bytes`: the lines up to
// the first line over the cap, and the text of that fault ("" when the file is read to its end).
struct CappedLines {
    std::vector<std::string> lines;
    std::string fault;
};
// Only an UnplacedFault is caught, because the cap fault has no file or line and its text is the
// cause alone. Any other fault ends the test.
CappedLines read_with_cap(const std::string& bytes, std::size_t max_line) {
    test::TempFolder dir;
    test::write_file(dir / "bbch.in", bytes);
    StreamLineReader r("bbch.in", open_input(AT_FDCWD, dir / "bbch.in", "bbch.in"), max_line);
    CappedLines got;
    try {
        while (!r.at_end()) got.lines.emplace_back(r.read_line());
    } catch (const UnplacedFault& e) {
        got.fault = e.what();
    }
    return got;
}

// Lines as a failure message shows them: each by its length and its start.
std::string short_lines(const std::vector<std::string>& lines) {
    // The lines here run to 131071 bytes, so each is shown by its length and its first 12 bytes,
    // quoted by found_text.
    std::string s = "{";
    for (const std::string& l : lines)
        s += " " + std::to_string(l.size()) + " bytes " + found_text(l.substr(0, 12));
    return s + " }";
}

// The cap counts the bytes of a line without its CR LF. A lone CR, also one at the very end of the
// file, is a byte of the line and can push it over the cap, so "1234567\r8" is 9 bytes.
TEST(StreamLineReader, ALineLongerThanTheCapIsAFaultWithTheCauseAlone) {
    const std::size_t block = 64 * 1024;  // the batch input is read in blocks of this size
    // A cap that ends one byte before the second block does: a line at the cap has its CR in
    // the second block and its LF in the third.
    const std::size_t wide = 2 * block - 1;
    const std::string w(wide, 'w');
    const std::string over_8 = "line longer than 8 bytes";
    const std::string over_wide = "line longer than 131071 bytes";
    struct Case {
        const char* what;
        std::size_t cap;
        std::string bytes;
        std::vector<std::string> lines;  // the lines read before the fault
        std::string fault;               // "" when the file is read to its end
    };
    // With cap 0, the empty lines from "\n" and "\r\n" pass, while "x" is one byte over.
    const Case cases[] = {
        {"at the cap", 8, "12345678\nnext", {"12345678", "next"}, ""},
        {"one byte over", 8, "123456789\nnext", {}, over_8},
        {"one byte over after a good line", 8, "good\n123456789\nnext\n", {"good"}, over_8},
        {"the last line at the cap, without line end",
         8,
         "good\n12345678",
         {"good", "12345678"},
         ""},
        {"the last line one byte over, without line end", 8, "good\n123456789", {"good"}, over_8},
        {"the CR of a CR LF is no part of the line",
         8,
         "12345678\r\n12345678\n",
         {"12345678", "12345678"},
         ""},
        {"one byte over before a CR LF", 8, "123456789\r\n", {}, over_8},
        {"a CR alone is part of the line", 8, "1234567\r8\n", {}, over_8},
        {"a CR at the very end is part of the line", 8, "good\r\n12345678\r", {"good"}, over_8},
        {"cap 0 lets empty lines through", 0, "\n\r\nx\n", {"", ""}, "line longer than 0 bytes"},
        {"at the cap, the CR LF split between two blocks", wide, w + "\r\nnext", {w, "next"}, ""},
        {"one byte over, its LF in the next block", wide, w + "w\nnext", {}, over_wide},
        {"one byte over after a good line, over three blocks",
         wide,
         "good\r\n" + w + "w\r\n",
         {"good"},
         over_wide},
        {"no line end in many blocks",
         wide,
         "good\n" + std::string(8 * block, '\0'),
         {"good"},
         over_wide},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CappedLines got = read_with_cap(c.bytes, c.cap);
        // EXPECT_TRUE with short_lines is used rather than EXPECT_EQ, so that a mismatch does not
        // print the whole 131071-byte lines.
        EXPECT_TRUE(got.lines == c.lines)
            << "got " << short_lines(got.lines) << ", want " << short_lines(c.lines);
        EXPECT_EQ(got.fault, c.fault);
    }
}

TEST(StreamLineReader, StopsReadingALineOnceItIsLongerThanTheCap) {
    // A short line, then 64 MiB of zero bytes without a line end: the reader reads no further
    // into the long line than the cap, a CR and one block.
    const std::size_t block = 64 * 1024, cap = 100000;
    test::TempFolder dir;
    test::write_file(dir / "bbch.in", "good\n");
    // resize_file pads the file with zero bytes up to 64 MiB, so after "good\n" comes one line far
    // longer than the cap.
    std::filesystem::resize_file(dir / "bbch.in", 64 << 20);
    FileDescriptor file = open_input(AT_FDCWD, dir / "bbch.in", "bbch.in");
    // The duplicate shares its file offset with the descriptor handed to the reader, so lseek on
    // it shows how far the reader has read.
    const FileDescriptor same_offset(::dup(file.get()));
    StreamLineReader r("bbch.in", std::move(file), cap);
    EXPECT_EQ(r.read_line(), "good");
    EXPECT_EQ(fault_message([&] { r.read_line(); }), "line longer than 100000 bytes");
    const off_t read_to = ::lseek(same_offset.get(), 0, SEEK_CUR);
    // More than 5 + cap bytes must have been read to see the line go over the cap. At most one
    // more CR and one block may follow, far short of the 64 MiB.
    EXPECT_GT(read_to, static_cast<off_t>(5 + cap));
    EXPECT_LE(read_to, static_cast<off_t>(5 + cap + 1 + block));
}

TEST(LineReader, WhereAskedALoneCrEndsALineToo) {
    // With CrLfOrCr, a CR alone or a CR LF ends a line, while an LF alone stays inside it, as in
    // "c\nd". The final CR ends "last" without opening another line.
    LineReader r("Version.htm", "a\r\nb\rc\nd\r\n\r\nlast\r", LineEnds::CrLfOrCr);
    std::vector<std::string> got;
    while (!r.at_end()) got.push_back(r.read_line());
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c\nd", "", "last"}));
}

TEST(FieldReader, TakesTheTrimmedTextBeforeTheFirstTabAndCountsTheAdvances) {
    // The reader takes one line from the LineReader when it is made, and its field count starts at
    // 0. Fields are trimmed of spaces only, so the field between two TABs gives "".
    LineReader where("BBCH_GW_Hamburg.tab", "  Wheat \t\t x y \tlast");
    FieldReader f(where, 255);
    EXPECT_EQ(f.field(), 0);
    EXPECT_EQ(f.take(), "Wheat");
    EXPECT_EQ(f.take(), "Wheat");  // taking does not move on
    f.advance();
    EXPECT_EQ(f.field(), 1);
    EXPECT_EQ(f.take(), "");
    f.advance();
    EXPECT_EQ(f.take(), "x y");
    f.advance();
    EXPECT_EQ(f.rest(), "last");
    EXPECT_FALSE(f.rest_has_tab());
    // Advancing over a rest without a TAB leaves it unchanged but still counts.
    f.advance();
    EXPECT_EQ(f.rest(), "last");
    EXPECT_EQ(f.field(), 4);
    // take needs a TAB behind the field. Its fault names the file, the line, the counted field and
    // the text it found.
    EXPECT_EQ(fault_message([&] { (void)f.take(); }),
              "BBCH_GW_Hamburg.tab, line 1, field 4: no TAB closes the field; found \"last\"");
}

TEST(FieldReader, EveryAdvanceCutsTheRestToTheCap) {
    // Cap 6: behind the first TAB only "bc\tdef" is kept; the TAB behind "defgh" is lost.
    const std::string long_field(300, 'x');
    LineReader where("t.tab", "a\tbc\tdefgh\tz\r\n" + long_field + "\t" + long_field + "\t");
    FieldReader f(where, 6);
    // The rest "bc\tdefgh\tz" behind the first TAB is cut to its first 6 bytes.
    f.advance();
    EXPECT_EQ(f.rest(), "bc\tdef");
    EXPECT_EQ(f.take(), "bc");
    f.advance();
    EXPECT_EQ(f.rest(), "def");
    // The TAB that closed "defgh" fell beyond the cap, so "def" has no TAB behind it.
    EXPECT_THROW((void)f.take(), Fault);

    // The whole line is kept until the first advance, however long.
    FieldReader g(where, 255);
    EXPECT_EQ(g.take(), long_field);
    g.advance();
    // After one advance, the rest (a 300-byte field and its TAB) is cut to 255 bytes.
    EXPECT_EQ(g.rest(), std::string(255, 'x'));
}

TEST(FieldReader, FaultMessagesShowWhatWasFound) {
    LineReader where("t.tab",
                     "l1\r\na\x01"
                     "b\r\n");
    where.skip_line();
    FieldReader f(where, 255);
    EXPECT_EQ(fault_message([&] { f.fault("odd"); }), "t.tab, line 2, field 0: odd");
    // A control byte shows as a \x escape in the text found.
    EXPECT_EQ(fault_message([&] { (void)f.take(); }),
              "t.tab, line 2, field 0: no TAB closes the field; found \"a\\x01b\"");
    EXPECT_EQ(found_text("a\tb"), "\"a\\tb\"");
    // found_text escapes a TAB and cuts a long text to 60 characters followed by "...".
    EXPECT_EQ(found_text(std::string(70, 'z')), "\"" + std::string(60, 'z') + "...\"");
}

TEST(FieldReader, PlacedPutsTheFileLineAndFieldInFrontOfAnUnplacedFault) {
    LineReader where("crop_GW_Interception.Tab", "1\r\na\tb\tc\t\r\n");
    where.skip_line();
    FieldReader f(where, 500);
    f.advance();
    f.advance();
    // placed runs the callable and turns an UnplacedFault it throws into a Fault with the reader's
    // file, line and field. Here that is field 2, after two advances.
    try {
        placed(f, [] { to_uint8(300); });
        FAIL() << "no fault";
    } catch (const UnplacedFault&) {
        FAIL() << "the fault is still unplaced";
    } catch (const Fault& e) {
        EXPECT_STREQ(e.what(),
                     "crop_GW_Interception.Tab, line 2, field 2: 300 is outside the range 0..255");
    }
    // Without a fault, the callable runs exactly once and nothing is thrown.
    int runs = 0;
    placed(f, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

// Each component of the asked path is matched to an entry of its folder without regard to case,
// and the result is the path as spelled on disk. A missing component or folder gives nothing.
TEST(FileNames, AreMatchedWithoutRegardToLetterCaseComponentByComponent) {
    TempFolder dir;
    write_file(dir / "Crop_GW_interception.tab", "x");
    write_file(dir / "Climate Files/c_07.CLI", "y");
    EXPECT_EQ(find_file_nocase(dir.path(), "crop_GW_Interception.Tab"),
              dir / "Crop_GW_interception.tab");
    EXPECT_EQ(find_file_nocase(dir.path(), "climate files/C_07.cli"),
              dir / "Climate Files/c_07.CLI");
    EXPECT_FALSE(find_file_nocase(dir.path(), "climate files/C_08.cli"));
    EXPECT_FALSE(find_file_nocase(dir.path(), "weather/C_07.cli"));
    EXPECT_FALSE(find_file_nocase(dir.path() + "/absent", "crop_GW_Interception.Tab"));
}

// Where the folder holds both spellings, an entry that matches exactly is taken over one that
// differs in case.
TEST(FileNames, AnExactMatchWinsOverOneInAnotherCase) {
    TempFolder dir;
    write_file(dir / "picture_GW.tab", "exact");
    write_file(dir / "PICTURE_GW.TAB", "other");
    EXPECT_EQ(find_file_nocase(dir.path(), "picture_GW.tab"), dir / "picture_GW.tab");
    EXPECT_EQ(find_file_nocase(dir.path(), "PICTURE_GW.TAB"), dir / "PICTURE_GW.TAB");
}

// The fault names the path as it was asked for. Once a file matches in another case, its spelling
// on disk is returned.
TEST(FileNames, AMissingFileIsAFaultNamingThePath) {
    TempFolder dir;
    EXPECT_EQ(fault_message([&] { require_file(dir.path(), "picture_SW.tab"); }),
              dir / "picture_SW.tab" + ": file not found");
    write_file(dir / "Picture_SW.tab", "x");
    EXPECT_EQ(require_file(dir.path(), "picture_SW.tab"), dir / "Picture_SW.tab");
}

TEST(FileNames, OpenLinesNamesTheFileBelowTheFolderAsFound) {
    TempFolder dir;
    write_file(dir / "Climate Files/c_07.CLI", "head\r\n1\r\n");
    LineReader lines = open_lines(dir.path(), "climate files/C_07.cli");
    // name() gives the path below the folder in its spelling on disk, not as asked.
    EXPECT_EQ(lines.name(), "Climate Files/c_07.CLI");
    EXPECT_EQ(lines.read_line(), "head");
    EXPECT_EQ(lines.read_line(), "1");
    EXPECT_TRUE(lines.at_end());
    EXPECT_EQ(fault_message([&] { open_lines(dir.path(), "BBCH_GW_Nowhere.tab"); }),
              dir / "BBCH_GW_Nowhere.tab" + ": file not found");
}

// Prefix and suffix must stand at the very ends, in any case, so "xBBCH_GW_Sevilla.tab" and
// "BBCH_GW_Thiva.tab.bak" are left out. "BBCH_GW_.tab", with nothing between, is kept, as are
// files of another case. Folders are skipped.
TEST(FileNames, ListingTakesPlainFilesByPrefixAndSuffixInNameOrder) {
    TempFolder dir;
    for (const char* n :
         {"BBCH_GW_Porto.tab", "bbch_gw_Hamburg.TAB", "BBCH_GW_chateaudun.tab", "BBCH_SW_D1.tab",
          "BBCH_GW_Thiva.tab.bak", "xBBCH_GW_Sevilla.tab", "BBCH_GW_.tab"})
        write_file(dir / n, "x");
    write_file(dir / "BBCH_GW_Folder.tab/inner", "x");  // a folder is no table
    FileListings listings;
    // The order ignores letter case, so "chateaudun" comes before "Hamburg" although "H" sorts
    // before "c" by byte.
    const std::vector<std::string> expected = {"BBCH_GW_.tab", "BBCH_GW_chateaudun.tab",
                                               "bbch_gw_Hamburg.TAB", "BBCH_GW_Porto.tab"};
    EXPECT_EQ(listings.files_nocase(dir.path(), "BBCH_GW_", ".tab"), expected);
    // A missing folder gives an empty list, not a fault.
    EXPECT_TRUE(listings.files_nocase(dir.path() + "/absent", "BBCH_GW_", ".tab").empty());
    // Listed again, the folder gives the same; a file added meanwhile is listed.
    EXPECT_EQ(listings.files_nocase(dir.path(), "BBCH_GW_", ".tab"), expected);
    // A file written after an earlier listing shows up in the next one.
    write_file(dir / "BBCH_GW_Okehampton.tab", "x");
    EXPECT_EQ(
        listings.files_nocase(dir.path(), "BBCH_GW_", ".tab"),
        (std::vector<std::string>{"BBCH_GW_.tab", "BBCH_GW_chateaudun.tab", "bbch_gw_Hamburg.TAB",
                                  "BBCH_GW_Okehampton.tab", "BBCH_GW_Porto.tab"}));
}

TEST(BoundedTable, IndicesAreCheckedAgainstInclusiveBounds) {
    // Table<int, 2, 3> takes indices 0..1 and 0..2, and its elements start out as 0.
    Table<int, 2, 3> t("T");
    t(0, 1) = 5;
    t(1, 0) = 7;
    t(1, 2) = 9;
    EXPECT_EQ(t(0, 1), 5);
    EXPECT_EQ(t(1, 0), 7);
    EXPECT_EQ(t(1, 2), 9);
    EXPECT_EQ(t(0, 0), 0);
    // The message shows every index of the call, then the index found out of range with its
    // bounds. For t(-1, 5) that index is -1.
    EXPECT_EQ(fault_message([&] { t(2, 0); }), "T(2, 0): index 2 is outside 0..1");
    EXPECT_EQ(fault_message([&] { t(0, 3); }), "T(0, 3): index 3 is outside 0..2");
    EXPECT_EQ(fault_message([&] { t(-1, 5); }), "T(-1, 5): index -1 is outside 0..1");
    // Index faults are unplaced, like those of the number conversions.
    EXPECT_THROW(t(0, -1), UnplacedFault);
    // fill sets every element, whatever was written before.
    t.fill(-1);
    EXPECT_EQ(t(1, 2), -1);
    EXPECT_EQ(t(0, 0), -1);

    // A row of the last index is the elements side by side, also where rows lie in many blocks.
    Table<double, 700, 11> rows("R");
    // Only every third row is written through row(), and the check below finds the other rows
    // still 0. So a row covers exactly its own 11 elements.
    for (int i = 0; i < 700; i += 3) {
        std::span<double> r = rows.row(i);
        ASSERT_EQ(r.size(), 11u);
        for (int k = 0; k < 11; ++k) r[static_cast<std::size_t>(k)] = i * 100 + k;
    }
    for (int i = 0; i < 700; ++i)
        for (int k = 0; k < 11; ++k) ASSERT_EQ(rows(i, k), i % 3 == 0 ? i * 100 + k : 0) << i;
    EXPECT_EQ(rows.row(5)[10], 0);
    // row checks the leading index, and its message shows the other index as 0.
    EXPECT_EQ(fault_message([&] { rows.row(700); }), "R(700, 0): index 700 is outside 0..699");

    // With one index and std::string elements, names that were never set are empty.
    const Table<std::string, 11> names("Stadium_Name");
    EXPECT_EQ(names(10), "");
    EXPECT_EQ(fault_message([&] { (void)names(11); }),
              "Stadium_Name(11): index 11 is outside 0..10");
}

}  // namespace
}  // namespace tillora
