// What the runs use that needs no window: the rate text, the request fields, the output
// files and the progress echo.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <string>

#include "runs/batch_request.h"
#include "runs/output_file.h"
#include "runs/progress_echo.h"
#include "tables/fault.h"
#include "test_support.h"

namespace tillora {
namespace {

TEST(RateText, PlainDecimalWithAtMostFifteenDigits) {
    struct Case {
        double v;
        const char* text;
    };
    const Case cases[] = {
        {1.5, "1.5"},
        {0.25, "0.25"},
        {200, "200"},
        {0, "0"},
        {-0.0, "0"},
        {-2.5, "-2.5"},
        {-0.5, "-0.5"},
        {1.57, "1.57"},
        {0.1 + 0.2, "0.3"},  // 0.30000000000000004 rounds to fifteen digits
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        // Where the window's text would take the exponent form, the rate text does not.
        {1e-05, "0.00001"},
        {-1.5e-7, "-0.00000015"},
        {1e20, "100000000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        {999999999999999.9, "1000000000000000"},
        {0.000999999999999999999, "0.001"},
    };
    for (const Case& c : cases) EXPECT_EQ(decimal_number_text(c.v), c.text) << c.text;
}

TEST(BatchRequestFields, FieldsIndexesAndTheRestOfTheLine) {
    struct Case {
        const char* line;
        int c, location, crop;
        double R, rate;
    };
    const Case cases[] = {
        {"1\t2\t8\t35\t200", 0, 1, 7, 35, 200},
        {"2\t1\t1\t05\t1.5", 1, 0, 0, 5, 1.5},
        {"1\t1.5\t2.5\t35.5\t0", 0, 0, 2, 35.5, 0},      // halves go to the even neighbour
        {"1\t3.5\t1.4\t-3\tabc", 0, 2, 0, -3, 0},        // no number reads 0
        {"1\t1\t1\t1 2\t1.5\t7", 0, 0, 0, 12, 1.57},    // blanks and TABs are passed over
        {" 1 \t 2\t1\t35\t1.5\t7\t8", 0, 1, 0, 35, 1.578},
        {"1.6\t1\t1\t0\t", 1, 0, 0, 0, 0},              // 1.6 - 1 rounds to 1: surface water
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        const BatchRequest r = read_batch_request(k.line);
        EXPECT_EQ(r.c, k.c);
        EXPECT_EQ(r.location, k.location);
        EXPECT_EQ(r.crop, k.crop);
        EXPECT_DOUBLE_EQ(r.R, k.R);
        EXPECT_DOUBLE_EQ(r.rate, k.rate);
    }
    for (const char* bad : {"", "1\t2\t1\t35", "3\t1\t1\t1\t1", "0\t1\t1\t1\t1", "-1\t1\t1\t1\t1",
                            "1\t40000\t1\t1\t1", "1\t1\t-32768\t1\t1", "1\t1\t1\t1e400\t1",
                            "1\t1\t1\t1\t-1e400"})
        EXPECT_THROW(read_batch_request(bad), Fault) << bad;
    // The extremes of the signed 16-bit range still fit.
    EXPECT_EQ(read_batch_request("1\t32768\t-32767\t0\t0").location, 32767);
    EXPECT_EQ(read_batch_request("1\t32768\t-32767\t0\t0").crop, -32768);
}

TEST(OutputFiles, CreatedAnewWrittenLineByLine) {
    test::TempFolder folder;
    const std::string path = run_file_path(folder.path(), "SWASH_BBCH.out");
    EXPECT_EQ(path, folder.path() + "/SWASH_BBCH.out");
    test::write_file(path, std::string(1000, 'x'));
    OutputFile out(path);
    EXPECT_EQ(test::read_file_bytes(path), "");
    out.write_line(version_line("3.08 (17 February 2026)"));
    // A flush puts every line written so far into the file.
    out.flush();
    EXPECT_EQ(test::read_file_bytes(path), "Tillora version:\t3.08 (17 February 2026)\r\n");
    out.write_line(join_columns({"a", "", "b\xE9", ""}));
    out.write_line("");
    out.close();
    EXPECT_EQ(test::read_file_bytes(path),
              "Tillora version:\t3.08 (17 February 2026)\r\na\t\tb\xE9\t\r\n\r\n");
    EXPECT_THROW(out.write_line("late"), Fault);
    EXPECT_THROW(out.flush(), Fault);
}

TEST(OutputFiles, AFileReplacedKeepsItsPermissionsOwnerLinksAndOtherNames) {
    namespace fs = std::filesystem;
    test::TempFolder folder;
    const std::string plain = folder / "plain.out", narrow = folder / "narrow.out",
                      target = folder / "target.out", link = folder / "link.out",
                      named = folder / "named.out", other_name = folder / "other name.out",
                      foreign = folder / "foreign.out";
    for (const std::string& p : {plain, narrow, target, named, foreign})
        test::write_file(p, std::string(5000, 'o'));
    fs::permissions(narrow, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(target, link);
    fs::create_hard_link(named, other_name);
    struct stat before;
    ASSERT_EQ(::stat(foreign.c_str(), &before), 0);
    const bool can_chown = ::chown(foreign.c_str(), before.st_uid + 4321, before.st_gid) == 0;

    for (const std::string& p : {plain, narrow, link, named, foreign}) {
        OutputFile out(p);
        out.write_line("new " + p);
        out.close();
    }
    EXPECT_EQ(test::read_file_bytes(plain), "new " + plain + "\r\n");
    EXPECT_EQ(test::read_file_bytes(narrow), "new " + narrow + "\r\n");
    EXPECT_EQ(fs::status(narrow).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(plain).permissions() & fs::perms::all,
              fs::status(target).permissions() & fs::perms::all);
    // A link is written through, not replaced by a file.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::read_file_bytes(target), "new " + link + "\r\n");
    // Every name of a file sees the new lines.
    EXPECT_EQ(fs::hard_link_count(named), 2u);
    EXPECT_EQ(test::read_file_bytes(other_name), "new " + named + "\r\n");
    // A file of another owner stays theirs.
    EXPECT_EQ(test::read_file_bytes(foreign), "new " + foreign + "\r\n");
    if (can_chown) {
        struct stat after;
        ASSERT_EQ(::stat(foreign.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, before.st_uid + 4321);
    }
}

TEST(OutputFiles, ColumnsOfEveryLengthAreWrittenAsJoined) {
    test::TempFolder folder;
    const std::string path = folder / "BBCH_Porto (O).out";
    std::string expected;
    {
        OutputFile out(path);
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
        out.close();
    }
    EXPECT_EQ(test::read_file_bytes(path), expected);
}

TEST(OutputFiles, ManyLinesGoOutInBlocksAndAFaultThatEndsTheRunKeepsThemAll) {
    test::TempFolder folder;
    const std::string path = folder / "BBCH_Hamburg (H).out";
    std::string expected;
    try {
        OutputFile out(path);
        for (int i = 0; i < 20000; ++i) {
            const std::string line = join_columns({"Hamburg", "Potatoes", std::to_string(i)});
            out.write_line(line);
            expected += line + "\r\n";
        }
        // Long before the end, whole blocks of complete lines are in the file.
        const std::string so_far = test::read_file_bytes(path);
        EXPECT_GT(so_far.size(), 0u);
        EXPECT_LT(so_far.size(), expected.size());
        EXPECT_EQ(so_far, expected.substr(0, so_far.size()));
        throw Fault("BBCH_GW_Jokioinen.tab, line 4, field 2: a fault later in the run");
    } catch (const Fault&) {
    }
    EXPECT_EQ(test::read_file_bytes(path), expected);
}

TEST(OutputFiles, FaultsNameThePathAndTheCause) {
    test::TempFolder folder;
    try {
        OutputFile out(folder / "missing/bbch.out");
        FAIL() << "created a file in a missing folder";
    } catch (const Fault& e) {
        EXPECT_EQ(std::string(e.what()), folder / "missing/bbch.out" +
                                             ": cannot create the file: No such file or directory");
    }
    const std::string kFull = "/dev/full: cannot write: No space left on device";
    {
        OutputFile full("/dev/full");
        full.write_line("Tillora version:");
        try {
            full.flush();
            FAIL() << "wrote to a full device";
        } catch (const Fault& e) {
            EXPECT_EQ(std::string(e.what()), kFull);
        }
    }
    {
        OutputFile full("/dev/full");
        full.write_line("Tillora version:");
        try {
            full.close();
            FAIL() << "closed a full device without a fault";
        } catch (const Fault& e) {
            EXPECT_EQ(std::string(e.what()), kFull);
        }
    }
    // A block that fills up is written at once, and its fault comes from that line's write.
    OutputFile full("/dev/full");
    EXPECT_THROW(
        {
            for (int i = 0; i < 100000; ++i) full.write_line(std::string(80, 'x'));
        },
        Fault);
}

TEST(ProgressEcho, EveryNewCaptionOnOneLine) {
    EXPECT_EQ(one_line_caption("Creating file for Hamburg!\r\n8"),
              "Creating file for Hamburg! \xE2\x80\x94 8");
    EXPECT_EQ(one_line_caption("a\rb\nc"), "a b c");

    Label label("Hinweis", "start");
    int view_updates = 0;
    label.on_changed = [&] { ++view_updates; };  // a view that watched before stays served
    std::string out;
    echo_captions(label, [&out](std::string_view text) { out += text; });
    label.set_visible(false);  // not a caption
    label.set_caption("Creating SWASH_BBCH.out!");
    label.set_fore_colour(kBlue);  // not a caption either
    label.set_caption("Creating SWASH_BBCH.out!\r\n10");
    label.set_caption("Creating SWASH_BBCH.out!\r\n10");  // the same caption again
    EXPECT_EQ(out, "Creating SWASH_BBCH.out!\nCreating SWASH_BBCH.out! \xE2\x80\x94 10\n");
    EXPECT_EQ(view_updates, 4);
}

}  // namespace
}  // namespace tillora
