// The four table loaders on small tables written by the tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <new>

#include "mainwindow/main_window.h"
#include "platform/controls.h"
#include "platform/fault.h"
#include "platform/headless_host.h"
#include "support/test_support.h"
#include "tables/climate_files.h"
#include "tables/loaders.h"
#include "tables/text_reading.h"

namespace tillora {
namespace {

using test::crlf;
using test::TempFolder;
using test::write_file;

using test::fault_message;

// A program folder with the process values start-up sets, the tables and the lists of one
// compartment. The tables are large, so they live on the heap.
struct Folder {
    TempFolder dir;
    ProcessValues pv;
    // tables is declared before t, so it is made first and t binds to the heap object; tests seed
    // and read the tables through t.
    std::unique_ptr<ScenarioTables> tables = std::make_unique<ScenarioTables>();
    ScenarioTables& t = *tables;
    TableCache cache;

    // Points the program path at the temporary folder and sets the compartment tags that the
    // loaders put into file names. It also gives locations 1 to 9 the one-letter codes that name
    // their climate files.
    Folder() {
        pv.Programmpfad = dir.path();
        pv.Kompartiment_Kennung = {"_GW_", "_SW_"};
        const char* codes = "CHJKNPOST";
        // Location p takes codes[p - 1], so p = 1 gets "C" and p = 9 gets "T". This matches the
        // order in which ClimateFolder writes the files.
        for (int p = 1; p <= 9; ++p) pv.Standort_Kuerzel(p, 0) = std::string(1, codes[p - 1]);
    }
    void write(const std::string& name, const std::string& bytes) { write_file(dir / name, bytes); }
    // Loads the stage-date table of `location` at location index `loc`.
    const StageDateTable& load(const std::string& location, int loc = 0) {
        // Tests that leave pv.Kompartiment_Index alone read the _GW_ files. The D3 test sets it to
        // 1 for BBCH_SW_D3.tab.
        return load_stage_date_table(pv, t, cache, location, loc);
    }
};

// The main window on such a folder, for the crop-list rule of the stage-date loads.
struct WindowFolder : Folder {
    HeadlessHost host;
    // host is declared before w, so the window is built on a host that already exists.
    Tillora w{host};
    // The three lists of compartment 0, held by reference so tests fill and inspect the window's
    // own lists.
    List& Standort = w.Standort[0];
    List& Kultur = w.Kultur[0];
    List& BBCH_Stadium = w.BBCH_Stadium[0];
    // Copies the process values once, so the window's loads see this temporary folder; a later
    // change to pv does not reach w.pv.
    WindowFolder() { w.pv = pv; }
    // Lists the locations as the compartment switch does: add the entry, load it, select it.
    void list_locations(const std::vector<std::string>& names) {
        // Each entry is added before its load and selected only after it. So while a file loads,
        // the selection still names the previous entry, or nothing for the first one. The
        // crop-list rule depends on this order.
        Standort.clear();
        for (const std::string& name : names) {
            Standort.add(name);
            w.lade_BBCH_txt(name);
            Standort.select(Standort.count() - 1);
        }
    }
};

// ---------------------------------------------------------------- stage-date tables

const char* const kStageNames[11] = {"Sowing", "Emergence", "Leaves",  "Tillering",
                                     "Stem",   "Booting",   "Heading", "Flowering",
                                     "Fruit",  "Ripening",  "Harvest"};

// Line 1 with blanks around every name; `last` is what follows the TAB behind the tenth name.
std::string names_line(const std::string& last) {
    // Builds "Crop\t Sowing \t Emergence \t ... \t Ripening \t" followed by last, so the loader
    // must trim the blanks from names 1 to 10.
    std::string s = "Crop";
    for (int i = 0; i < 10; ++i) s += "\t " + std::string(kStageNames[i]) + " ";
    return s + "\t" + last;
}
// Eleven codes follow the heading field; the last one, 90, ends the line without a TAB.
const std::string kCodesLine = "Code\t0\t9\t10\t20\t30\t40\t50\t60\t70\t80\t90";

// A crop row: name, eleven stage-date texts, then `flag_rest` behind the TAB of field 11.
std::string crop_row(const std::string& name, const std::vector<std::string>& dates,
                     const std::string& flag_rest) {
    // Missing dates default to 01.01.01, so a test gives only the columns it checks. Counting the
    // crop name as field 0, the dates are fields 1 to 11 and flag_rest starts field 12.
    std::string s = name;
    for (int col = 0; col <= 10; ++col)
        s += "\t" + (col < static_cast<int>(dates.size()) ? dates[col] : std::string("01.01.01"));
    return s + "\t" + flag_rest;
}

std::string stage_file(const std::string& n_line, const std::vector<std::string>& rows,
                       const std::string& last_name = "Harvest\t") {
    std::vector<std::string> lines = {names_line(last_name), kCodesLine, n_line};
    lines.insert(lines.end(), rows.begin(), rows.end());
    return crlf(lines);
}

TEST(StageDateLoader, ReadsHeaderDatesAndFlagsAtTheLastLocationEntry) {
    Folder f;
    // Wheat's dates exercise the cleaning rules, and Maize's flag "1\t" reads as 1. The third row
    // has no TAB, so reading it would fault; N = 2 stops before it.
    f.write("BBCH_GW_Hamburg.tab",
            stage_file("2\tcrops", {crop_row(" Wheat ",
                                             {" not def. ", "5.04.01", "15.4.01", "Not def.", "",
                                              " 1.1.02 ", "x", "30.12.02"},
                                             ""),
                                    crop_row("Maize", {"01.05.01"}, "1\t"),
                                    "this row is past N and has no TABs"}));
    // Location index 1 puts this file in the second location slot. Stadium_Datum is indexed by
    // compartment, location, crop row and stage column.
    const StageDateTable& table = f.load("Hamburg", 1);

    for (int col = 0; col <= 10; ++col) EXPECT_EQ(f.t.Stadium_Name(col), kStageNames[col]) << col;
    const int codes[11] = {0, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    for (int col = 0; col <= 10; ++col) EXPECT_EQ(f.t.Stadium_Kode(col), codes[col]) << col;

    // Lower-case "not def." reads as empty, while "Not def." is kept, and blanks are trimmed. A
    // one-digit day gains a leading zero (5.04.01 gives 05.04.01, 1.1.02 gives 01.1.02) but a
    // one-digit month does not. Unset columns keep 01.01.01.
    const std::string wheat[11] = {"",  "05.04.01", "15.4.01",  "Not def.", "",        "01.1.02",
                                   "x", "30.12.02", "01.01.01", "01.01.01", "01.01.01"};
    for (int col = 0; col <= 10; ++col)
        EXPECT_EQ(f.t.Stadium_Datum(0, 1, 0, col), wheat[col]) << col;
    EXPECT_EQ(f.t.Stadium_Datum(0, 1, 1, 0), "01.05.01");
    EXPECT_EQ(f.t.Stadium_Datum(0, 1, 2, 0), "");  // past N
    EXPECT_EQ(f.t.Stadium_Datum(0, 0, 0, 1), "");  // another location
    // Wheat's flag field is empty at the line end and reads as 0.
    EXPECT_EQ(f.t.Kultur_Merker(0, 1, 0), 0);
    EXPECT_EQ(f.t.Kultur_Merker(0, 1, 1), 1);
    // The crop names, blanks removed, for the crop list.
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].crop, "Wheat");
    EXPECT_EQ(table.rows[1].crop, "Maize");
}

TEST(StageDateLoader, TheLastStageNameAndOpeningCodeComeFromTheRestOfTheLine) {
    struct Row {
        std::string last;        // behind the TAB of the tenth name
        std::string codes_tail;  // behind the TAB of the tenth code
        std::string name;
        int code;
    };
    // At the line end the last name keeps its blanks; after a TAB it is trimmed and the rest is
    // ignored. Codes lose inner blanks (" 9 0" gives 90) and are rounded (89.5 gives 90). Empty or
    // non-numeric codes read as 0.
    const Row rows[] = {
        {" Harvest  ", "90", " Harvest  ", 90},             // line end: blanks kept
        {" Harvest \tmore text", " 90 \t", "Harvest", 90},  // a TAB: trimmed, rest ignored
        {"", "\t 9 0\t", "", 90},
        {"Harvest\t", "89.5", "Harvest", 90},
        {"\t", "", "", 0},
        {"H\tx\ty", "x", "H", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("[" + r.last + "] [" + r.codes_tail + "]");
        Folder f;
        // The tail becomes the eleventh code field, so each row tests only the code of stage 10.
        std::string codes = "Code\t0\t9\t10\t20\t30\t40\t50\t60\t70\t80\t" + r.codes_tail;
        // With N = 0 no crop rows are read, so only the header lines matter.
        f.write("BBCH_SW_D3.tab", crlf({names_line(r.last), codes, "0\t"}));
        f.pv.Kompartiment_Index = 1;
        f.load("D3");
        EXPECT_EQ(f.t.Stadium_Name(10), r.name);
        EXPECT_EQ(f.t.Stadium_Kode(10), r.code);
        // The tenth name comes from its own TAB-closed field, whatever follows it.
        EXPECT_EQ(f.t.Stadium_Name(9), "Ripening");
    }
}

TEST(StageDateLoader, NCountsByItsWholePartAndRowsPastItAreNotRead) {
    struct Row {
        const char* n_line;
        int rows_read;
    };
    // The file holds exactly `rows_read` crop rows: reading one more would fail.
    const Row rows[] = {{"0\t", 0},         {"-1\t", 0},   {"0.9\t", 0},
                        {"abc\t", 0},       {"2\t", 2},    {"2.9\tx", 2},
                        {" 1 \tmore\t", 1}, {"1\t0\t", 1}, {"1001\t", 1001}};
    // Only the whole part of N counts: 0.9 gives 0 and 2.9 gives 2, a negative or non-numeric N
    // gives 0, and text after the TAB is ignored.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.n_line);
        Folder f;
        std::vector<std::string> crops;
        for (int k = 0; k < r.rows_read; ++k) crops.push_back(crop_row("C", {"02.02.01"}, "1"));
        f.write("BBCH_GW_Porto.tab", stage_file(r.n_line, crops));
        f.load("Porto");
        // Checks the first three crop slots and the last one. With N = 1001 the last slot holds a
        // row, so 1001 rows fit.
        for (int k : {0, 1, 2, kStageDateCrops - 1})
            EXPECT_EQ(f.t.Stadium_Datum(0, 0, k, 0), k < r.rows_read ? "02.02.01" : "") << k;
    }
    struct FaultRow {
        const char* n_line;
        int rows;  // the crop rows the file holds
        std::string message;
    };
    const std::string past_the_bound =
        "line 1005, field 1: Stadium_Datum(0, 0, 1001, 0): index 1001 is outside 0..1000";
    // An N past the tables' bound of 1001 crops reads no more than 1002 rows: a file that ends
    // before them faults there, and one that holds them at row 1002.
    const FaultRow faults[] = {
        {"3\t", 1, "line 5: the file ends before this line"},
        {"1000000000\t", 2, "line 6: the file ends before this line"},
        {"2000000\t", 1001, "line 1005: the file ends before this line"},
        {"1002\t", 1002, past_the_bound},
        {"1e9\t", 1003, past_the_bound},
    };
    for (const FaultRow& r : faults) {
        SCOPED_TRACE(r.n_line);
        Folder f;
        f.write("BBCH_GW_Porto.tab",
                stage_file(r.n_line, std::vector<std::string>(static_cast<std::size_t>(r.rows),
                                                              crop_row("C", {}, ""))));
        std::string got;
        try {
            // fault_message gives the text of the fault raised by the load, and the whole text is
            // compared.
            got = fault_message([&] { f.load("Porto"); });
        } catch (const std::bad_alloc&) {
            got = "std::bad_alloc";  // the rows of the whole N were made
        }
        // Each of these messages starts with the file name, then a comma and the position.
        EXPECT_EQ(got, "BBCH_GW_Porto.tab, " + r.message);
    }
}

TEST(StageDateLoader, TheCropListIsRefilledWhileTheFileAfterChateaudunIsRead) {
    WindowFolder f;
    // Each file names its crops differently, so the list shows which file filled it.
    for (const std::string loc : {"Chateaudun", "Hamburg", "Jokioinen"})
        f.write("BBCH_GW_" + loc + ".tab",
                stage_file("2\t", {crop_row(" " + loc + " wheat ", {}, ""),
                                   crop_row(loc + " maize", {}, "")}));
    // These entries show whether a load leaves, clears or refills the lists.
    f.Kultur.add("earlier crop");
    f.BBCH_Stadium.add("earlier stage");

    // Chateaudun loads while nothing is selected, so the lists stay as they were.
    f.Standort.add("Chateaudun");
    f.w.lade_BBCH_txt("Chateaudun");
    EXPECT_EQ(f.Kultur.entries(), std::vector<std::string>{"earlier crop"});
    EXPECT_EQ(f.BBCH_Stadium.count(), 1);
    f.Standort.select(0);

    // Hamburg loads while Chateaudun is selected. The crop list is replaced by Hamburg's trimmed
    // crop names, and the stage list is emptied.
    f.Standort.add("Hamburg");
    f.w.lade_BBCH_txt("Hamburg");
    EXPECT_EQ(f.Kultur.entries(), (std::vector<std::string>{"Hamburg wheat", "Hamburg maize"}));
    EXPECT_EQ(f.BBCH_Stadium.count(), 0);
    EXPECT_EQ(f.Kultur.selected(), -1);  // no selection is made
    f.Standort.select(1);

    // Hamburg, not Chateaudun, is now selected, so Jokioinen's load leaves Hamburg's crops in the
    // list.
    f.Standort.add("Jokioinen");
    f.w.lade_BBCH_txt("Jokioinen");
    EXPECT_EQ(f.Kultur.entries(), (std::vector<std::string>{"Hamburg wheat", "Hamburg maize"}));
    EXPECT_EQ(f.Standort.selected(), 1);  // the loader changes no selection
}

TEST(StageDateLoader, OnlyAnExactD1OrChateaudunSelectedFiresTheCropListRule) {
    struct Row {
        std::vector<std::string> locations;  // listed in this order
        bool refilled;
    };
    // The crop list is refilled only when the entry selected during a load is exactly "D1" or
    // "Chateaudun". list_locations then refills it with the second file's crops during that file's
    // load. A single file loads with nothing selected.
    const Row rows[] = {
        {{"D1", "D2"}, true},
        {{"Chateaudun", "Hamburg"}, true},
        {{"Hamburg", "Jokioinen"}, false},   // no Chateaudun
        {{"Hamburg", "Chateaudun"}, false},  // Chateaudun is last
        {{"chateaudun", "Hamburg"}, false},  // letter case counts
        {{"D1 x", "D2"}, false},
        {{"Chateaudun"}, false},  // a single file
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.locations.front());
        WindowFolder f;
        for (const std::string& loc : r.locations)
            f.write("BBCH_GW_" + loc + ".tab",
                    stage_file("1\t", {crop_row(loc + " crop", {}, "")}));
        // "kept" stays the only entry unless some load refilled the list.
        f.Kultur.add("kept");
        f.list_locations(r.locations);
        if (r.refilled)
            EXPECT_EQ(f.Kultur.entries(), std::vector<std::string>{r.locations[1] + " crop"});
        else
            EXPECT_EQ(f.Kultur.entries(), std::vector<std::string>{"kept"});
    }
}

