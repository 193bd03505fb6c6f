// Loading the same tables again, as every batch request does: each load reads its file anew,
// leaves the tables holding every value it stands for, also where other loads wrote in between,
// and follows every change.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mainwindow/main_window.h"
#include "platform/controls.h"
#include "platform/fault.h"
#include "platform/headless_host.h"
#include "support/test_support.h"
#include "tables/loaders.h"

namespace tillora {
namespace {

using test::fault_message;

struct Folder {
    test::TempFolder dir;
    HeadlessHost host;
    // The window owns the tables, the lists and the cache of what the files said.
    Tillora w{host};
    ProcessValues& pv = w.pv;
    ScenarioTables& t = w.t;
    List& Standort = w.Standort[0];
    List& Kultur = w.Kultur[0];

    Folder() {
        test::copy_tree(test::fixture("runs_tables"), dir.path());
        pv.Programmpfad = dir.path();
        pv.Kompartiment_Kennung = {"_GW_", "_SW_"};
        Standort.add("Chateaudun");
    }
    // Replaces the first `from` in a table file by `to`.
    void edit(const std::string& file, const std::string& from, const std::string& to) {
        write_as(file, file, from, to);
    }
    // Writes the table file `file` as the bytes of `model` with its first `from` replaced by `to`.
    void write_as(const std::string& file, const std::string& model, const std::string& from,
                  const std::string& to) {
        std::string bytes = test::read_file_bytes(dir / model);
        const std::size_t at = bytes.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        bytes.replace(at, from.size(), to);
        test::write_file(dir / file, bytes);
    }
    void load_interception_and_pictures() {
        lade_moegliche_BBCH_Stadien_und_crop_interception(pv, t, w.parsed_tables, 0);
    }
    void load_stage_dates() { w.lade_BBCH_txt("Chateaudun"); }
};

TEST(RepeatedLoads, WriteEveryValueAgainAndFollowEveryChangeOfTheFile) {
    Folder f;
    f.load_interception_and_pictures();
    f.load_stage_dates();
    ASSERT_EQ(f.t.Interception_Prozent(0, 0, 3), 1.5);
    ASSERT_EQ(f.t.Bild_Nummer(0, 0), -1);
    ASSERT_EQ(f.t.Stadium_Datum(0, 0, 0, 0), "01.03.01");

    // Unchanged files: every reload leaves the values the files give, at the second load and at
    // every later one, also where other loads wrote other values at the same places in between:
    // the other compartment's tables under this compartment's tag, and another location's file
    // at the same location index. The stage names and the crop count come from every load.
    f.edit("Crop_SW_interception.tab", "Cereals, winter\t0\t0.5\t1\t1.5\t",
           "Cereals, winter\t0\t0.5\t1\t7\t");
    f.edit("Crop_SW_interception.tab", "Cereals, winter\t1\t0\t0\t0\t",
           "Cereals, winter\t1\t0\t0\t1\t");
    f.edit("Picture_SW.tab", "00\t\t", "00\t9\t");
    f.write_as("BBCH_GW_Other.tab", "BBCH_GW_Chateaudun.tab", "01.03.01", "02.03.01");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("reload " + std::to_string(round + 1));
        f.pv.Kompartiment_Kennung = {"_SW_", "_GW_"};
        f.load_interception_and_pictures();
        f.pv.Kompartiment_Kennung = {"_GW_", "_SW_"};
        load_stage_date_table(f.pv, f.t, f.w.parsed_tables, "Other", 0);
        ASSERT_EQ(f.t.Interception_Prozent(0, 0, 3), 7);
        ASSERT_EQ(f.t.moegliches_Stadium(0, 3), 1);
        ASSERT_EQ(f.t.Bild_Nummer(0, 0), 9);
        ASSERT_EQ(f.t.Stadium_Datum(0, 0, 0, 0), "02.03.01");
        f.t.Stadium_Name(0) = "x";
        f.t.Anzahl_Kulturen = 0;
        f.load_interception_and_pictures();
        f.load_stage_dates();
        EXPECT_EQ(f.t.Interception_Prozent(0, 0, 3), 1.5);
        EXPECT_EQ(f.t.moegliches_Stadium(0, 3), 0);
        EXPECT_EQ(f.t.Bild_Nummer(0, 0), -1);
        EXPECT_EQ(f.t.Stadium_Datum(0, 0, 0, 0), "01.03.01");
        EXPECT_EQ(f.t.Stadium_Name(0), "Germination");
        EXPECT_EQ(f.t.Anzahl_Kulturen, 3);
    }

    // Changed files give the new values.
    f.edit("crop_GW_Interception.Tab", "Beans\t0\t0.5\t1\t1.5\t", "Beans\t0\t0.5\t1\t42\t");
    f.edit("picture_GW.tab", "00\t\t", "00\t5\t");
    f.edit("BBCH_GW_Chateaudun.tab", "01.03.01", "5.03.01");
    f.load_interception_and_pictures();
    f.load_stage_dates();
    EXPECT_EQ(f.t.Interception_Prozent(0, 0, 3), 42);
    EXPECT_EQ(f.t.Bild_Nummer(0, 0), 5);
    EXPECT_EQ(f.t.Bild_Nummer(1, 0), -1);
    EXPECT_EQ(f.t.Stadium_Datum(0, 0, 0, 0), "05.03.01");

    // A file that turned faulty fails its load as on the first reading.
    f.edit("crop_GW_Interception.Tab", "\t1\t42\t", "\t1\tx\t");
    EXPECT_EQ(fault_message([&] { f.load_interception_and_pictures(); }),
              "crop_GW_Interception.Tab, line 4, field 5: \"x\" is not a number");
    f.edit("BBCH_GW_Chateaudun.tab", "Code\t0\t", "Code\t40000\t");
    EXPECT_EQ(fault_message([&] { f.load_stage_dates(); }),
              "BBCH_GW_Chateaudun.tab, line 2, field 1: 40000 is outside the range -32768..32767");

    // And the earlier bytes again give the earlier values.
    f.edit("crop_GW_Interception.Tab", "\t1\tx\t", "\t1\t1.5\t");
    f.load_interception_and_pictures();
    EXPECT_EQ(f.t.Interception_Prozent(0, 0, 3), 1.5);
}

TEST(RepeatedLoads, TheCropListIsRefilledFromTheFileEveryTimeItsTurnComes) {
    // The same file is read while the crop list is to be filled and while it is not, in turn.
    Folder f;
    f.Standort.add("Hamburg");
    const std::vector<std::string> crops = {"Beans", "L\xE9gumes", "Fodder beet"};
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool fills = round % 2 == 0;
        // The location read before is "Chateaudun" when the crops are to be filled.
        f.Standort.select(fills ? 0 : 1);
        f.Kultur.clear();
        f.Kultur.add("left over");
        f.w.lade_BBCH_txt("Hamburg");
        EXPECT_EQ(f.Kultur.entries(), fills ? crops : std::vector<std::string>{"left over"});
        EXPECT_EQ(f.t.Stadium_Datum(0, 1, 0, 4), "05.05.01");
    }
    f.Standort.select(0);
    f.edit("BBCH_GW_Hamburg.tab", "Fodder beet", "Sugar beet");
    f.w.lade_BBCH_txt("Hamburg");
    EXPECT_EQ(f.Kultur.entries(), (std::vector<std::string>{"Beans", "L\xE9gumes", "Sugar beet"}));
}

}  // namespace
}  // namespace tillora
