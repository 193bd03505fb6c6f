#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "estimation/bbch_distance.h"
#include "estimation/date_rule.h"
#include "platform/fault.h"
#include "tables/text_reading.h"

namespace tillora {
namespace {

// A crop at a location: its eleven stage dates, its hibernation flag and its possible codes.
struct Crop {
    std::vector<std::string> dates;  // stage columns 0..10
    std::uint8_t flag = 0;
    PossibleCode possible = [](int code) { return code >= 0 && code <= 99; };
    // The possible-stage table's row of the crop, as the input reads it.
    mutable std::array<std::int16_t, kCodesInTable> possible_codes{};
};

// The principal-stage ranges with which the lists are built: 0..8, 9..10, the decades, 90..91.
bool principal_stage(const Crop& crop, int column) {
    int from = 0, to = 8;
    if (column == 1) from = 9, to = 10;
    if (column >= 2 && column <= 9) from = 10 * (column - 1), to = from + 9;
    if (column == 10) from = 90, to = 91;
    for (int code = from; code <= to; ++code)
        if (crop.possible(code)) return true;
    return false;
}

// The input as the code handler gathers it: the listed stages that have a date, the opening
// codes of the table's second line, the dates (read in `crop`), the flag and the crop's
// possible codes.
DateRuleInput input_for(const Crop& crop, int code) {
    DateRuleInput in;
    in.code = code;
    char text[8];
    std::snprintf(text, sizeof text, "%02d", code);
    in.code_text = text;
    const std::int16_t opening[11] = {0, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    for (int col = 0; col <= 10; ++col) {
        in.Stadium_Kode[col] = opening[col];
        in.stage_dates[col] = crop.dates.at(static_cast<std::size_t>(col));
        if (principal_stage(crop, col) && !trim_blanks(in.stage_dates[col]).empty())
            in.dated_columns[static_cast<std::size_t>(in.dated_count++)] =
                static_cast<std::int16_t>(col);
    }
    in.Kultur_Merker = crop.flag;
    for (int k = 0; k < kCodesInTable; ++k)
        crop.possible_codes[static_cast<std::size_t>(k)] = crop.possible(k) ? 1 : 0;
    in.possible.of_code = crop.possible_codes;
    return in;
}

// How the window shows a date: blue for a date of the tables, magenta for an estimated one.
constexpr bool kBlue = true, kMagenta = false;

// The dated stage columns of an input.
std::vector<int> dated(const DateRuleInput& in) {
    return std::vector<int>(in.dated_columns.begin(), in.dated_columns.begin() + in.dated_count);
}

struct Row {
    int code;
    int T;
    bool colour;
    const char* date;
    const char* julian;
    const char* emergence;
    const char* harvest;
};

void expect_rows(const Crop& crop, const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        SCOPED_TRACE("code " + std::to_string(r.code));
        std::optional<DateRuleResult> out = estimate_date(input_for(crop, r.code));
        ASSERT_TRUE(out.has_value());
        EXPECT_EQ(out->T, r.T);
        EXPECT_EQ(out->table_date, r.colour)
            << (r.colour == kBlue ? "expected blue" : "expected magenta");
        EXPECT_EQ(out->L_abs_Datum, r.date);
        EXPECT_EQ(out->L_Julian, r.julian);
        EXPECT_EQ(out->L_rel_Datum_emergence, r.emergence);
        EXPECT_EQ(out->L_rel_Datum_harvest, r.harvest);
    }
}

int T_of(const Crop& crop, int code) {
    std::optional<DateRuleResult> out = estimate_date(input_for(crop, code));
    if (!out) ADD_FAILURE() << "no estimate for code " << code;
    return out ? out->T : -99999;
}

// Every code possible; dated columns 0, 1, 2, 3, 4, 6 and 10 (days 74 .. 222).
Crop crop_a() {
    Crop c;
    c.dates = {"15.03.01", "01.04.01", "10.04.01", "01.05.01", "21.05.01", "",
               "20.06.01", "",         "",         "",         "10.08.01"};
    return c;
}

TEST(DateRule, CropAEveryCodePossible) {
    EXPECT_EQ(dated(input_for(crop_a(), 0)), (std::vector<int>{0, 1, 2, 3, 4, 6, 10}));
    expect_rows(
        crop_a(),
        {
            {0, 74, kBlue, "15.03.2001", "74", "-17", "-148"},
            {5, 83, kMagenta, "24.03.2001", "83", "-8", "-139"},
            {9, 91, kBlue, "01.04.2001", "91", "0", "-131"},
            {15, 111, kMagenta, "21.04.2001", "111", "20", "-111"},  // 110.5 rounds up
            {30, 141, kBlue, "21.05.2001", "141", "50", "-81"},
            {35, 149, kMagenta, "29.05.2001", "149", "58", "-73"},  // 148.5 rounds up
            {45, 164, kMagenta, "13.06.2001", "164", "73", "-58"},  // an undated stage's code
            {70, 197, kMagenta, "16.07.2001", "197", "106", "-25"},
            {89, 221, kMagenta, "09.08.2001", "221", "130", "-1"},
            {90, 222, kBlue, "10.08.2001", "222", "131", "0"},  // blue by its text
            {91, 223, kMagenta, "11.08.2001", "223", "132", "-364"},
            {95, 227, kMagenta, "15.08.2001", "227", "136", "-360"},
        });
}

TEST(DateRule, TheWidthOfTheLastBlockTestedIsHandedBack) {
    const Crop a = crop_a();  // the input reads its dates where they stand
    DateRuleInput in = input_for(a, 5);
    in.Stadium_Spanne = 3;
    // The pair 0-9 lies less than ten codes apart: no block is tested.
    EXPECT_EQ(estimate_date(in)->Stadium_Spanne, 3);
    in = input_for(a, 35);
    in.Stadium_Spanne = 3;
    // The pair 30-50 tests the block 30..39.
    EXPECT_EQ(estimate_date(in)->Stadium_Spanne, 10);
}

TEST(DateRule, CropAWithoutPossibleCodesInTheForties) {
    Crop c = crop_a();
    c.possible = [](int code) { return code >= 0 && code <= 99 && (code < 40 || code > 49); };
    // The pair 30-50 is only 10 apart: 141 + 30 x 5 / 10.
    expect_rows(c, {{35, 156, kMagenta, "05.06.2001", "156", "65", "-66"}});
}

TEST(DateRule, CropAWithoutTheDateOfCode10) {
    Crop c = crop_a();
    c.dates[2] = "";
    // The pair 9-20 is 2 apart; codes 10, 11, 15, 18, 19 lie 1, 2, 6, 9, 1 from code 9.
    const int expected[][2] = {{10, 106}, {11, 121}, {15, 181}, {18, 226}, {19, 106}};
    for (const auto& e : expected) EXPECT_EQ(T_of(c, e[0]), e[1]) << "code " << e[0];
}

TEST(DateRule, CropAWithoutTheFirstStageDateExtrapolatesBackwards) {
    Crop c = crop_a();
    c.dates[0] = "";
    // The pair 9-10: 91 + 9 x (-9) / 1.
    expect_rows(c, {{0, 10, kMagenta, "10.01.2001", "10", "-81", "-212"}});
}

TEST(DateRule, CropAWithoutTheHarvestDate) {
    Crop c = crop_a();
    c.dates[10] = "";
    expect_rows(
        c, {
               {35, 149, kMagenta, "29.05.2001", "149", "58", "-216"},  // 149 - 0 - 365
               // Code 90 is interpolated like the codes below it, and blue although no stage has
               // its day.
               {90, 231, kBlue, "19.08.2001", "231", "140", "-134"},
               {95, 176, kMagenta, "25.06.2001", "176", "85", "-189"},  // five days after code 50
           });
}

TEST(DateRule, CropBHibernation) {
    Crop b;
    b.flag = 1;
    b.dates = {"01.10.01", "15.10.01", "25.10.01", "01.11.01", "01.04.02", "01.05.02",
               "25.05.02", "",         "",         "",         "25.07.02"};
    expect_rows(b, {
                       {20, 305, kBlue, "01.11.2001", "305", "17", "-266"},
                       {21, 320, kMagenta, "23.03.2002", "447", "159", "-124"},
                       {25, 381, kMagenta, "27.03.2002", "451", "163", "-120"},
                       {29, 441, kMagenta, "31.03.2002", "455", "167", "-116"},
                       {30, 456, kBlue, "01.04.2002", "91", "168", "-115"},
                   });
    b.flag = 0;
    expect_rows(b, {{25, 381, kMagenta, "16.01.2002", "16", "93", "-190"}});
}

TEST(DateRule, YearEndsAndHarvestWraps) {
    Crop c;
    c.dates = {"31.12.01", "10.01.02", "", "", "", "", "", "", "", "", "31.12.02"};
    expect_rows(c, {
                       {0, 365, kBlue, "31.12.2001", "0", "-10",
                        "-365"},  // day 0 of the year, harvest on 730
                       {90, 730, kBlue, "31.12.2002", "0", "355", "-365"},
                   });
    Crop d;
    d.dates = {"01.04.01", "10.04.01", "", "", "", "", "", "", "", "", "10.04.02"};
    // Harvest exactly one year after the date: -365 wraps to 0.
    expect_rows(d, {{9, 100, kBlue, "10.04.2001", "100", "0", "0"}});
}

TEST(DateRule, BelowDayOneAHalfRoundsUpAndTheRestRoundsDown) {
    Crop c;
    c.dates = {"", "01.01.01", "", "02.01.01", "", "", "", "", "", "", ""};
    // The pair 9-20 is 2 apart: code 0 gives 1 - 4.5 = -3.5 -> -3, code 5 gives 1 - 2 = -1 -> -1.
    expect_rows(c, {
                       {0, -3, kMagenta, "-03.01.2001", "-3", "-4", "-3"},
                       {5, -1, kMagenta, "-01.01.2001", "-1", "-2", "-1"},
                   });
}

TEST(DateRule, TheProductIsFormedBeyondSixteenBits) {
    Crop c;
    c.dates = {"01.01.01", "", "", "", "", "", "", "", "", "", "31.12.02"};
    // 1 + 729 x 87 / 88: the product 63423 does not fit 16 bits.
    expect_rows(c, {{89, 722, kMagenta, "23.12.2002", "357", "722", "-8"}});
}

TEST(DateRule, ZeroDistanceBetweenThePairGivesTheUpperDay) {
    Crop c;
    // Below code 10 only 8 and 9 are possible: the block 0..7 counts nothing.
    c.possible = [](int code) { return code >= 8 && code <= 19; };
    c.dates = {"01.04.01", "", "11.04.01", "", "", "", "", "", "", "", ""};
    ASSERT_EQ(dated(input_for(c, 8)), (std::vector<int>{0, 2}));
    expect_rows(c, {{8, 101, kMagenta, "11.04.2001", "101", "101", "-264"}});
}

TEST(DateRule, FewerThanTwoDatedStagesGiveNoEstimate) {
    Crop none;
    none.dates = std::vector<std::string>(11, "");
    EXPECT_FALSE(estimate_date(input_for(none, 35)).has_value());
    Crop one = none;
    one.dates[4] = "21.05.01";
    EXPECT_FALSE(estimate_date(input_for(one, 35)).has_value());
    EXPECT_FALSE(estimate_date(input_for(one, 95)).has_value());
}

TEST(DateRule, ADayNumberOutsideSixteenBitsIsAFault) {
    // The eleven stage dates, empty but for the columns given.
    auto dates = [](std::initializer_list<std::pair<int, const char*>> given) {
        std::vector<std::string> d(11);
        for (const auto& [column, text] : given) d[static_cast<std::size_t>(column)] = text;
        return d;
    };
    struct Row {
        std::vector<std::string> dates;
        int code;
        std::string outcome;  // "T = <day>", or the fault's message
    };
    const Row rows[] = {
        // "32000" reads as day 31635: code 89 from the pair 0-9, 1 + 31634 x 87 / 9, leaves the
        // range; 31635 + 5 still fits.
        {dates({{0, "01.01.01"}, {1, "32000"}}), 89,
         "BBCH code 89: day number 305796 is outside the range -32768..32767"},
        {dates({{0, "01.01.01"}, {1, "32000"}}), 95, "T = 31640"},
        // "32401 02" reads as 32401 + 365 = 32766, and past code 90 each code is a day more:
        // the last day that fits, and the next.
        {dates({{0, "01.01.01"}, {10, "32401 02"}}), 91, "T = 32767"},
        {dates({{0, "01.01.01"}, {10, "32401 02"}}), 92,
         "BBCH code 92: day number 32768 is outside the range -32768..32767"},
        // Code 0 lies nine codes below the pair 9-10: J9 - 9 x (J10 - J9).
        {dates({{1, "-5768"}, {2, "-2768"}}), 0, "T = -32768"},
        {dates({{1, "-5769"}, {2, "-2769"}}), 0,
         "BBCH code 00: day number -32769 is outside the range -32768..32767"},
    };
    for (const Row& r : rows) {
        Crop c;
        c.dates = r.dates;
        SCOPED_TRACE("code " + std::to_string(r.code));
        std::string outcome;
        try {
            std::optional<DateRuleResult> out = estimate_date(input_for(c, r.code));
            outcome = out ? "T = " + std::to_string(out->T) : "no estimate";
        } catch (const Fault& e) {
            outcome = e.what();
        }
        EXPECT_EQ(outcome, r.outcome);
    }
}

TEST(DateRule, ADatedStageOutsideTheColumnsIsAFaultWhenItIsReached) {
    Crop c;
    c.dates = {"01.01.01", "", "", "", "01.05.01", "", "", "", "", "", "01.08.01"};
    DateRuleInput in = input_for(c, 35);
    in.dated_columns[static_cast<std::size_t>(in.dated_count++)] =
        11;  // after the harvest column: reached by every code
    try {
        estimate_date(in);
        FAIL() << "no fault";
    } catch (const Fault& e) {
        EXPECT_STREQ(e.what(), "stage column 11 is outside 0..10");
    }
    in.dated_columns = {-1, 0, 10};  // before the first: reached only by a code below 0
    in.dated_count = 3;
    in.code = in.Stadium_Kode[10] + 1;
    in.code_text = "91";
    EXPECT_NO_THROW(estimate_date(in));
    in.code = -1;
    in.code_text = "-1";
    EXPECT_THROW(estimate_date(in), Fault);
}

}  // namespace
}  // namespace tillora
