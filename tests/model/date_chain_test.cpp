// The date fields that selecting a code gives, through the real loaders and the real chain:
// Crop A (a summer crop) and its variants, Crop B (a winter crop), a crop with one dated stage,
// and the remembered codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain_window.h"
#include "estimation/day_arithmetic.h"

namespace tillora {
namespace {

using test::ChainWindow;

struct Row {
    const char* code;
    int column;  // the stage column the stage list moves to (-1: not checked)
    int T;       // the day number, checked through the date text (0: not checked)
    Rgb colour;
    std::vector<std::string> fields;  // date, Julian day, emergence, harvest
};

void expect_row(ChainWindow& cw, const Row& r) {
    SCOPED_TRACE(std::string("code ") + r.code);
    cw.choose_code(r.code);
    EXPECT_EQ(cw.codes().text(), r.code);
    if (r.column >= 0) {
        EXPECT_EQ(cw.selected_column(), r.column);
    }
    if (r.T > 0) {
        EXPECT_EQ(Julian(cw.w.L_abs_Datum.caption()), r.T);
    }
    EXPECT_EQ(cw.date_colour(), r.colour);
    EXPECT_EQ(cw.date_fields(), r.fields);
    EXPECT_EQ(cw.w.letzter_Kode, r.code);
    EXPECT_EQ(cw.host.pointer, Pointer::Default);
}

struct CropA : ::testing::Test {
    ChainWindow cw{"chain_crop_a"};
    void SetUp() override {
        cw.w.Command1_Click();
        // Hamburg and the first crop (the fixture has fewer than eight crops).
        ASSERT_EQ(cw.locations().text(), "Hamburg");
        ASSERT_EQ(cw.crops().text(), "Crop A");
    }
};

TEST_F(CropA, EveryRowOfTheTable) {
    // Every code 0..99 is possible: all eleven stages are listed.
    ASSERT_EQ(cw.codes().count(), 100);
    ASSERT_EQ(cw.stages().count(), 11);
    const std::vector<int> dated{0, 1, 2, 3, 4, 6, 10};
    ASSERT_EQ(cw.w.Anzahl_Stadien_mit_Datum(0), 7);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(cw.w.Stadien_mit_Datum(0, k), dated[k]);
    const Row rows[] = {
        {"00", 0, 74, kBlue, {"15.03.2001", "74", "-17", "-148"}},
        {"05", 0, 83, kMagenta, {"24.03.2001", "83", "-8", "-139"}},
        {"09", 1, 91, kBlue, {"01.04.2001", "91", "0", "-131"}},
        {"15", 2, 111, kMagenta, {"21.04.2001", "111", "20", "-111"}},
        {"30", 4, 141, kBlue, {"21.05.2001", "141", "50", "-81"}},
        {"35", 4, 149, kMagenta, {"29.05.2001", "149", "58", "-73"}},
        {"45", 5, 164, kMagenta, {"13.06.2001", "164", "73", "-58"}},
        {"70", 8, 197, kMagenta, {"16.07.2001", "197", "106", "-25"}},
        {"89", 9, 221, kMagenta, {"09.08.2001", "221", "130", "-1"}},
        {"90", 10, 222, kBlue, {"10.08.2001", "222", "131", "0"}},
        {"91", 10, 223, kMagenta, {"11.08.2001", "223", "132", "-364"}},
        {"95", 10, 227, kMagenta, {"15.08.2001", "227", "136", "-360"}},
    };
    for (const Row& r : rows) expect_row(cw, r);
}

TEST_F(CropA, TheVariants) {
    // No possible code 40 to 49: stage column 5 is not listed and the pair 30-50 is 10 apart.
    cw.choose_crop(1);
    EXPECT_EQ(cw.stages().count(), 10);
    for (const std::string& name : cw.stages().entries()) EXPECT_NE(name, "Booting");
    expect_row(cw, {"35", 4, 156, kMagenta, {"05.06.2001", "156", "65", "-66"}});

    // Stage column 2 undated: codes 10 to 19 use the pair 9-20, whose distance is 2.
    cw.choose_crop(2);
    const std::pair<const char*, const char*> no_code_10[] = {
        {"10", "106"}, {"11", "121"}, {"15", "181"}, {"18", "226"}, {"19", "106"}};
    for (const auto& [code, julian] : no_code_10) {
        cw.choose_code(code);
        EXPECT_EQ(cw.w.L_Julian.caption(), julian) << "code " << code;
    }

    // Stage column 0 undated: code 00 extrapolates backwards from the pair 9-10.
    cw.choose_crop(3);
    expect_row(cw, {"00", 0, 10, kMagenta, {"10.01.2001", "10", "-81", "-212"}});

    // No harvest date: the harvest reads as day 0; codes above 90 count from the last dated stage.
    cw.choose_crop(4);
    expect_row(cw, {"35", 4, 149, kMagenta, {"29.05.2001", "149", "58", "-216"}});
    expect_row(cw, {"95", 10, 176, kMagenta, {"25.06.2001", "176", "85", "-189"}});
}

TEST_F(CropA, RememberedCodes) {
    cw.choose_code("35");
    cw.choose_code("40");
    EXPECT_EQ(cw.w.letzter_Kode, "40");
    EXPECT_EQ(cw.w.vorheriger_Kode, 35);
    // A code 00 is never carried into vorheriger_Kode.
    cw.choose_code("00");
    EXPECT_EQ(cw.w.vorheriger_Kode, 40);
    cw.choose_code("45");
    EXPECT_EQ(cw.w.letzter_Kode, "45");
    EXPECT_EQ(cw.w.vorheriger_Kode, 40);
}

TEST_F(CropA, EarlyStopsOfTheCodeHandler) {
    cw.choose_code("35");
    ASSERT_TRUE(cw.w.Diagramm.visible());
    const std::vector<std::string> before = cw.date_fields();
    const std::string interception = cw.w.Interception.caption();

    // The guard off: only the chart is hidden.
    cw.w.Auswahl_aktiv = false;
    cw.codes().select(cw.codes().selected() + 1);
    cw.w.Auswahl_aktiv = true;
    EXPECT_FALSE(cw.w.Diagramm.visible());
    EXPECT_EQ(cw.date_fields(), before);
    EXPECT_EQ(cw.w.letzter_Kode, "35");

    // No stage selected: the four date fields are emptied, nothing else changes.
    cw.choose_code("35");
    cw.stages().clear();
    cw.codes().select(0);
    EXPECT_FALSE(cw.w.Diagramm.visible());
    EXPECT_EQ(cw.date_fields(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(cw.w.Interception.caption(), interception);
    EXPECT_EQ(cw.w.letzter_Kode, "35");
}

TEST(CropB, EveryRowOfTheTable) {
    ChainWindow cw{"chain_crop_b"};
    cw.w.Command1_Click();
    struct BRow {
        int crop;  // 0: hibernation flag 1, 1: flag 0
        Row row;
    };
    const BRow rows[] = {
        {0, {"20", 3, 305, kBlue, {"01.11.2001", "305", "17", "-266"}}},
        {0, {"21", 3, 0, kMagenta, {"23.03.2002", "447", "159", "-124"}}},
        {1, {"25", 3, 16, kMagenta, {"16.01.2002", "16", "93", "-190"}}},
        {0, {"25", 3, 0, kMagenta, {"27.03.2002", "451", "163", "-120"}}},
        {0, {"29", 3, 0, kMagenta, {"31.03.2002", "455", "167", "-116"}}},
        {0, {"30", 4, 91, kBlue, {"01.04.2002", "91", "168", "-115"}}},
    };
    for (const BRow& r : rows) {
        if (cw.crops().selected() != r.crop) cw.choose_crop(r.crop);
        expect_row(cw, r.row);
    }
}

// A crop whose only dated listed stage gives no pair to interpolate between: the date cannot be
// estimated, the date fields are emptied and the chart stays hidden, while the picture, the
// interception and rate and the remembered code follow the chosen code as usual.
TEST(OneDatedStage, EmptiesTheDateFieldsAndGoesOn) {
    ChainWindow cw{"chain_crop_lists"};
    cw.w.Command1_Click();
    cw.choose_code("35");  // Crop X: a date is shown
    ASSERT_NE(cw.w.L_abs_Datum.caption(), "");
    cw.w.Nom_Rate.set_text("200");

    cw.choose_crop(5);  // Crop U: only stage column 4 is dated
    ASSERT_EQ(cw.crops().text(), "Crop U");
    EXPECT_EQ(cw.w.Anzahl_Stadien_mit_Datum(0), 1);
    EXPECT_EQ(cw.codes().text(), "35");  // the code is kept
    EXPECT_EQ(cw.date_fields(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_FALSE(cw.w.Diagramm.visible());
    EXPECT_EQ(cw.w.Interception.caption(), "50");
    EXPECT_EQ(cw.w.Rate.caption(), "100");
    EXPECT_EQ(cw.host.pointer, Pointer::Default);

    cw.choose_code("00");
    EXPECT_EQ(cw.date_fields(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(cw.w.Interception.caption(), "30");
    EXPECT_EQ(cw.w.Rate.caption(), "140");
    EXPECT_EQ(cw.w.letzter_Kode, "00");
    EXPECT_EQ(cw.w.vorheriger_Kode, 35);
    EXPECT_EQ(cw.selected_column(), 0);  // the stage list still follows the code
}

}  // namespace
}  // namespace tillora
