// What the runs use that needs no window: the rate text, the request fields and the progress
// echo.
#include <gtest/gtest.h>

#include <string>

#include "platform/fault.h"
#include "runs/batch_request.h"
#include "runs/progress_echo.h"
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
        {"1\t1.5\t2.5\t35.5\t0", 0, 0, 2, 35.5, 0},   // halves go to the even neighbour
        {"1\t3.5\t1.4\t-3\tabc", 0, 2, 0, -3, 0},     // no number reads 0
        {"1\t1\t1\t1 2\t1.5\t7", 0, 0, 0, 12, 1.57},  // blanks and TABs are passed over
        {" 1 \t 2\t1\t35\t1.5\t7\t8", 0, 1, 0, 35, 1.578},
        {"1.6\t1\t1\t0\t", 1, 0, 0, 0, 0},  // 1.6 - 1 rounds to 1: surface water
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
    for (const char* bad :
         {"", "1\t2\t1\t35", "3\t1\t1\t1\t1", "0\t1\t1\t1\t1", "-1\t1\t1\t1\t1",
          "1\t40000\t1\t1\t1", "1\t1\t-32768\t1\t1", "1\t1\t1\t1e400\t1", "1\t1\t1\t1\t-1e400"})
        EXPECT_THROW(read_batch_request(bad), Fault) << bad;
    // The extremes of the signed 16-bit range still fit.
    EXPECT_EQ(read_batch_request("1\t32768\t-32767\t0\t0").location, 32767);
    EXPECT_EQ(read_batch_request("1\t32768\t-32767\t0\t0").crop, -32768);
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
