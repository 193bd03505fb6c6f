// The compartment switch and the location handler on the standard sets of files: the order in
// which the chain's handlers run, the default selections, the cover panel and the frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "chain_window.h"
#include "platform/fault.h"

namespace tillora {
namespace {

using test::ChainWindow;
using Strings = std::vector<std::string>;

const Strings kGroundwater{"Chateaudun", "Hamburg", "Jokioinen", "Kremsmunster", "Okehampton",
                           "Piacenza",   "Porto",   "Sevilla",   "Thiva"};
const Strings kSurfaceWater{"D1", "D2", "D3", "D4", "D5", "D6", "R1", "R2", "R3", "R4"};

// Records every handler entry with the state of the guard at that moment.
void record(Tillora& w, Strings& log) {
    w.on_handler_entry = [&w, &log](const char* h) {
        log.push_back(std::string(h) + (w.Auswahl_aktiv ? " on" : " off"));
    };
}

// The handler runs of a switch over `files` stage-date files (the second of them refilling the
// crop list), with the default location changing the position and the default crop set. When the
// crops keep a code other than their first, each full crop run estimates twice, and the second
// estimate moves the stage list with the guard off.
Strings expected_switch(int files, bool keeps_code) {
    Strings e{"Compartment_Click on"};
    e.insert(e.end(), {"Standort_Click off", "Szenario_Click off"});  // crop list still empty
    // The crop list was refilled: its position is set from none to 0, then the direct call.
    e.insert(e.end(),
             {"Standort_Click off", "Kultur_Click off", "Kultur_Click off", "Szenario_Click off"});
    for (int f = 3; f <= files; ++f)
        e.insert(e.end(), {"Standort_Click off", "Kultur_Click off", "Szenario_Click off"});
    Strings full_crop_run{"Kultur_Click on", "BBCH_Stadium_Click on", "L_BBCH_Kode_Click on"};
    if (keeps_code)
        full_crop_run.insert(full_crop_run.end(),
                             {"L_BBCH_Kode_Click on", "BBCH_Stadium_Click off"});
    e.push_back("Standort_Click on");  // the default location
    e.insert(e.end(), full_crop_run.begin(), full_crop_run.end());
    e.push_back("Szenario_Click on");
    e.insert(e.end(), full_crop_run.begin(), full_crop_run.end());  // the default crop
    return e;
}

TEST(CompartmentSwitch, StartUpWithTheNineGroundwaterFiles) {
    Strings log;
    bool covered = true;
    ChainWindow cw{"chain_standard_sets", "/OFFLINE", {}, [&](Tillora& w) {
                       record(w, log);
                       Tillora* pw = &w;
                       auto plain = w.on_handler_entry;
                       w.on_handler_entry = [pw, plain, &covered](const char* h) {
                           plain(h);
                           if (!pw->Picture2.visible()) covered = false;
                       };
                   }};
    EXPECT_EQ(log, expected_switch(9, false));
    EXPECT_TRUE(covered);  // the cover panel lay over the window throughout the switch
    EXPECT_FALSE(cw.w.Picture2.visible());
    EXPECT_EQ(cw.w.Standort[0].entries(), kGroundwater);
    EXPECT_EQ(cw.w.Standort[0].text(), "Hamburg");
    EXPECT_EQ(cw.w.Kultur[0].selected(), 7);
    EXPECT_EQ(cw.w.Kultur[0].text(), "Crop 8");
    EXPECT_EQ(cw.w.L_abs_Datum.caption(), "15.03.2001");
    EXPECT_FALSE(cw.w.Standort[0].locked());
    EXPECT_EQ(cw.host.pointer, Pointer::Default);
    EXPECT_TRUE(cw.w.Auswahl_aktiv);
}

TEST(CompartmentSwitch, TwoFilesAndFewerThanEightCrops) {
    Strings log;
    ChainWindow cw{"chain_crop_a", "/OFFLINE", {}, [&](Tillora& w) { record(w, log); }};
    // The listing ends on position 1, so the default location changes nothing, and there is no
    // eighth crop: nothing is estimated behind the start screen.
    EXPECT_EQ(log, (Strings{"Compartment_Click on", "Standort_Click off", "Szenario_Click off",
                            "Standort_Click off", "Kultur_Click off", "Kultur_Click off",
                            "Szenario_Click off"}));
    EXPECT_EQ(cw.w.Standort[0].text(), "Hamburg");
    EXPECT_EQ(cw.w.Kultur[0].selected(), 0);
    EXPECT_EQ(cw.w.L_abs_Datum.caption(), "L_Datum");
    EXPECT_EQ(cw.w.L_BBCH_Kode[0].count(), 0);
}

TEST(CompartmentSwitch, SurfaceWaterAndBack) {
    ChainWindow cw{"chain_standard_sets"};
    cw.w.Command1_Click();
    cw.choose_code("35");
    Strings log;
    record(cw.w, log);

    cw.w.Compartment[1].on_click();  // the user chooses "Surface water"
    EXPECT_EQ(log, expected_switch(10, true));
    EXPECT_EQ(cw.w.pv.Kompartiment_Index, 1);
    EXPECT_TRUE(cw.w.Compartment[1].value());
    EXPECT_FALSE(cw.w.Compartment[0].value());
    EXPECT_TRUE(cw.w.Kompartimenttyp[1].visible());
    EXPECT_FALSE(cw.w.Kompartimenttyp[0].visible());
    EXPECT_FALSE(cw.w.Picture2.visible());
    EXPECT_EQ(cw.w.Standort[1].entries(), kSurfaceWater);
    EXPECT_EQ(cw.w.Standort[1].text(), "R1");
    EXPECT_EQ(cw.w.Kultur[1].selected(), 7);
    // The code of the groundwater estimate carries over; the chart is hidden in surface water.
    EXPECT_EQ(cw.w.L_BBCH_Kode[1].text(), "35");
    EXPECT_EQ(cw.w.L_abs_Datum.caption(), "29.05.2001");
    EXPECT_FALSE(cw.w.Diagramm.visible());
    // The groundwater lists keep their entries and selections while hidden.
    EXPECT_EQ(cw.w.Standort[0].text(), "Hamburg");

    // Back to groundwater: the same selections as the first switch, the code kept.
    cw.choose_code("45");
    log.clear();
    cw.w.Compartment[0].on_click();
    EXPECT_EQ(log.front(), "Compartment_Click on");
    EXPECT_EQ(std::count(log.begin(), log.end(), "Compartment_Click on"), 1);
    EXPECT_TRUE(cw.w.Compartment[0].value());
    EXPECT_TRUE(cw.w.Kompartimenttyp[0].visible());
    EXPECT_FALSE(cw.w.Kompartimenttyp[1].visible());
    EXPECT_EQ(cw.w.Standort[0].text(), "Hamburg");
    EXPECT_EQ(cw.w.Kultur[0].selected(), 7);
    EXPECT_EQ(cw.w.L_BBCH_Kode[0].text(), "45");
    EXPECT_TRUE(cw.w.Diagramm.visible());
}

TEST(CompartmentSwitch, ARunSwitchKeepsTheCoverUp) {
    ChainWindow cw{"chain_standard_sets", "/B"};
    EXPECT_TRUE(cw.w.Picture2.visible());
    EXPECT_EQ(cw.w.Standort[0].text(), "Hamburg");
    cw.w.Compartment_Click(1);
    EXPECT_TRUE(cw.w.Picture2.visible());
    EXPECT_EQ(cw.w.Standort[1].text(), "R1");
}

TEST(CompartmentSwitch, ThereAreOnlyTwoCompartments) {
    ChainWindow cw{"chain_standard_sets"};
    EXPECT_THROW(cw.w.Compartment_Click(2), Fault);
    EXPECT_THROW(cw.w.Compartment_Click(-1), Fault);
}

TEST(CompartmentSwitch, EveryLoadSeesTheFolderAndItsTablesAsTheyAreNow) {
    ChainWindow cw{"chain_standard_sets"};
    const std::string hamburg = cw.folder / "BBCH_GW_Hamburg.tab";
    const std::string before = test::read_file_bytes(hamburg);
    auto estimate = [&] {
        cw.choose_location(1);
        cw.choose_crop(0);
        cw.choose_code("09");
        return cw.date_fields();
    };
    const Strings first = estimate();
    EXPECT_EQ(first[0], "01.04.2001");
    // Between two loads a date changed in place and a location was added: both are seen, the
    // changed date also where the same crop, location and code were estimated just before.
    std::string changed = before;
    changed.replace(changed.find("01.04.01"), 8, "03.04.01");
    test::write_file(hamburg, changed);
    test::write_file(cw.folder / "BBCH_GW_Zwolle.tab", before);
    cw.w.Compartment_Click(0);
    Strings locations = kGroundwater;
    locations.push_back("Zwolle");
    EXPECT_EQ(cw.locations().entries(), locations);
    EXPECT_EQ(estimate()[0], "03.04.2001");
    // And the files as they were before give the estimate of before.
    test::write_file(hamburg, before);
    std::filesystem::remove(cw.folder / "BBCH_GW_Zwolle.tab");
    cw.w.Compartment_Click(0);
    EXPECT_EQ(cw.locations().entries(), kGroundwater);
    EXPECT_EQ(estimate(), first);
}

TEST(LocationHandler, KeepsTheCropAndRebuildsItOnce) {
    ChainWindow cw{"chain_standard_sets"};
    cw.w.Command1_Click();
    cw.choose_crop(3);
    cw.choose_code("35");
    Strings log;
    record(cw.w, log);
    cw.w.Standort[0].select(4);
    EXPECT_EQ(log, (Strings{"Standort_Click on", "Kultur_Click on", "BBCH_Stadium_Click on",
                            "L_BBCH_Kode_Click on", "L_BBCH_Kode_Click on",
                            "BBCH_Stadium_Click off", "Szenario_Click on"}));
    EXPECT_EQ(cw.w.Kultur[0].selected(), 3);
    EXPECT_EQ(cw.w.L_BBCH_Kode[0].text(), "35");
    EXPECT_FALSE(cw.w.Standort[0].locked());
}

// A tenth groundwater location has no climate files and so no rainfall statistics: it shows no
// chart, rather than a chart of zeros or the program ending.
TEST(LocationHandler, ATenthGroundwaterLocationHasNoRainAndNoChart) {
    ChainWindow cw{"chain_standard_sets", "/OFFLINE", [](const std::string& folder) {
                       test::write_climate_files(folder, 375, 0.1);  // 1 mm every day
                       test::write_file(folder + "/BBCH_GW_Zeta.tab",
                                        test::read_file_bytes(folder + "/BBCH_GW_Thiva.tab"));
                   }};
    ASSERT_EQ(cw.w.Standort[0].count(), 10);
    EXPECT_EQ(cw.w.Standort[0].text(), "Hamburg");
    cw.w.Command1_Click();
    EXPECT_DOUBLE_EQ(cw.w.Niederschlag_Grafik(100), 1.0);

    EXPECT_TRUE(cw.w.Diagramm.visible());

    cw.w.Standort[0].select(9);
    for (int d = 1; d <= 375; ++d) ASSERT_EQ(cw.w.Niederschlag_Grafik(d), 0.0) << "day " << d;
    EXPECT_FALSE(cw.w.L_abs_Datum.caption().empty());
    EXPECT_FALSE(cw.w.Diagramm.visible());
    // Every estimate there keeps it hidden.
    cw.choose_code("30");
    EXPECT_FALSE(cw.w.Diagramm.visible());

    cw.w.Standort[0].select(1);
    EXPECT_DOUBLE_EQ(cw.w.Niederschlag_Grafik(100), 1.0);
    EXPECT_TRUE(cw.w.Diagramm.visible());
}

}  // namespace
}  // namespace tillora
