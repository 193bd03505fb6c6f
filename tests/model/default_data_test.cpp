// The default data loads through the real loaders and the real chain, and every listed code of
// every crop with dated stages gives an estimate.
#include <gtest/gtest.h>

#include <string>

#include "estimation/day_arithmetic.h"
#include "mainwindow/main_window.h"
#include "platform/headless_host.h"
#include "test_support.h"

namespace tillora {
namespace {

// The default data folder of the source tree; the fixture's program_folder returns it, so
// Form_Load reads these tables rather than a test fixture.
const std::string kData = std::string(TILLORA_SOURCE_DIR) + "/data";

// Each test starts from a window loaded with "/OFFLINE" and after Command1_Click, with groundwater
// as the shown compartment, so the lists at index 0 are filled first.
struct DefaultData : ::testing::Test {
    HeadlessHost host;
    Tillora w{host};
    void SetUp() override {
        w.program_folder = [] { return kData; };
        w.Form_Load("/OFFLINE");
        w.Command1_Click();
    }
    // Selects crop j of the current compartment so that its crop handler runs.
    void choose_crop(int j) {
        List& kultur = w.Kultur[w.c()];
        // When the crop is already selected, selecting it again is not relied on to run the
        // handler, so Kultur_Click is called directly; otherwise select() runs it.
        if (kultur.selected() == j)
            w.Kultur_Click(w.c());
        else
            kultur.select(j);
    }
    void choose_location(int i) {
        List& standort = w.Standort[w.c()];
        // Selecting the location already shown is skipped, so the location handler does not run
        // again for it.
        if (standort.selected() != i) standort.select(i);
    }
    // Counts the stage columns 0 to 10 whose date text in the table is not empty; 0 means the crop
    // has no dates at that location, whatever the lists show.
    int dated_columns(int loc, int crop) {
        int n = 0;
        for (int col = 0; col <= 10; ++col)
            if (!w.t.Stadium_Datum(w.c(), loc, crop, col).empty()) ++n;
        return n;
    }
};

TEST_F(DefaultData, LocationsAndDefaultSelections) {
    const std::vector<std::string> gw{"Chateaudun",   "Hamburg",    "Jokioinen",
                                      "Kremsmunster", "Okehampton", "Piacenza",
                                      "Porto",        "Sevilla",    "Thiva"};
    EXPECT_EQ(w.Standort[0].entries(), gw);
    EXPECT_EQ(w.Standort[0].text(), "Hamburg");
    EXPECT_EQ(w.Kultur[0].selected(), 7);
    EXPECT_EQ(w.Kultur[0].count(), w.t.Anzahl_Kulturen);
    // The default crop, bushberries, is grown only at Jokioinen: at Hamburg it lists no code and
    // shows no date; at Jokioinen it does.
    EXPECT_EQ(w.Kultur[0].text(), "Bushberries");
    EXPECT_EQ(w.L_BBCH_Kode[0].count(), 0);
    EXPECT_TRUE(w.L_abs_Datum.caption().empty());
    // Position 2 of the sorted groundwater list is Jokioinen.
    choose_location(2);
    EXPECT_GT(w.L_BBCH_Kode[0].count(), 0);
    EXPECT_FALSE(w.L_abs_Datum.caption().empty());
    // Switches to surface water; from here the lists at index 1 are the filled ones.
    w.Compartment_Click(1);
    const std::vector<std::string> sw{"D1", "D2", "D3", "D4", "D5", "D6", "R1", "R2", "R3", "R4"};
    EXPECT_EQ(w.Standort[1].entries(), sw);
    EXPECT_EQ(w.Standort[1].text(), "R1");
    EXPECT_EQ(w.Kultur[1].selected(), 7);
    EXPECT_EQ(w.Kultur[1].count(), w.t.Anzahl_Kulturen);
}

TEST_F(DefaultData, DatedStagesRiseWithTheStageColumn) {
    for (int c = 0; c <= 1; ++c) {
        if (c == 1) w.Compartment_Click(1);
        for (int loc = 0; loc < w.Standort[c].count(); ++loc)
            for (int crop = 0; crop < w.Kultur[c].count(); ++crop) {
                // previous starts at 0, so the first dated column only needs a day of at least 1;
                // the bound of 730 allows dates in the second year, as winter crops have.
                int previous = 0, previous_col = -1;
                for (int col = 0; col <= 10; ++col) {
                    const std::string& s = w.t.Stadium_Datum(c, loc, crop, col);
                    if (s.empty()) continue;
                    const int day = Julian(s);
                    EXPECT_GE(day, 1) << s;
                    EXPECT_LE(day, 730) << s;
                    EXPECT_GT(day, previous)
                        << w.Standort[c].entry(loc) << ", " << w.Kultur[c].entry(crop)
                        << ": column " << col << " (" << s << ") is not after column "
                        << previous_col;
                    previous = day, previous_col = col;
                }
            }
    }
}

TEST_F(DefaultData, EveryListedCodeGivesAnEstimate) {
    long estimates = 0;
    for (int c = 0; c <= 1; ++c) {
        // The surface-water loop runs after the switch, because the lists at index 1 are only
        // filled then.
        if (c == 1) w.Compartment_Click(1);
        for (int loc = 0; loc < w.Standort[c].count(); ++loc) {
            choose_location(loc);
            for (int crop = 0; crop < w.Kultur[c].count(); ++crop) {
                choose_crop(crop);
                // A crop without any dated column must list no codes; the code loop is skipped for
                // it.
                if (dated_columns(loc, crop) == 0) {
                    EXPECT_EQ(w.L_BBCH_Kode[c].count(), 0);
                    continue;
                }
                ASSERT_GT(w.L_BBCH_Kode[c].count(), 0)
                    << w.Standort[c].text() << ", " << w.Kultur[c].text();
                for (int k = 0; k < w.L_BBCH_Kode[c].count(); ++k) {
                    w.L_BBCH_Kode[c].select(k);
                    SCOPED_TRACE(w.Standort[c].text() + ", " + w.Kultur[c].text() + ", code " +
                                 w.L_BBCH_Kode[c].text());
                    ASSERT_FALSE(w.L_abs_Datum.caption().empty());
                    // Ten characters is the length of a dd.mm.yyyy caption such as "15.03.2001".
                    ASSERT_EQ(w.L_abs_Datum.caption().size(), 10u) << w.L_abs_Datum.caption();
                    ++estimates;
                }
            }
        }
    }
    // A lower bound, so that lists emptied by mistake cannot let the test pass with no estimate at
    // all.
    EXPECT_GT(estimates, 1000);
}

TEST_F(DefaultData, WinterCerealsAtHamburgFlowerInJuneAndAreHarvestedInLateSummer) {
    int crop = -1;
    for (int j = 0; j < w.Kultur[0].count(); ++j)
        if (w.Kultur[0].entry(j) == "Winter cereals") crop = j;
    ASSERT_GE(crop, 0);
    const std::string flowering = w.t.Stadium_Datum(0, 1, crop, 7);  // code 60
    const std::string harvest = w.t.Stadium_Datum(0, 1, crop, 10);
    // Characters 3 and 4 of dd.mm.yyyy are the month.
    EXPECT_EQ(flowering.substr(3, 2), "06") << flowering;
    // The harvest falls in the second year, so 365 is taken off to compare it with days of the
    // first year.
    const int h = Julian(harvest) - 365;
    EXPECT_GE(h, Julian("20.07.01")) << harvest;
    EXPECT_LE(h, Julian("31.08.01")) << harvest;
    // Winter cereals at Hamburg carry the crop flag 1.
    EXPECT_EQ(w.t.Kultur_Merker(0, 1, crop), 1);
}

}  // namespace
}  // namespace tillora
