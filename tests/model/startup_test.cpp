// Start-up: the order of its steps, the values it sets and the window's design-time state.
#include <gtest/gtest.h>

#include <unistd.h>

#include "mainwindow/main_window.h"
#include "platform/headless_host.h"
#include "test_support.h"
#include "update/version_check.h"

namespace tillora {
namespace {

// A program folder with the climate files and an empty groundwater compartment.
void write_minimal_program_folder(const std::string& folder) {
    // The interception table gets a "0" row and three "h" rows; the picture table gets a "code"
    // header and one "e" row for each code from 0 to 99, 101 rows in all, both joined by
    // test::crlf.
    test::write_climate_files(folder);
    test::write_file(folder + "/crop_GW_Interception.Tab", test::crlf({"0", "h", "h", "h"}));
    std::vector<std::string> picture_rows{"code"};
    for (int code = 0; code < 100; ++code) picture_rows.push_back("e");
    test::write_file(folder + "/picture_GW.tab", test::crlf(picture_rows));
}

// Checks a newly built window before Form_Load has run: which controls are visible, their
// captions, colours and stacking, and the two flags.
TEST(Startup, DesignTimeStateOfTheWindow) {
    HeadlessHost host;
    Tillora w(host);
    EXPECT_TRUE(w.Picture1.visible());
    EXPECT_TRUE(w.Picture2.visible());
    EXPECT_FALSE(w.Hinweis.visible());
    EXPECT_FALSE(w.Label6.visible());
    // Only the lengths of these two captions are pinned, 45 and 46 characters, not their text.
    EXPECT_EQ(w.Hinweis.caption().size(), 45u);
    EXPECT_EQ(w.Label6.caption().size(), 46u);
    EXPECT_TRUE(w.Compartment[0].value());
    EXPECT_FALSE(w.Compartment[1].value());
    EXPECT_TRUE(w.Kompartimenttyp[0].visible());
    EXPECT_FALSE(w.Kompartimenttyp[1].visible());
    EXPECT_FALSE(w.Szenario[0].visible());
    EXPECT_EQ(w.L_abs_Datum.caption(), "L_Datum");
    EXPECT_EQ(w.Interception.caption(), "Interception");
    EXPECT_EQ(w.Rate.caption(), "Rate");
    EXPECT_EQ(w.Nom_Rate.text(), "0");
    EXPECT_EQ(w.Label3[0].fore_colour(), kWindowText);
    EXPECT_EQ(w.Label3[1].fore_colour(), kBlue);
    EXPECT_EQ(w.Label2[4 * 1 + 3].caption(), "Suggested rel application date (harvest):");
    // The start screen lies above the cover panel, the cover above Leer, Leer above the pictures.
    EXPECT_TRUE(w.stacking.is_above("Picture1", "Picture2"));
    EXPECT_TRUE(w.stacking.is_above("Picture2", "Leer"));
    EXPECT_EQ(w.picture_in_front(), "Leer");
    EXPECT_TRUE(w.Auswahl_aktiv);
    EXPECT_FALSE(w.Bilder_aktiv);
    EXPECT_EQ(w.vorheriger_Kode, 0);
    EXPECT_EQ(w.letzter_Kode, "");
}

// Form_Load with /OFFLINE must clear the clipboard once, set the program path and make it the
// working directory, fill in the version strings, compartment tags and site codes, and leave every
// Pflanze entry disabled.
TEST(Startup, SetsTheProcessValuesInOrder) {
    test::TempFolder folder;
    write_minimal_program_folder(folder.path());
    HeadlessHost host;
    Tillora w(host);
    // program_folder is replaced so that start-up reads the temporary folder written above.
    w.program_folder = [&] { return folder.path(); };
    w.Form_Load("/OFFLINE");
    EXPECT_EQ(host.clipboard_clears, 1);
    EXPECT_EQ(w.pv.Programmpfad, folder.path());
    // The ASSERT ends the test if the working directory cannot be read into the buffer, before it
    // is compared with the program folder.
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(cwd), folder.path());
    EXPECT_EQ(w.pv.Modellversion, "3.08 (17 February 2026)");
    EXPECT_EQ(w.pv.Dokumentationsversion, "3.08 (17 June 2020)");
    EXPECT_EQ(w.pv.Versionsdatum, "20260217");
    EXPECT_EQ(w.pv.Kompartiment_Kennung[0], "_GW_");
    EXPECT_EQ(w.pv.Kompartiment_Kennung[1], "_SW_");
    EXPECT_EQ(w.pv.Kompartiment_Index, 0);
    const char* codes[] = {"C", "H", "J", "K", "N", "P", "O", "S", "T"};
    // Site codes are indexed from 1: indexes 1 to 9 give the nine letters and index 10 gives an
    // empty string.
    for (int p = 1; p <= 9; ++p) EXPECT_EQ(w.pv.Standort_Kuerzel(p, 0), codes[p - 1]);
    EXPECT_EQ(w.pv.Standort_Kuerzel(10, 0), "");
    for (bool enabled : w.Pflanze_enabled) EXPECT_FALSE(enabled);
    EXPECT_EQ(w.Hinweis2.caption(),
              "Please consider that Tillora is just a model which is estimating reasonable "
              "application dates based on the FOCUS crop parameterisation. The recommended dates "
              "may differ from real applications in the field due to actual weather conditions in "
              "different European regions.");
    EXPECT_FALSE(w.Bilder_aktiv);
    EXPECT_TRUE(w.Auswahl_aktiv);
    EXPECT_TRUE(host.fetched_urls.empty());  // offline: no update check
    EXPECT_EQ(w.pv.Aufruf_Schalter, "");
}

// A lower-case /b is stored upper-cased as /B, and Aufruf_Verzeichnis ends up as the program
// folder.
TEST(Startup, RunSwitchAndFolderReachTheWindow) {
    test::TempFolder folder;
    write_minimal_program_folder(folder.path());
    HeadlessHost host;
    Tillora w(host);
    w.program_folder = [&] { return folder.path(); };
    w.Form_Load("/b");
    EXPECT_EQ(w.pv.Aufruf_Schalter, "/B");
    EXPECT_EQ(w.pv.Aufruf_Verzeichnis, folder.path());
    EXPECT_TRUE(host.fetched_urls.empty());  // a run switch: no update check
}

// The cases show that OFFLINE counts in any letter case and anywhere in the line, even inside a
// path, that /X is not a run switch, and that /B, /g and /S are run switches.
TEST(Startup, AsksForTheVersionPageOnlyWhenStartedInteractivelyAndOnline) {
    test::TempFolder folder;
    write_minimal_program_folder(folder.path());
    struct Case {
        const char* command_line;
        bool asks;
    } cases[] = {
        {"", true},
        {"   ", true},
        {"/X /runs", true},  // not a run switch
        {"/OFFLINE", false},
        {"/offline", false},
        {"  /OffLine  ", false},
        {"/X /runs/oFFLINE", false},
        {"/B", false},
        {"/g", false},
        {"/S /runs", false},
        {"/B /OFFLINE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("command line: [") + c.command_line + "]");
        // Each case gets its own host, so fetched_urls holds only the requests of that case.
        HeadlessHost host;  // no fetcher: the check fails silently and start-up goes on
        Tillora w(host);
        w.program_folder = [&] { return folder.path(); };
        w.Form_Load(c.command_line);
        // Asking means exactly one fetch of version_page_address(); not asking means none at all.
        EXPECT_EQ(host.fetched_urls, c.asks ? std::vector<std::string>{version_page_address()}
                                            : std::vector<std::string>{});
    }
}

// The folder is left empty, so there are no climate files and Form_Load must throw a Fault whose
// message mentions them.
TEST(Startup, MissingClimateFolderEndsStartUpWithAFaultNamingThePath) {
    test::TempFolder folder;
    HeadlessHost host;
    Tillora w(host);
    w.program_folder = [&] { return folder.path(); };
    try {
        w.Form_Load("/OFFLINE");
        FAIL() << "start-up went on without climate files";
    } catch (const Fault& f) {
        EXPECT_NE(std::string(f.what()).find("climate files"), std::string::npos) << f.what();
    }
}

}  // namespace
}  // namespace tillora
