// The start screen's OK, the plant pictures and the rate handler, through the real chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain_window.h"
#include "platform/fault.h"

namespace tillora {
namespace {

using test::ChainWindow;
using Strings = std::vector<std::string>;

TEST(StartScreenOk, ShowsTheWindowAndRecomputesWithThePicture) {
    ChainWindow cw{"chain_standard_sets"};
    HeadlessHost fresh_host;
    const Tillora fresh(fresh_host);
    // Behind the start screen no picture was chosen.
    EXPECT_EQ(cw.w.stacking.order(), fresh.stacking.order());
    EXPECT_EQ(cw.w.L_abs_Datum.caption(), "15.03.2001");
    EXPECT_FALSE(cw.w.Picture2.visible());

    Strings log;
    cw.w.on_handler_entry = [&](const char* h) { log.push_back(h); };
    cw.w.Command1.click();
    EXPECT_EQ(log, (Strings{"Szenario_Click", "Kultur_Click", "BBCH_Stadium_Click",
                            "L_BBCH_Kode_Click"}));
    EXPECT_FALSE(cw.w.Picture1.visible());
    EXPECT_EQ(cw.w.outer_width_twips, 7795);
    EXPECT_EQ(cw.w.outer_height_twips, 11175);
    EXPECT_TRUE(cw.w.Bilder_aktiv);
    EXPECT_EQ(cw.w.picture_in_front(), "Pflanze(0)");  // the eighth crop at code 00
    EXPECT_TRUE(cw.w.stacking.is_above("Leer", "Picture2"));
    EXPECT_TRUE(cw.w.Diagramm.visible());
    EXPECT_EQ(cw.w.Grafik_x_min, 70);  // the chart of 15.03.2001
    EXPECT_EQ(cw.host.pointer, Pointer::Default);
}

TEST(PlantPictures, ThePictureOfTheCropAtTheCode) {
    ChainWindow cw{"chain_crop_a"};
    cw.w.Command1_Click();
    // Crop A: code k shows picture k / 10, code 05 picture 205, codes 90 and above none.
    const std::pair<const char*, const char*> cases[] = {
        {"05", "Pflanze(205)"}, {"35", "Pflanze(3)"}, {"95", "Leer"}, {"00", "Pflanze(0)"}};
    for (const auto& [code, area] : cases) {
        cw.choose_code(code);
        EXPECT_EQ(cw.w.picture_in_front(), area) << "code " << code;
    }

    // At a location where the crop has no dates the lists are emptied, and the rainfall step's
    // picture reads code 0.
    cw.choose_code("95");
    ASSERT_EQ(cw.w.picture_in_front(), "Leer");
    cw.choose_location(0);  // Chateaudun
    ASSERT_EQ(cw.codes().count(), 0);
    EXPECT_EQ(cw.w.picture_in_front(), "Pflanze(0)");
}

TEST(PlantPictures, ANumberPastTheLastPictureIsAFaultNamingIt) {
    ChainWindow cw{"chain_crop_a"};
    cw.w.Command1_Click();
    cw.w.t.Bild_Nummer(0, 35) = 208;
    try {
        cw.choose_code("35");
        FAIL() << "no fault";
    } catch (const Fault& f) {
        EXPECT_NE(std::string(f.what()).find("208"), std::string::npos) << f.what();
    }
}

TEST(PlantPictures, ARunShowsNoPlantPicture) {
    ChainWindow cw{"chain_crop_a", "/B"};
    cw.w.Command1_Click();
    cw.choose_code("35");
    EXPECT_EQ(cw.w.picture_in_front(), "Leer");
}

TEST(PlantPictures, SurfaceWaterShowsItsOwnTable) {
    ChainWindow cw{"chain_standard_sets"};
    cw.w.Command1_Click();
    EXPECT_EQ(cw.w.picture_in_front(), "Pflanze(0)");
    cw.w.Compartment_Click(1);
    EXPECT_EQ(cw.w.picture_in_front(), "Pflanze(200)");
}

TEST(RateHandler, InterceptionAndRateOfTheSelectedCode) {
    ChainWindow cw{"chain_crop_a"};
    cw.w.Command1_Click();
    // Crop A intercepts 0 % below code 10, 12.5 % to 29, 25 % to 89 and 100 % from 90.
    const struct {
        const char* code;
        const char* nominal;
        const char* interception;
        const char* rate;
    } cases[] = {
        {"35", "200", "25", "150"},        {"15", "3", "12.5", "2.625"}, {"05", "3", "0", "3"},
        {"95", "3", "100", "0"},           {"35", "", "25", "0"},        {"35", "abc", "25", "0"},
        {"35", "2.5 g/ha", "25", "1.875"}, {"35", "1,5", "25", "0.75"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / " + c.nominal);
        cw.choose_code(c.code);
        cw.w.Nom_Rate.set_text(c.nominal);
        EXPECT_EQ(cw.w.Interception.caption(), c.interception);
        EXPECT_EQ(cw.w.Rate.caption(), c.rate);
    }

    // The estimate takes the rate text as it stands.
    cw.w.Nom_Rate.set_text("40");
    cw.choose_code("15");
    EXPECT_EQ(cw.w.Rate.caption(), "35");

    // Typing changes the interception and the rate only.
    const Strings dates = cw.date_fields();
    const std::string last = cw.w.letzter_Kode;
    const int previous = cw.w.vorheriger_Kode;
    const std::size_t drawn = cw.w.Diagramm.commands().size();
    Strings log;
    cw.w.on_handler_entry = [&](const char* h) { log.push_back(h); };
    cw.w.Nom_Rate.set_text("80");
    EXPECT_EQ(log, Strings{"Nom_Rate_Change"});
    EXPECT_EQ(cw.w.Rate.caption(), "70");
    EXPECT_EQ(cw.date_fields(), dates);
    EXPECT_EQ(cw.w.letzter_Kode, last);
    EXPECT_EQ(cw.w.vorheriger_Kode, previous);
    EXPECT_EQ(cw.w.Diagramm.commands().size(), drawn);

    // With the code list emptied the interception of code 0 of the selected crop is shown.
    cw.choose_code("35");
    cw.choose_location(0);  // Chateaudun: Crop A has no dates there
    ASSERT_EQ(cw.codes().count(), 0);
    EXPECT_EQ(cw.w.Interception.caption(), "25");  // not emptied by the crop handler
    cw.w.Nom_Rate.set_text("8");
    EXPECT_EQ(cw.w.Interception.caption(), "0");
    EXPECT_EQ(cw.w.Rate.caption(), "8");
}

}  // namespace
}  // namespace tillora