TEST(StageDateLoader, FileNamesMatchWithoutRegardToLetterCaseAndFaultsNameTheFileAsFound) {
    Folder f;
    // The name differs from BBCH_GW_Hamburg.tab only in letter case, and the file is still found.
    // Its flag 256 makes the load fault, so the message shows the name as it was found.
    f.write("bbch_gw_Hamburg.TAB", stage_file("1\t", {crop_row("W", {}, "256")}));
    EXPECT_EQ(fault_message([&] { f.load("Hamburg"); }),
              "bbch_gw_Hamburg.TAB, line 4, field 12: 256 is outside the range 0..255");
    // A missing file is reported with the full path the loader built, in its usual letter case.
    EXPECT_EQ(fault_message([&] { f.load("Nowhere"); }),
              f.dir / "BBCH_GW_Nowhere.tab" + ": file not found");
}

TEST(StageDateLoader, FaultsNameTheLineTheFieldAndWhatWasFound) {
    struct Row {
        std::string file;
        std::string message;
    };
    // A 300-character date, longer than the 255 characters read after the first TAB.
    const std::string long_name(300, 'w');
    const Row rows[] = {
        {crlf({names_line("H"), "Code\t0\t9\t40000\t20\t30\t40\t50\t60\t70\t80\t90", "0\t"}),
         "line 2, field 3: 40000 is outside the range -32768..32767"},
        {crlf({names_line("H"), "Code\t0\t9\t10\t20\t30\t40\t50\t60\t70\t80\t-32768.6", "0\t"}),
         "line 2, field 11: -32768.6 is outside the range -32768..32767"},
        {crlf({"Crop\ta\tb\tc", kCodesLine, "0\t"}),
         "line 1, field 3: no TAB closes the field; found \"c\""},
        {crlf({names_line("H"), kCodesLine, "1"}),
         "line 3, field 0: no TAB closes the field; found \"1\""},
        {stage_file("1\t", {"Wheat\t01.01.01\t02.01.01"}),
         "line 4, field 2: no TAB closes the field; found \"02.01.01\""},
        {stage_file("1\t", {crop_row("W", {}, "-1")}),
         "line 4, field 12: -1 is outside the range 0..255"},
        // The rest behind the first TAB is cut to 255 characters: a long field loses its TAB.
        {stage_file("1\t", {crop_row("W", {long_name}, "")}),
         "line 4, field 1: no TAB closes the field; found \"" + std::string(60, 'w') + "...\""},
        // A row without any TAB lacks the one behind its crop name first.
        {stage_file("2\t", {crop_row("W", {}, ""), ""}),
         "line 5, field 0: no TAB closes the field; found \"\""},
        {crlf({names_line("H"), kCodesLine}), "line 3: the file ends before this line"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        Folder f;
        f.write("BBCH_GW_Hamburg.tab", r.file);
        // The found text is shortened to its first 60 characters followed by "...", as the
        // long-date row shows.
        EXPECT_EQ(fault_message([&] { f.load("Hamburg"); }), "BBCH_GW_Hamburg.tab, " + r.message);
    }
}

TEST(StageDateLoader, AtMost255CharactersBehindTheFirstTabAreRead) {
    // Behind the first TAB: the first date (n characters) and its TAB, ten dates of eight
    // characters with their TABs, then the flag "1".
    struct Row {
        std::size_t n;
        int flag;  // -1: the TAB behind field 11 is cut off
    };
    // After the first TAB the row holds n + 1 + 10 × 9 + 1 = n + 92 characters. n = 163 gives
    // exactly 255 and flag 1. n = 164 cuts off the "1", so the flag reads 0. n = 165 also cuts off
    // the TAB closing field 11, which is a fault.
    for (const Row r : {Row{163, 1}, Row{164, 0}, Row{165, -1}}) {
        SCOPED_TRACE(r.n);
        Folder f;
        // The quotes after stage_file hold "1" followed by a literal TAB character.
        f.write("BBCH_GW_Hamburg.tab",
                stage_file("1	", {crop_row("W", {std::string(r.n, 'x')}, "1")}));
        if (r.flag < 0) {
            EXPECT_EQ(fault_message([&] { f.load("Hamburg"); }),
                      "BBCH_GW_Hamburg.tab, line 4, field 11: no TAB closes the field; found "
                      "\"01.01.01\"");
        } else {
            f.load("Hamburg");
            // The long date is kept whole, and the last column is still reached.
            EXPECT_EQ(f.t.Stadium_Datum(0, 0, 0, 0), std::string(r.n, 'x'));
            EXPECT_EQ(f.t.Stadium_Datum(0, 0, 0, 10), "01.01.01");
            EXPECT_EQ(f.t.Kultur_Merker(0, 0, 0), r.flag);
        }
    }
}

TEST(StageDateLoader, AnEleventhFileFaultsAtItsFirstStoredCropRow) {
    WindowFolder f;
    std::vector<std::string> names;
    // Files L10 to L20, eleven in all, each hold one crop whose first date carries k mod 10, so
    // L19 gives 09.01.01.
    for (int k = 0; k < 11; ++k) {
        names.push_back("L" + std::to_string(10 + k));
        f.write("BBCH_GW_" + names.back() + ".tab",
                stage_file("1\t", {crop_row("C", {"0" + std::to_string(k % 10) + ".01.01"}, "")}));
    }
    // L20 is held back, so list_locations loads the first ten into location slots 0 to 9.
    names.pop_back();
    f.list_locations(names);  // ten files load
    EXPECT_EQ(f.w.t.Stadium_Datum(0, 9, 0, 0), "09.01.01");
    EXPECT_EQ(f.w.t.Stadium_Datum(0, 0, 0, 0), "00.01.01");
    EXPECT_EQ(f.w.t.Stadium_Datum(1, 9, 0, 0), "");  // the other compartment is not touched
    f.Standort.add("L20");
    EXPECT_EQ(
        fault_message([&] { f.w.lade_BBCH_txt("L20"); }),
        "BBCH_GW_L20.tab, line 4, field 1: Stadium_Datum(0, 10, 0, 0): index 10 is outside 0..9");
}

// ---------------------------------------------------------------- interception and pictures

// A row of a half: the leading fields, a crop name, then 100 values each closed by a TAB.
std::string value_row(const std::string& lead, const std::string& name,
                      const std::map<int, std::string>& values, const std::string& other = "0") {
    // With a one-field groundwater lead, the name is field 1 and code k is field k + 2. A
    // surface-water lead puts the crop and planting numbers first. values sets chosen codes, and
    // other fills the rest.
    std::string s = lead + name + "\t";
    for (int code = 0; code <= 99; ++code) {
        auto it = values.find(code);
        s += (it != values.end() ? it->second : other) + "\t";
    }
    return s;
}

std::string interception_file(const std::string& line1, const std::vector<std::string>& first,
                              const std::vector<std::string>& second) {
    std::vector<std::string> lines = {line1, "Crop interception", "flag\tcrop\t0\t1"};
    lines.insert(lines.end(), first.begin(), first.end());
    lines.push_back("Possible codes");
    lines.insert(lines.end(), second.begin(), second.end());
    // This line has no TAB, so reading past the second half would fault.
    lines.push_back("not read: no TAB here");
    return crlf(lines);
}

// A picture table: heading, then the given rows for codes 0.., the others "e" alone.
std::string picture_file(const std::map<int, std::string>& rows) {
    std::vector<std::string> lines = {"Picture\tcrop\te"};
    for (int code = 0; code <= 99; ++code) {
        auto it = rows.find(code);
        lines.push_back(it != rows.end() ? it->second : "e");
    }
    return crlf(lines);
}

TEST(InterceptionLoader, ReadsBothHalvesOfAGroundwaterTable) {
    Folder f;
    f.t.Interception_Prozent(0, 2, 0) = 33;  // a row past N keeps what it had
    f.t.Interception_Prozent(1, 0, 0) = 44;  // the other compartment is not touched
    // Crop 2 lies past N = 2, so its possible codes and its flag must survive the load.
    f.t.moegliches_Stadium(2, 5) = 7;
    f.t.GW_Auswahl(2) = 9;
    f.t.Crop_Nummer(0) = 55;  // surface-water numbers are not written by a groundwater load
    f.write(
        "crop_GW_Interception.Tab",
        interception_file("  2",
                          {value_row("1\t", "Winter wheat", {{0, "0"}, {5, "72.5"}, {99, "100"}}),
                           value_row("\t", "Barley", {{10, "-3"}, {11, "1e1"}}, "25")},
                          {value_row("0\t", "Winter wheat", {{0, "1"}, {5, "0.5"}, {6, "1.5"}}),
                           value_row(" 1.5 \t", "Barley", {{99, "1"}}, "2.5")}));
    f.write("picture_GW.tab", picture_file({{3, "03\t7\t8\te"}}));
    lade_moegliche_BBCH_Stadien_und_crop_interception(f.pv, f.t, f.cache, 0);

    EXPECT_EQ(f.t.Anzahl_Kulturen, 2);
    EXPECT_DOUBLE_EQ(f.t.Interception_Prozent(0, 0, 5), 72.5);
    EXPECT_DOUBLE_EQ(f.t.Interception_Prozent(0, 0, 99), 100);
    EXPECT_DOUBLE_EQ(f.t.Interception_Prozent(0, 0, 98), 0);
    EXPECT_DOUBLE_EQ(f.t.Interception_Prozent(0, 1, 10), -3);
    // "1e1" reads as 10, and Barley's default "25" fills every code that is not given.
    EXPECT_DOUBLE_EQ(f.t.Interception_Prozent(0, 1, 11), 10);
    EXPECT_DOUBLE_EQ(f.t.Interception_Prozent(0, 1, 0), 25);
    // Code slot 100 exists in the table but has no column in the file, so it stays 0.
    EXPECT_DOUBLE_EQ(f.t.Interception_Prozent(0, 0, 100), 0);
    EXPECT_DOUBLE_EQ(f.t.Interception_Prozent(0, 2, 0), 33);
    EXPECT_DOUBLE_EQ(f.t.Interception_Prozent(1, 0, 0), 44);

    // The possible half rounds halves to the even neighbour: 0.5 gives 0, and 1.5 and 2.5 both
    // give 2.
    EXPECT_EQ(f.t.moegliches_Stadium(0, 0), 1);
    EXPECT_EQ(f.t.moegliches_Stadium(0, 5), 0);  // 0.5 rounds to 0
    EXPECT_EQ(f.t.moegliches_Stadium(0, 6), 2);  // 1.5 rounds to 2
    EXPECT_EQ(f.t.moegliches_Stadium(1, 0), 2);  // 2.5 rounds to 2
    EXPECT_EQ(f.t.moegliches_Stadium(1, 99), 1);
    EXPECT_EQ(f.t.moegliches_Stadium(2, 5), 7);

    // The possible-stage half's export flag replaces the first half's.
    EXPECT_EQ(f.t.GW_Auswahl(0), 0);
    // Barley's flag " 1.5 " is trimmed and rounded to 2, replacing the first half's empty flag.
    EXPECT_EQ(f.t.GW_Auswahl(1), 2);
    EXPECT_EQ(f.t.GW_Auswahl(2), 9);
    EXPECT_EQ(f.t.Crop_Nummer(0), 55);

    // The picture table was read after it.
    EXPECT_EQ(f.t.Bild_Nummer(0, 3), 7);
    EXPECT_EQ(f.t.Bild_Nummer(1, 3), 8);
    EXPECT_EQ(f.t.Bild_Nummer(0, 4), -1);
}

TEST(InterceptionLoader, AnEmptyExportFlagReadsZero) {
    Folder f;
    // Seeded with 1 so the test sees the empty flag actually written as 0.
    f.t.GW_Auswahl(0) = 1;
    f.write("crop_GW_Interception.Tab",
            interception_file("1", {value_row("\t", "Oats", {})}, {value_row("\t", "Oats", {})}));
    f.write("picture_GW.tab", picture_file({}));
    lade_moegliche_BBCH_Stadien_und_crop_interception(f.pv, f.t, f.cache, 0);
    EXPECT_EQ(f.t.GW_Auswahl(0), 0);
}

TEST(InterceptionLoader, ASurfaceWaterLoadLeavesTheGroundwaterTablesAlone) {
    Folder f;
    // These file names differ from the loader's only in letter case.
    f.write("Crop_GW_interception.tab",
            interception_file(
                "2", {value_row("1\t", "Wheat", {{20, "40"}}), value_row("1\t", "Maize", {})},
                {value_row("1\t", "Wheat", {{20, "1"}, {30, "1"}}),
                 value_row("0\t", "Maize", {{50, "1"}})}));
    f.write("Picture_GW.tab", picture_file({{20, "20\t11\t12\te"}, {30, "30\t13\te"}}));
    f.write("CROP_SW_INTERCEPTION.TAB",
            interception_file("1", {value_row("99\t1\t", "Wheat", {{20, "65"}})},
                              {value_row("12\t3\t", "Wheat", {{40, "1"}})}));
    f.write("picture_sw.TAB", picture_file({{40, "40\t5\te"}}));

    // The groundwater load fills picture numbers first, so the later surface-water load must clear
    // them.
    lade_moegliche_BBCH_Stadien_und_crop_interception(f.pv, f.t, f.cache, 0);
    EXPECT_EQ(f.t.Bild_Nummer(1, 20), 12);
    f.pv.Kompartiment_Index = 1;
    // Both pv.Kompartiment_Index and the argument are 1 for this load.
    lade_moegliche_BBCH_Stadien_und_crop_interception(f.pv, f.t, f.cache, 1);

    // The surface-water count replaces the groundwater count of 2.
    EXPECT_EQ(f.t.Anzahl_Kulturen, 1);
    // Interception_Prozent is kept per compartment, so groundwater's 40 at code 20 stays beside
    // surface water's 65.
    EXPECT_DOUBLE_EQ(f.t.Interception_Prozent(0, 0, 20), 40);
    EXPECT_DOUBLE_EQ(f.t.Interception_Prozent(1, 0, 20), 65);
    // GW_Auswahl keeps the groundwater possible half's flags, 1 and 0.
    EXPECT_EQ(f.t.GW_Auswahl(0), 1);
    EXPECT_EQ(f.t.GW_Auswahl(1), 0);
    // The possible-stage half's numbers replace the interception half's (99 and 1).
    EXPECT_EQ(f.t.Crop_Nummer(0), 12);
    EXPECT_EQ(f.t.Planting_Nummer(0), 3);
    // The possible codes of the surface-water crop replace those of the groundwater crop 0;
    // crop 1, which the surface-water table does not reach, keeps its row.
    EXPECT_EQ(f.t.moegliches_Stadium(0, 20), 0);
    EXPECT_EQ(f.t.moegliches_Stadium(0, 40), 1);
    EXPECT_EQ(f.t.moegliches_Stadium(1, 50), 1);
    // No groundwater picture number survives.
    EXPECT_EQ(f.t.Bild_Nummer(0, 40), 5);
    for (int crop = 0; crop <= 1; ++crop)
        for (int code : {20, 30}) EXPECT_EQ(f.t.Bild_Nummer(crop, code), -1) << crop << " " << code;
}

TEST(InterceptionLoader, ASurfaceWaterRowBeginsWithTheCropAndPlantingNumbers) {
    Folder f;
    f.pv.Kompartiment_Index = 1;
    // The lead "99\t1\t" puts crop number 99 and planting number 1 before the name; the name and
    // values follow as in a groundwater row.
    f.write("crop_SW_Interception.Tab",
            interception_file("1", {value_row("99\t1\t", "Potatoes", {{0, "5"}})},
                              {value_row("99\t1\t", "Potatoes", {{0, "1"}})}));
    f.write("picture_SW.tab", picture_file({}));
    lade_moegliche_BBCH_Stadien_und_crop_interception(f.pv, f.t, f.cache, 1);
    EXPECT_EQ(f.t.Crop_Nummer(0), 99);
    EXPECT_EQ(f.t.Planting_Nummer(0), 1);
    // Interception values go to compartment 1; code 1 takes value_row's default "0".
    EXPECT_DOUBLE_EQ(f.t.Interception_Prozent(1, 0, 0), 5);
    EXPECT_DOUBLE_EQ(f.t.Interception_Prozent(1, 0, 1), 0);
    EXPECT_EQ(f.t.moegliches_Stadium(0, 0), 1);
}

TEST(InterceptionLoader, LineOneHoldsTheCountAndNothingBehindItIsRead) {
    // Each text reads as the count 1: blanks before the number are skipped and whatever follows
    // the leading number is ignored.
    for (const std::string line1 : {"1", "   1", "1\tcrops", "1 crops", "1,2", "1.4", " 1 "}) {
        SCOPED_TRACE("[" + line1 + "]");
        Folder f;
        f.write("crop_GW_Interception.Tab",
                interception_file(line1, {value_row("1\t", "Rye", {{0, "8"}})},
                                  {value_row("1\t", "Rye", {{0, "1"}})}));
        f.write("picture_GW.tab", picture_file({}));
        lade_moegliche_BBCH_Stadien_und_crop_interception(f.pv, f.t, f.cache, 0);
        EXPECT_EQ(f.t.Anzahl_Kulturen, 1);
        EXPECT_DOUBLE_EQ(f.t.Interception_Prozent(0, 0, 0), 8);
    }
    // No crop rows: two headings and one heading line are all that is read.
    Folder f;
    f.write("crop_GW_Interception.Tab", crlf({"0", "h", "h", "h"}));
    f.write("picture_GW.tab", picture_file({}));
    lade_moegliche_BBCH_Stadien_und_crop_interception(f.pv, f.t, f.cache, 0);
    EXPECT_EQ(f.t.Anzahl_Kulturen, 0);
}

TEST(InterceptionLoader, FaultsNameTheLineTheFieldAndWhatWasFound) {
    struct Row {
        std::string file;
        std::string message;
    };
    // A valid groundwater row for Rye, with every value 0.
    const std::string ok = value_row("1\t", "Rye", {});
    std::string no_last_tab = ok;
    // Drops the TAB that closes the last value, code 99 in field 101.
    no_last_tab.pop_back();
    const Row rows[] = {
        {interception_file("1", {value_row("1\t", "Rye", {{5, ""}})}, {ok}),
         "line 4, field 7: \"\" is not a number"},
        {interception_file("1", {value_row("1\t", "Rye", {{12, "7,5"}})}, {ok}),
         "line 4, field 14: \"7,5\" is not a number"},
        {interception_file("1", {ok}, {value_row("1\t", "Rye", {{0, "x"}})}),
         "line 6, field 2: \"x\" is not a number"},
        {interception_file("1", {ok}, {value_row("1\t", "Rye", {{3, "40000"}})}),
         "line 6, field 5: 40000 is outside the range -32768..32767"},
        {interception_file("1", {value_row("300\t", "Rye", {})}, {ok}),
         "line 4, field 0: 300 is outside the range 0..255"},
        {interception_file("1", {no_last_tab}, {ok}),
         "line 4, field 101: no TAB closes the field; found \"0\""},
        // 500 characters behind the first TAB: the long crop name pushes the last TABs out.
        {interception_file("1", {value_row("1\t", std::string(400, 'r'), {})}, {ok}),
         "line 4, field 51: no TAB closes the field; found \"0\""},
        {crlf({"2", "h", "h", ok, ok, "h", ok}), "line 8: the file ends before this line"},
        {crlf({"x2", "h", "h"}), "line 1: \"x2\" is not a number of crop rows"},
        {crlf({"", "h", "h"}), "line 1: \"\" is not a number of crop rows"},
        {crlf({"40000", "h", "h"}), "line 1: 40000 is outside the range -32768..32767"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        Folder f;
        f.write("crop_GW_Interception.Tab", r.file);
        f.write("picture_GW.tab", picture_file({}));
        // For the long-name row, 400 + 1 + 49 × 2 = 499 characters after the first TAB reach the
        // TAB closing field 50. Field 51's "0" is character 500, and its TAB is past the cut.
        EXPECT_EQ(fault_message([&] {
                      lade_moegliche_BBCH_Stadien_und_crop_interception(f.pv, f.t, f.cache, 0);
                  }),
                  "crop_GW_Interception.Tab, " + r.message);
    }
}

TEST(InterceptionLoader, A102ndCropRowHasNoPlaceInTheExportTables) {
    // One run per compartment: the lead is the flag for groundwater, and the crop and planting
    // numbers for surface water.
    for (int c : {0, 1}) {
        SCOPED_TRACE(c);
        Folder f;
        f.pv.Kompartiment_Index = static_cast<std::uint8_t>(c);
        const std::string lead = c == 0 ? "1\t" : "5\t2\t";
        // 102 identical rows in each half, each with interception 9 at code 0.
        std::vector<std::string> rows(102, value_row(lead, "Crop", {{0, "9"}}));
        const std::string tag = f.pv.Kompartiment_Kennung[c];
        // The tag builds crop_GW_Interception.Tab or crop_SW_Interception.Tab. Its first three
        // characters build picture_GW.tab or picture_SW.tab.
        f.write("crop" + tag + "Interception.Tab", interception_file("102", rows, rows));
        f.write("picture" + tag.substr(0, 3) + ".tab", picture_file({}));
        EXPECT_EQ(fault_message([&] {
                      lade_moegliche_BBCH_Stadien_und_crop_interception(f.pv, f.t, f.cache, c);
                  }),
                  "crop" + tag + "Interception.Tab, line 105, field 0: " +
                      (c == 0 ? "GW_Auswahl" : "Crop_Nummer") +
                      "(101): index 101 is outside 0..100");
        // The count was stored before the fault and stays 102.
        EXPECT_EQ(f.t.Anzahl_Kulturen, 102);
        EXPECT_DOUBLE_EQ(f.t.Interception_Prozent(c, 100, 0), 9);  // the 101st row was read
    }
}

TEST(InterceptionLoader, MissingFilesAreFaultsNamingThePath) {
    Folder f;
    // With neither file present, the interception table is reported; once it exists, the missing
    // picture table is reported.
    EXPECT_EQ(fault_message([&] {
                  lade_moegliche_BBCH_Stadien_und_crop_interception(f.pv, f.t, f.cache, 0);
              }),
              f.dir / "crop_GW_Interception.Tab" + ": file not found");
    f.write("crop_GW_Interception.Tab", crlf({"0", "h", "h", "h"}));
    EXPECT_EQ(fault_message([&] {
                  lade_moegliche_BBCH_Stadien_und_crop_interception(f.pv, f.t, f.cache, 0);
              }),
              f.dir / "picture_GW.tab" + ": file not found");
}

TEST(PictureLoader, EachRowGivesTheCropsPicturesUpToItsClosingE) {
    Folder f;
    f.t.Bild_Nummer(50, 50) = 3;  // an earlier load's entry goes
    // An empty cell gives -1 and text gives 0. Blanks are removed (" 1 2" gives 12), and halves
    // round to even (2.5 gives 2, 3.5 gives 4). Code 99's row reaches crop column 100 after 100
    // TABs.
    f.write("picture_GW.tab", picture_file({{0, "00\t12\t\t13\te"},
                                            {1, "01\tx\t 7 \te"},
                                            {2, "02\t2.5\t3.5\t 1 2\te"},
                                            {3, "03\t\te"},
                                            {99, "99\t" + std::string(100, '\t') + "207\te"}}));
    lade_Picture_tab(f.pv, f.t, f.cache);
    EXPECT_EQ(f.t.Bild_Nummer(0, 0), 12);
    EXPECT_EQ(f.t.Bild_Nummer(1, 0), -1);
    // Crop 1's cell is empty and crop 2 reads 13; every column after the closing "e" is -1.
    EXPECT_EQ(f.t.Bild_Nummer(2, 0), 13);
    for (int crop = 3; crop <= 100; ++crop) EXPECT_EQ(f.t.Bild_Nummer(crop, 0), -1) << crop;
    EXPECT_EQ(f.t.Bild_Nummer(0, 1), 0);  // not a number: picture 0
    EXPECT_EQ(f.t.Bild_Nummer(1, 1), 7);
    EXPECT_EQ(f.t.Bild_Nummer(0, 2), 2);
    EXPECT_EQ(f.t.Bild_Nummer(1, 2), 4);
    EXPECT_EQ(f.t.Bild_Nummer(2, 2), 12);
    EXPECT_EQ(f.t.Bild_Nummer(0, 3), -1);
    EXPECT_EQ(f.t.Bild_Nummer(0, 4), -1);  // the row "e" alone
    EXPECT_EQ(f.t.Bild_Nummer(100, 99), 207);
    EXPECT_EQ(f.t.Bild_Nummer(99, 99), -1);
    // The whole table is reset before reading, so the seeded 3 is gone.
    EXPECT_EQ(f.t.Bild_Nummer(50, 50), -1);
}

TEST(PictureLoader, FaultsNameTheLineTheFieldAndWhatWasFound) {
    struct Row {
        std::string row;  // the row of code 4, line 6
        std::string message;
    };
    // The last field must be exactly "e" and must end the line. A trailing TAB, a blank, a capital
    // E or a missing e all fault, naming the field found instead. 102 TABs after the code field
    // reach crop column 101, past 0..100.
    const Row rows[] = {
        {"04\t5\te\t", "line 6, field 3: the row does not end with the field \"e\"; found \"\""},
        {"04\t5\te ", "line 6, field 2: the row does not end with the field \"e\"; found \"e \""},
        {"04\t5\tE", "line 6, field 2: the row does not end with the field \"e\"; found \"E\""},
        {"04\t5", "line 6, field 1: the row does not end with the field \"e\"; found \"5\""},
        {"", "line 6, field 1: the row does not end with the field \"e\"; found \"\""},
        {"04\t40000\te", "line 6, field 1: 40000 is outside the range -32768..32767"},
        {"04\t" + std::string(102, '\t') + "e",
         "line 6, field 102: Bild_Nummer(101, 4): index 101 is outside 0..100"},
        {"04\t1" + std::string(260, ' ') + "\te",
         "line 6, field 1: the row does not end with the field \"e\"; found \"1" +
             std::string(59, ' ') + "...\""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        Folder f;
        f.write("picture_GW.tab", picture_file({{4, r.row}}));
        EXPECT_EQ(fault_message([&] { lade_Picture_tab(f.pv, f.t, f.cache); }),
                  "picture_GW.tab, " + r.message);
    }
    Folder f;
    f.write("picture_GW.tab", crlf({"heading", "e", "e"}));
    EXPECT_EQ(fault_message([&] { lade_Picture_tab(f.pv, f.t, f.cache); }),
              "picture_GW.tab, line 4: the file ends before this line");
}

TEST(PictureLoader, AtMost255CharactersBehindTheFirstTabAreRead) {
    // Behind the first TAB: "5", blanks up to n characters, a TAB and the closing "e".
    for (std::size_t n : {253u, 254u}) {
        SCOPED_TRACE(n);
        Folder f;
        // "5" and n - 1 blanks make field 1 n characters long, followed by a TAB and "e".
        f.write("picture_GW.tab", picture_file({{4, "04\t5" + std::string(n - 1, ' ') + "\te"}}));
        // The row holds n + 2 characters after the first TAB. n = 253 fits in 255, while n = 254
        // loses the "e" and leaves field 2 empty.
        if (n == 253) {
            lade_Picture_tab(f.pv, f.t, f.cache);
            EXPECT_EQ(f.t.Bild_Nummer(0, 4), 5);
        } else {
            EXPECT_EQ(fault_message([&] { lade_Picture_tab(f.pv, f.t, f.cache); }),
                      "picture_GW.tab, line 6, field 2: the row does not end with the field "
                      "\"e\"; found \"\"");
        }
    }
}

TEST(PictureLoader, ARowMayHoldAllOf101CropColumns) {
    Folder f;
    // 100 TABs after the code field leave crops 0 to 99 empty, so "1" lands in crop column 100,
    // the last.
    f.write("picture_GW.tab", picture_file({{7, "07\t" + std::string(100, '\t') + "1\te"}}));
    lade_Picture_tab(f.pv, f.t, f.cache);
    EXPECT_EQ(f.t.Bild_Nummer(100, 7), 1);
}

// ---------------------------------------------------------------- climate files

// Characters 1 to 9 hold the date, 10 to 18 the value; more columns follow that are not read.
std::string day_line(int day, const std::string& value) {
    // The date and its blank take nine characters. The value, padded on the left to nine
    // characters, then fills characters 10 to 18.
    char date[16];
    std::snprintf(date, sizeof date, "%02d.%02d.07 ", day % 28 + 1, day / 28 % 12 + 1);
    std::string v = value;
    if (v.size() < 9) v.insert(0, 9 - v.size(), ' ');
    return date + v + "  9.999  7";
}

struct ClimateFolder : Folder {
    // Whether the files of a location end their lines with a LF alone (by location code).
    std::string lf_only_at;
    // The file whose last line has no line end, named as `edit` gets it ("T_26.cli").
    std::string no_last_line_end;
    // Every file: a heading and 365 days of value 0; `edit` may change any file's lines.
    void write_all(const std::function<void(const std::string&, std::vector<std::string>&)>& edit) {
        // Nine locations times the twenty years 07 to 26 give 180 files, named like "C_07.cli".
        const char* codes = "CHJKNPOST";
        for (int p = 0; p < 9; ++p)
            for (int year = 7; year <= 26; ++year) {
                char name[16];
                std::snprintf(name, sizeof name, "%c_%02d.cli", codes[p], year);
                std::vector<std::string> lines = {"Date      Rain(cm)"};
                // Line k holds day k, so lines[d] is the line for day d.
                for (int d = 1; d <= 365; ++d) lines.push_back(day_line(d, "0.000"));
                edit(name, lines);
                // Thiva's files are present in lower case.
                std::string on_disk = codes[p] == 'T' ? "t" + std::string(name + 1) : name;
                std::string bytes = crlf(lines);
                // Locations listed in lf_only_at get LF line ends instead of CR LF.
                if (lf_only_at.find(codes[p]) != std::string::npos) {
                    bytes.clear();
                    for (const std::string& l : lines) bytes += l + "\n";
                }
                // Strips the trailing line end from the one named file only.
                if (name == no_last_line_end && !lines.empty())
                    bytes.resize(bytes.find_last_not_of("\r\n") + 1);
                write("climate files/" + on_disk, bytes);
            }
    }
};

TEST(ClimateLoader, TheMeanOfTwentyYearsPerLocationAndDay) {
    ClimateFolder f;
    // Day 1 is 0.5 everywhere. Day 3 holds 2.0 in ten H files, and C_12 gets a day 366 of 1.2. Day
    // 2 lines are too short to hold a value. T files get a short value and S files a word.
    f.write_all([](const std::string& name, std::vector<std::string>& lines) {
        lines[1] = day_line(1, "0.5");  // day 1: 0.5 in every file
        // name < "H_17" compares as text, so only H_07 to H_16 qualify, ten files.
        if (name[0] == 'H' && name < "H_17") lines[3] = day_line(3, " 2.0  ");  // ten files
        if (name == "C_12.cli") lines.push_back(day_line(366, "1.2"));
        lines[2] = "02.01.07";                           // shorter than ten characters
        if (name[0] == 'T') lines[4] = "04.01.07 0.25";  // fewer than nine characters
        if (name[0] == 'S') lines[5] = "05.01.07 rain";
    });
    f.t.Niederschlag_Mittel(1, 100) = 99;  // reset before the location is read
    std::vector<double> at_events;
    // The callback reads the day-1 mean of location at_events.size() + 1, so the k-th event checks
    // location k.
    lade_Klimadateien(f.pv, f.t, [&] {
        at_events.push_back(f.t.Niederschlag_Mittel(static_cast<int>(at_events.size()) + 1, 1));
    });
    // One event after each location's twenty files, when its days are complete.
    EXPECT_EQ(at_events, std::vector<double>(9, 5.0));
    // Each mean is ten times the average of the twenty values: day 1 gives 0.5 × 20 / 20 × 10 =
    // 5.0.
    for (int p = 1; p <= 9; ++p) {
        EXPECT_DOUBLE_EQ(f.t.Niederschlag_Mittel(p, 1), 5.0) << p;
        EXPECT_DOUBLE_EQ(f.t.Niederschlag_Mittel(p, 2), 0.0) << p;
        EXPECT_DOUBLE_EQ(f.t.Niederschlag_Mittel(p, 0), 0.0) << p;
    }
    // For location 2's day 3, ten files of 2.0 give 20 / 20 × 10 = 10.0. C_12's day 366 gives 1.2
    // / 20 × 10 = 0.6.
    EXPECT_DOUBLE_EQ(f.t.Niederschlag_Mittel(2, 3), 10.0);
    EXPECT_DOUBLE_EQ(f.t.Niederschlag_Mittel(1, 3), 0.0);
    EXPECT_DOUBLE_EQ(f.t.Niederschlag_Mittel(1, 366), 0.6);
    EXPECT_DOUBLE_EQ(f.t.Niederschlag_Mittel(2, 366), 0.0);
    // Location 9's "0.25", shorter than the field, still reads as 0.25 and gives 2.5. Location 8's
    // "rain" reads as 0.
    EXPECT_DOUBLE_EQ(f.t.Niederschlag_Mittel(9, 4), 2.5);
    EXPECT_DOUBLE_EQ(f.t.Niederschlag_Mittel(8, 5), 0.0);
    EXPECT_DOUBLE_EQ(f.t.Niederschlag_Mittel(1, 100), 0.0);
    // Location index 0 and day index 0 are never filled.
    EXPECT_DOUBLE_EQ(f.t.Niederschlag_Mittel(0, 1), 0.0);
}

TEST(ClimateLoader, FilesWithLineFeedsAloneGiveTheMeansOfTheirCrLfTwins) {
    auto values = [](const std::string&, std::vector<std::string>& lines) {
        // Every seventh day from day 1 holds 0.25.
        for (int d = 1; d <= 365; d += 7) lines[static_cast<std::size_t>(d)] = day_line(d, "0.25");
    };
    ClimateFolder crlf_files, lf_files;
    // Locations 1, 4 and 9 use LF alone; location 9's files are also in lower case.
    lf_files.lf_only_at = "CKT";
    crlf_files.write_all(values);
    lf_files.write_all(values);
    lade_Klimadateien(crlf_files.pv, crlf_files.t, {});
    lade_Klimadateien(lf_files.pv, lf_files.t, {});
    // Exact equality over every day up to 375, so both line-end styles must parse identically.
    for (int p = 1; p <= 9; ++p)
        for (int d = 1; d <= 375; ++d)
            ASSERT_EQ(lf_files.t.Niederschlag_Mittel(p, d), crlf_files.t.Niederschlag_Mittel(p, d))
                << p << " " << d;
    // Day 8 is 1 + 7, so it gives 0.25 × 10 = 2.5.
    EXPECT_DOUBLE_EQ(lf_files.t.Niederschlag_Mittel(1, 8), 2.5);
}

TEST(ClimateLoader, AFileWithOnlyItsHeadingAddsNothing) {
    ClimateFolder f;
    f.write_all([](const std::string& name, std::vector<std::string>& lines) {
        lines[1] = day_line(1, "0.5");
        // O_20 keeps only its heading line.
        if (name == "O_20.cli") lines.resize(1);
    });
    lade_Klimadateien(f.pv, f.t, {});
    // Location 7's mean still divides by twenty: 0.5 × 19 / 20 × 10 = 4.75. Location 6, with all
    // twenty values, gives 5.0.
    EXPECT_DOUBLE_EQ(f.t.Niederschlag_Mittel(7, 1), 4.75);
    EXPECT_DOUBLE_EQ(f.t.Niederschlag_Mittel(6, 1), 5.0);
}

TEST(ClimateLoader, ADayValueReadsAsItsFieldWithBlanksRemoved) {
    // Fields of every shape near the usual one ("    0.060"), cut or padded to nine
    // characters, in lines with and without further columns and shorter than the field.
    const char* const pads[] = {"", " ", "    ", "      "};
    const char* const wholes[] = {"",      "0",      "7",   "12", "123", "1234",
                                  "12345", "123456", "1 2", "-1", "+1",  "x"};
    const char* const points[] = {"", ".", ","};
    const char* const fractions[] = {"", "5", "25", "000", "060", "999", "1234", "0 1"};
    const char* const tails[] = {"", " ", "  9.999", "\t", "e2"};
    // Counts the cases whose value field has the usual shape: nine characters with a point at the
    // sixth.
    int usual = 0;
    for (const char* pad : pads)
        for (const char* whole : wholes)
            for (const char* point : points)
                for (const char* fraction : fractions)
                    for (const char* tail : tails) {
                        std::string field = std::string(pad) + whole + point + fraction;
                        // Only fields without a tail are padded to nine characters, so a tail may
                        // move into characters 10 to 18.
                        if (field.size() < 9 && *tail == '\0')
                            field.insert(0, 9 - field.size(), ' ');
                        // Cuts 0, 4, 8 and so on characters off the end of the field, down to
                        // lines shorter than the value's start.
                        for (std::size_t cut = 0; cut <= field.size() + 1; cut += 4) {
                            const std::string line =
                                "01.01.07 " +
                                field.substr(0, field.size() - std::min(cut, field.size())) + tail;
                            // The reference takes characters 10 to 18 of the line, at most nine,
                            // trims the blanks and reads the leading number. Lines of nine
                            // characters or fewer give an empty view.
                            const std::string_view chars = line.size() > 9
                                                               ? std::string_view(line).substr(9, 9)
                                                               : std::string_view();
                            const double expected = leading_number(trim_blanks_view(chars));
                            EXPECT_EQ(climate_day_value(line), expected) << '"' << line << '"';
                            usual += chars.size() == 9 && chars[5] == '.';
                        }
                    }
    EXPECT_GT(usual, 100);  // the usual shape was among them
    // The edge lines are empty, date only, date and blank, a value filling all nine characters,
    // and the usual shape.
    for (const char* line :
         {"", "01.01.07", "01.01.07 ", "01.01.07 12345.678", "01.01.07     0.060"})
        EXPECT_EQ(climate_day_value(line),
                  leading_number(trim_blanks_view(std::string_view(line).size() > 9
                                                      ? std::string_view(line).substr(9, 9)
                                                      : std::string_view())))
            << line;
    EXPECT_EQ(climate_day_value("01.01.07     0.060  9.999  7"), 0.06);
    // "12345.678" fills all nine characters and is read whole.
    EXPECT_EQ(climate_day_value("01.01.07 12345.678"), 12345.678);
}

TEST(ClimateLoader, FaultsNameTheFileAndLineAlsoWhereNoStatisticsAreBuilt) {
    // K_09 gains eleven lines, days 366 to 376; day 376 has no slot, since the statistics end at
    // day 375.
    auto day_376_in_K_09 = [](const std::string& name, std::vector<std::string>& lines) {
        if (name == "K_09.cli")
            for (int d = 366; d <= 376; ++d) lines.push_back(day_line(d, "0.1"));
    };
    // P_26 becomes an empty file, not a missing one.
    auto P_26_empty = [](const std::string& name, std::vector<std::string>& lines) {
        if (name == "P_26.cli") lines.clear();
    };
    struct Row {
        std::function<void(const std::string&, std::vector<std::string>&)> edit;
        std::string message;
        std::string no_last_line_end;
    };
    const std::string no_place_for_day_376 =
        "climate files/K_09.cli, line 377: day 376 has no place in the rainfall statistics "
        "(Niederschlag_Mittel(4, 376): index 376 is outside 0..375)";
    const Row rows[] = {
        {day_376_in_K_09, no_place_for_day_376, ""},
        // The last day line counts also without its line end.
        {day_376_in_K_09, no_place_for_day_376, "K_09.cli"},
        {P_26_empty, "climate files/P_26.cli, line 1: the file ends before this line", ""},
    };
    // A run builds no statistics, since it draws no chart, but reads every file all the same.
    for (bool build : {true, false}) {
        // With build false the same files are read, and the expected messages are identical in
        // both modes.
        SCOPED_TRACE(build ? "statistics built" : "files only checked");
        for (const Row& r : rows) {
            SCOPED_TRACE(r.message + (r.no_last_line_end.empty() ? "" : ", no last line end"));
            ClimateFolder f;
            f.no_last_line_end = r.no_last_line_end;
            f.write_all(r.edit);
            EXPECT_EQ(fault_message([&] { lade_Klimadateien(f.pv, f.t, {}, build); }), r.message);
        }
        ClimateFolder f;
        f.write_all([](const std::string&, std::vector<std::string>&) {});
        // Removing one file from the middle makes the load fault with that file's full path.
        std::remove((f.dir / "climate files/S_15.cli").c_str());
        EXPECT_EQ(fault_message([&] { lade_Klimadateien(f.pv, f.t, {}, build); }),
                  f.dir / "climate files/S_15.cli" + ": file not found");
        Folder empty;
        // In an empty folder the fault names C_07.cli, the first file the load tried.
        EXPECT_EQ(fault_message([&] { lade_Klimadateien(empty.pv, empty.t, {}, build); }),
                  empty.dir / "climate files/C_07.cli" + ": file not found");
    }
}

TEST(ClimateLoader, FilesOnlyCheckedAddNothingAndTakeTheirFullLength) {
    ClimateFolder f;
    // 375 day lines, the most a file may have, the last one without its line end.
    f.no_last_line_end = "T_26.cli";
    f.write_all([](const std::string& name, std::vector<std::string>& lines) {
        lines[1] = day_line(1, "0.5");
        if (name == "T_26.cli")
            for (int d = 366; d <= 375; ++d) lines.push_back(day_line(d, "0.1"));
    });
    // The T files are written in lower case. The last byte is the value line's final "7", which
    // shows the line end was removed.
    ASSERT_EQ(test::read_file_bytes(f.dir / "climate files/t_26.cli").back(), '7');
    std::vector<double> at_events;
    lade_Klimadateien(
        f.pv, f.t, [&] { at_events.push_back(0); }, false);
    EXPECT_EQ(at_events.size(), 9u);
    // No means are added when the files are only checked.
    for (int p = 1; p <= 9; ++p) EXPECT_EQ(f.t.Niederschlag_Mittel(p, 1), 0.0) << p;
    lade_Klimadateien(f.pv, f.t, {}, true);
    // Loaded again with build true, T_26's extra days give 0.1 × 10 / 20 = 0.05 on day 375.
    EXPECT_DOUBLE_EQ(f.t.Niederschlag_Mittel(9, 375), 0.1 * 10 / 20);
}

}  // namespace
}  // namespace tillora
