// The crop handler's lists, the stage handler, and which code stays selected when the lists are
// rebuilt, through the real loaders and the real chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain_window.h"

namespace tillora {
namespace {

using test::ChainWindow;
using Strings = std::vector<std::string>;

// The crops of the fixture, by crop index.
enum Crop { X = 0, Y = 1, Z = 2, W = 3, V = 4 };

struct CropLists : ::testing::Test {
    ChainWindow cw{"chain_crop_lists"};
    void SetUp() override {
        cw.w.Command1_Click();
        ASSERT_EQ(cw.crops().selected(), X);
    }
};

TEST_F(CropLists, TheListsOfACropWithGapsInItsCodes) {
    // Possible codes 00 05 09 10 12 31 35 65 89 95; dated columns 0 1 3 4 9 10.
    EXPECT_EQ(cw.stages().entries(), (Strings{"Germination", "Emergence", "Leaf development",
                                              "Stem elongation", "Flowering", "Ripening"}));
    const int columns[11] = {0, 1, 2, 4, 7, 9, -1, -1, -1, -1, -1};
    for (int p = 0; p <= 10; ++p) EXPECT_EQ(cw.w.Listen_Spalte(p), columns[p]) << "position " << p;
    // Column 3 is dated but has no possible code; 95 lies outside 90 to 91, so column 10 is not
    // listed although it is dated.
    const int dated[11] = {0, 1, 4, 9, -1, -1, -1, -1, -1, -1, -1};
    for (int k = 0; k <= 10; ++k) EXPECT_EQ(cw.w.Stadien_mit_Datum(0, k), dated[k]) << k;
    EXPECT_EQ(cw.w.Anzahl_Stadien_mit_Datum(0), 4);
    EXPECT_EQ(cw.codes().entries(),
              (Strings{"00", "05", "09", "10", "12", "31", "35", "65", "89", "95"}));
    EXPECT_EQ(cw.codes().text(), "00");
    EXPECT_EQ(cw.stages().selected(), 0);
}

TEST_F(CropLists, ChoosingAStageSelectsItsFirstCode) {
    const struct {
        int stage_position;
        const char* code;
        int column_after;
    } cases[] = {{3, "31", 4}, {1, "09", 1}, {2, "10", 2}};
    for (const auto& c : cases) {
        cw.stages().select(c.stage_position);
        EXPECT_EQ(cw.codes().text(), c.code);
        EXPECT_EQ(cw.selected_column(), c.column_after);
        EXPECT_EQ(cw.w.letzter_Kode, c.code);
    }
    // A crop whose codes start at 10: the stage of column 1 gives 10, and the stage list moves on
    // to the stage of column 2.
    cw.choose_crop(V);
    cw.choose_code("35");
    cw.stages().select(0);
    EXPECT_EQ(cw.codes().text(), "10");
    EXPECT_EQ(cw.stages().selected(), 1);
    EXPECT_EQ(cw.selected_column(), 2);
}

TEST_F(CropLists, WhichCodeStaysSelectedAfterARebuild) {
    // A code the new crop offers is kept.
    cw.choose_crop(Y);
    cw.choose_code("35");
    cw.choose_crop(X);
    EXPECT_EQ(cw.codes().text(), "35");
    EXPECT_EQ(cw.w.L_Julian.caption(), "136");  // the estimate for 35 stands

    // A code it does not offer gives its first code; going back then gives that crop's first code.
    cw.choose_crop(Y);
    cw.choose_code("20");
    cw.choose_crop(X);
    EXPECT_EQ(cw.codes().text(), "00");
    cw.choose_crop(Y);
    EXPECT_EQ(cw.codes().text(), "01");

    // After an emptied code list and a last estimate for 00, the code used before the 00 returns.
    cw.choose_crop(X);
    cw.choose_code("35");
    cw.choose_code("00");
    cw.choose_crop(Z);
    ASSERT_EQ(cw.codes().count(), 0);
    cw.choose_crop(Y);
    EXPECT_EQ(cw.codes().text(), "35");
    EXPECT_EQ(cw.w.letzter_Kode, "35");
}

TEST_F(CropLists, CropsWithoutDatesOrWithoutPrincipalStages) {
    cw.choose_code("35");
    cw.w.Nom_Rate.set_text("10");
    const Strings results{cw.w.Interception.caption(), cw.w.Rate.caption()};
    const Strings dates = cw.date_fields();
    ASSERT_EQ(dates[0], "16.05.2001");

    // No stage-date text at the location: the lists and the date fields are emptied; the
    // interception, the rate and the dated-stage list stay.
    cw.choose_crop(Z);
    EXPECT_EQ(cw.stages().count(), 0);
    EXPECT_EQ(cw.codes().count(), 0);
    EXPECT_EQ(cw.date_fields(), (Strings{"", "", "", ""}));
    EXPECT_EQ((Strings{cw.w.Interception.caption(), cw.w.Rate.caption()}), results);
    EXPECT_EQ(cw.w.Anzahl_Stadien_mit_Datum(0), 4);
    EXPECT_EQ(cw.host.pointer, Pointer::Default);

    // Dates, but only the codes 95 and 96: both lists empty, the result fields keep what they show.
    cw.choose_crop(X);
    cw.choose_code("35");
    cw.choose_crop(W);
    EXPECT_EQ(cw.stages().count(), 0);
    EXPECT_EQ(cw.codes().count(), 0);
    EXPECT_EQ(cw.date_fields(), dates);
    EXPECT_EQ(cw.host.pointer, Pointer::Default);
}

TEST_F(CropLists, WithTheGuardOffCropAndStageHandlersDoNothing) {
    std::vector<std::string> entered;
    cw.w.on_handler_entry = [&](const char* h) { entered.push_back(h); };
    const Strings stages = cw.stages().entries();
    const std::string code = cw.codes().text();
    cw.w.Auswahl_aktiv = false;
    cw.crops().select(Y);
    cw.stages().select(2);
    cw.w.Auswahl_aktiv = true;
    EXPECT_EQ(entered, (Strings{"Kultur_Click", "BBCH_Stadium_Click"}));
    EXPECT_EQ(cw.stages().entries(), stages);
    EXPECT_EQ(cw.codes().text(), code);
}

}  // namespace
}  // namespace tillora
