/*
 * Tests the day arithmetic of the estimation: Julian reads a stage-date or display-date text as a
 * day number, Datum writes a day number as a stage-date text, and Millenium widens its year to
 * four digits. The round-trip test ties these together, and display_date must equal Millenium of
 * Datum. Makrostadium and Mikrostadium map stage opening codes to columns and back, and Minimum
 * and Maximum are checked on ties.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "estimation/day_arithmetic.h"
#include "platform/fault.h"

namespace tillora {
namespace {

// Year digit 02 adds 365 ("15.04.02" is 105 + 365 = 470), a four-digit year 2002 adds nothing, day
// or month 00 counts as zero, and an empty or unreadable text gives day 0.
TEST(Julian, StageDatesAndDisplayDates) {
    struct Row {
        const char* text;
        int day;
    };
    const Row rows[] = {
        {"15.04.01", 105},   {"15.04.02", 470}, {"01.01.01", 1},   {"31.12.01", 365},
        {"31.12.02", 730},   {"01.12.01", 335}, {"", 0},           {"15.04.2002", 105},
        {"31.12.2002", 365}, {"5.04.02", 460},  {"01.02.01", 32},  {"28.02.02", 424},
        {"00.01.01", 0},     {"10.00.01", 10},  {"15.10.01", 288}, {"abc", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("text: [") + r.text + "]");
        EXPECT_EQ(Julian(r.text), r.day);
    }
}

// The usual date forms are read by a short way; a blank in front of the year's digit, or in
// place of the day's leading zero, takes the general reading, which must give the same day.
TEST(Julian, UsualFormsAgreeWithTheGeneralReading) {
    // The display forms are built with a single day digit, so days above 9 stop after the
    // stage-date comparison.
    for (int day = 0; day <= 99; ++day)
        for (int month = 0; month <= 12; ++month)
            for (int year = 0; year <= 9; ++year) {
                char usual[16], general[16], shown[16], shown_general[16];
                std::snprintf(usual, sizeof usual, "%02d.%02d.0%d", day, month, year);
                std::snprintf(general, sizeof general, "%02d.%02d. %d", day, month, year);
                ASSERT_EQ(Julian(usual), Julian(general)) << usual;
                if (day > 9) continue;
                std::snprintf(shown, sizeof shown, "0%d.%02d.200%d", day, month, year);
                std::snprintf(shown_general, sizeof shown_general, " %d.%02d.200%d", day, month,
                              year);
                ASSERT_EQ(Julian(shown), Julian(shown_general)) << shown;
            }
}

// The fault must name both the text and the month read from it; month 12 still passes and 13
// throws.
TEST(Julian, MonthOutsideTheTableIsAFaultNamingTheText) {
    try {
        Julian("15.4.01");
        FAIL() << "no fault";
    } catch (const Fault& f) {
        const std::string m = f.what();
        EXPECT_NE(m.find("15.4.01"), std::string::npos) << m;
        EXPECT_NE(m.find("month 40"), std::string::npos) << m;
    }
    EXPECT_THROW(Julian("01.13.01"), Fault);
    EXPECT_NO_THROW(Julian("01.12.01"));
}

// A text of a bare day number above 365 and without year 02 is brought back by one year: 32767
// gives 32402.
TEST(Julian, ResultOutsideSixteenBitsIsAFault) {
    EXPECT_THROW(Julian("99999.02"), Fault);  // 99999 + 365
    EXPECT_THROW(Julian("-1e9"), Fault);
    EXPECT_EQ(Julian("32767"), 32767 - 365);  // above 365 without year 02: one year less
}

// Days outside 1..730 keep month 01 of year 01 or month 12 of year 02 with an out-of-range day:
// 731 gives "32.12.02", 1096 gives 731 less 730 plus 31 more, "397.12.02", and -3 gives
// "-03.01.01".
TEST(Datum, DayNumbersToStageDates) {
    struct Row {
        int w;
        const char* text;
    };
    const Row rows[] = {
        {1, "01.01.01"},    {31, "31.01.01"},  {32, "01.02.01"},  {59, "28.02.01"},
        {60, "01.03.01"},   {105, "15.04.01"}, {365, "31.12.01"}, {366, "01.01.02"},
        {470, "15.04.02"},  {730, "31.12.02"}, {0, "00.01.01"},   {-3, "-03.01.01"},
        {-40, "-40.01.01"}, {731, "32.12.02"}, {760, "61.12.02"}, {1096, "397.12.02"},
        {334, "30.11.01"},  {335, "01.12.01"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("w = " + std::to_string(r.w));
        EXPECT_EQ(Datum(r.w), r.text);
    }
}

// The display form reads as the day of its own year, so 470 comes back as 105.
TEST(Datum, JulianGivesTheDayNumberBack) {
    for (int w = 1; w <= 730; ++w) {
        SCOPED_TRACE("w = " + std::to_string(w));
        ASSERT_EQ(Julian(Datum(w)), w);
        // The display date reads its day of the year: characters 7 and 8 are then "20".
        ASSERT_EQ(Julian(Millenium(Datum(w))), w <= 365 ? w : w - 365);
    }
    // The display date is the stage-date text with the millennium, also far outside the cycle.
    for (int w = -800; w <= 1500; ++w) ASSERT_EQ(display_date(w), Millenium(Datum(w))) << w;
}

// The century goes in front of the year's two digits whatever the width of the day, and an empty
// text stays empty.
TEST(Millenium, PutsTheCenturyBeforeTheYear) {
    EXPECT_EQ(Millenium("15.04.02"), "15.04.2002");
    EXPECT_EQ(Millenium("00.01.01"), "00.01.2001");
    EXPECT_EQ(Millenium("397.12.02"), "397.12.2002");
    EXPECT_EQ(Millenium(""), "");
}

// A code that opens no column and a column outside 1..10 both give 0, which is also the true
// answer for column 0 and code 0.
TEST(StageColumns, MakrostadiumAndMikrostadium) {
    const int opening[11] = {0, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    for (int col = 0; col <= 10; ++col) {
        SCOPED_TRACE("column " + std::to_string(col));
        EXPECT_EQ(Makrostadium(opening[col]), col);
        EXPECT_EQ(Mikrostadium(col), opening[col]);
    }
    for (int code : {5, 8, 11, 95, 100, -1}) EXPECT_EQ(Makrostadium(code), 0) << code;
    for (int col : {0, -1, 11}) EXPECT_EQ(Mikrostadium(col), 0) << col;
}

TEST(Selectors, MinimumAndMaximum) {
    EXPECT_EQ(Minimum(5, 4), 4);
    EXPECT_EQ(Minimum(4, 5), 4);
    EXPECT_EQ(Maximum(-1, 0), 0);
    EXPECT_EQ(Maximum(7, 2), 7);
    // On a tie both give the first argument.
    struct Tagged {
        int v, tag;
        bool operator<(const Tagged& o) const { return v < o.v; }
        bool operator>(const Tagged& o) const { return v > o.v; }
    };
    EXPECT_EQ(Minimum(Tagged{3, 1}, Tagged{3, 2}).tag, 1);
    EXPECT_EQ(Maximum(Tagged{3, 1}, Tagged{3, 2}).tag, 1);
}

}  // namespace
}  // namespace tillora
