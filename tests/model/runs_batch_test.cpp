// The run dispatch and the batch run in process, on the small run fixture tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "mainwindow/main_window.h"
#include "platform/fault.h"
#include "platform/headless_host.h"
#include "runs/run_dispatch.h"
#include "runs/runs.h"
#include "test_support.h"

namespace tillora {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

// First line of every bbch.out that the batch run writes, built from the model version constant,
// so the expected files follow that constant.
const std::string kVersion = "Tillora version:\t" + std::string(kModellversion);
// Second line of bbch.out: the column titles. The run writes them even when bbch.in holds nothing
// but its header line.
const std::string kHeader =
    "Compartment\tLocation\tCrop\tRequested BBCH Code\tAllocated BBCH Code\t"
    "Nominal Application Rate (kg/ha)\tRecommended Application date\trelative to emergence\t"
    "relative to harvest\tJulian day\tCrop Interception(%)\tActual Rate (kg/ha)";
// Five TAB-separated fields: compartment, location, crop, requested code and nominal rate. On the
// fixture tables it yields kGoodRow: Groundwater, Hamburg, Beans, code 35 allocated as 35, and
// 17.5 % interception, which turns the rate of 200 into 200 × 0.825 = 165.
const std::string kGoodRequest = "1\t2\t1\t35\t200";
const std::string kGoodRow =
    "Groundwater\tHamburg\tBeans\t35\t35\t200\t19.06.2001\t75\t-45\t170\t17.5\t165";

// A program folder with the run fixture tables, and a run folder.
struct RunFolders {
    // program receives a copy of the fixture tables; run is the folder named after the switch,
    // where bbch.in is read and the outputs are written.
    TempFolder program, run;
    RunFolders() {
        test::copy_tree(test::fixture("runs_tables"), program.path());
        // For each of the nine location codes, twenty climate files for years 07 to 26 are
        // written, each holding only a header line.
        static const char* const codes[9] = {"C", "H", "J", "K", "N", "P", "O", "S", "T"};
        for (const char* code : codes)
            for (int year = 7; year <= 26; ++year) {
                char name[48];
                std::snprintf(name, sizeof name, "climate files/%s_%02d.cli", code, year);
                test::write_file(program / name, "day      rain\r\n");
            }
    }
};

struct Outcome {
    Activation activation = Activation::Interactive;
    // Set only when Form_Activate throws RunFailed; activation then keeps its Interactive default.
    bool failed = false;
    std::vector<std::string> faults;  // what the failed run said beside its message
    std::vector<HeadlessHost::Message> messages;
    bool quit = false;
};

// Starts the window with `command_line` and activates it, as the program does.
struct Session {
    // Members are built in declaration order, so host exists before window is constructed on it.
    HeadlessHost host;
    Tillora window{host};
    Outcome outcome;

    Session(const RunFolders& f, const std::string& command_line) {
        // The lambda holds f by reference, so the RunFolders must outlive every call the window
        // makes to it.
        window.program_folder = [&f] { return f.program.path(); };
        window.Form_Load(command_line);
        try {
            // Form_Activate runs whatever the command line selected. A RunFailed is caught here so
            // that the messages and the quit flag are still copied below.
            outcome.activation = Form_Activate(window);
        } catch (const RunFailed& e) {
            outcome.failed = true;
            outcome.faults = e.faults;
        }
        outcome.messages = host.messages;
        outcome.quit = host.quit_requested;
    }
};

// Each faulty line sits as record 2 between two good requests, counting the header as no record.
// The output holds a single kGoodRow, so the run stops at the faulty record and skips the rest.
// The causes show that a 1-based field becomes a 0-based index: location 0 gives -1, and crop
// -40000 gives -40001, before the 16-bit range check.
TEST(BatchRunModel, EveryKindOfFaultyRequestStopsAtItsRecord) {
    struct Case {
        const char* why;
        std::string line;
        std::string cause;  // what the run says beside the record message
    };
    const std::string kFewFields = "the request has fewer than five TAB-separated fields";
    const Case cases[] = {
        {"empty line", "", kFewFields},
        {"three TABs", "1\t2\t1\t35", kFewFields},
        {"compartment 3", "3\t1\t1\t35\t1", "compartment \"3\" is neither 1 nor 2"},
        {"compartment 0", "0\t1\t1\t35\t1", "compartment \"0\" is neither 1 nor 2"},
        {"compartment text", "x\t1\t1\t35\t1", "compartment \"x\" is neither 1 nor 2"},
        {"location 4 of 3", "1\t4\t1\t35\t1",
         "Standort(0): list position 3 does not exist (the list has 3 entries)"},
        {"location 0", "1\t0\t1\t35\t1",
         "Standort(0): list position -1 does not exist (the list has 3 entries)"},
        {"scenario 5 of 4", "2\t5\t1\t35\t1",
         "Standort(1): list position 4 does not exist (the list has 4 entries)"},
        {"crop 4 of 3", "1\t1\t4\t35\t1",
         "Kultur(0): list position 3 does not exist (the list has 3 entries)"},
        {"crop index beyond 16 bits", "1\t1\t-40000\t35\t1",
         "crop: the index -40001 is outside the range -32768..32767"},
        {"location index beyond 16 bits", "1\t32769\t1\t35\t1",
         "location: the index 32768 is outside the range -32768..32767"},
        {"code too large", "1\t1\t1\t1e999\t1", "BBCH code \"1e999\" is too large a number"},
        {"rate too large", "1\t1\t1\t35\t1e999", "nominal rate \"1e999\" is too large a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Fresh folders for every case, so no bbch.out from an earlier case is compared.
        RunFolders f;
        test::write_file(f.run / "bbch.in",
                         test::crlf({"header", kGoodRequest, c.line, kGoodRequest}));
        Session s(f, "/B " + f.run.path());
        EXPECT_TRUE(s.outcome.failed);
        ASSERT_EQ(s.outcome.messages.size(), 1u);
        EXPECT_EQ(s.outcome.messages[0].text, "Problem in file BBCH.in at record 2. Please check!");
        EXPECT_EQ(s.outcome.messages[0].title, "Fatal error");
        EXPECT_EQ(s.outcome.messages[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(s.outcome.messages[0].icon, MessageIcon::Stop);
        // Exactly one cause is reported, prefixed with its record number.
        EXPECT_EQ(s.outcome.faults, std::vector<std::string>{"record 2: " + c.cause});
        EXPECT_TRUE(s.outcome.quit);
        EXPECT_EQ(test::read_file_bytes(f.run / "bbch.out"),
                  test::crlf({kVersion, kHeader, kGoodRow}));
    }
}

// A fault raised by a handler while record 2 is being processed is reported exactly like a
// malformed line: the same message, the same output so far.
TEST(BatchRunModel, AFaultOfTheHandlersIsAFaultyRequestToo) {
    RunFolders f;
    test::write_file(f.run / "bbch.in", test::crlf({"header", kGoodRequest, "2\t1\t1\t35\t1"}));
    // The surface-water tables are gone by the time the second request switches to them.
    fs::remove(f.program / "Crop_SW_interception.tab");
    Session s(f, "/B " + f.run.path());
    EXPECT_TRUE(s.outcome.failed);
    ASSERT_EQ(s.outcome.messages.size(), 1u);
    EXPECT_EQ(s.outcome.messages[0].text, "Problem in file BBCH.in at record 2. Please check!");
    // The cause names the table that is missing, not the request.
    EXPECT_EQ(s.outcome.faults,
              std::vector<std::string>{"record 2: " + f.program.path() +
                                       "/crop_SW_Interception.Tab: file not found"});
    EXPECT_EQ(test::read_file_bytes(f.run / "bbch.out"), test::crlf({kVersion, kHeader, kGoodRow}));
}

// Four requests, two in each compartment. Four Compartment_Click entries mean one per request,
// even when the compartment repeats.
TEST(BatchRunModel, EveryRequestReloadsItsCompartmentAlsoWhenItStaysTheSame) {
    RunFolders f;
    test::write_file(f.run / "bbch.in", test::crlf({"header", kGoodRequest, kGoodRequest,
                                                    "2\t1\t1\t35\t1", "2\t1\t1\t35\t1"}));
    HeadlessHost host;
    Tillora w(host);
    w.program_folder = [&f] { return f.program.path(); };
    w.Form_Load("/B " + f.run.path());
    std::vector<std::string> switches;
    // Installed after Form_Load, so only handler entries made during the run are counted.
    w.on_handler_entry = [&](const char* handler) {
        if (std::string(handler) == "Compartment_Click") switches.push_back(handler);
    };
    EXPECT_EQ(Form_Activate(w), Activation::RunEnded);
    EXPECT_EQ(switches.size(), 4u);
}

// The header line is never a request. CR LF or a lone LF ends a line, a final line without an
// ending still counts, and a lone CR stays inside the line.
TEST(BatchRunModel, LineEndsDecideTheRequests) {
    struct Case {
        const char* why;
        std::string input;
        std::string output;
    };
    const Case cases[] = {
        {"header only", "header\r\n", test::crlf({kVersion, kHeader})},
        {"header without line end", "header", test::crlf({kVersion, kHeader})},
        {"a CR LF at the very end adds no request", "header\r\n" + kGoodRequest + "\r\n",
         test::crlf({kVersion, kHeader, kGoodRow})},
        {"a last line without line end is a request",
         "header\r\n" + kGoodRequest + "\r\n" + kGoodRequest,
         test::crlf({kVersion, kHeader, kGoodRow, kGoodRow})},
        {"a lone CR stays in the line (it ends the rate's number)",
         "header\r\n" + kGoodRequest + "\r" + kGoodRequest + "\r\n",
         test::crlf({kVersion, kHeader, kGoodRow})},
        {"a LF alone ends a line as CR LF does",
         "header\n" + kGoodRequest + "\n" + kGoodRequest + "\r\n" + kGoodRequest + "\n",
         test::crlf({kVersion, kHeader, kGoodRow, kGoodRow, kGoodRow})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunFolders f;
        test::write_file(f.run / "bbch.in", c.input);
        Session s(f, "/B " + f.run.path());
        EXPECT_FALSE(s.outcome.failed);
        EXPECT_TRUE(s.outcome.messages.empty());
        EXPECT_EQ(test::read_file_bytes(f.run / "bbch.out"), c.output);
    }
}

TEST(BatchRunModel, ProgressCaptionsAndTheCoverDuringTheRun) {
    RunFolders f;
    test::write_file(f.run / "bbch.in", test::crlf({"header", kGoodRequest, kGoodRequest}));
    std::vector<std::string> captions;
    HeadlessHost host;
    Tillora w(host);
    w.program_folder = [&f] { return f.program.path(); };
    w.Form_Load("/B " + f.run.path());
    // A caption is recorded only when it differs from the last one recorded, so setting the same
    // text again is not logged.
    w.Hinweis.on_changed = [&] {
        if (captions.empty() || captions.back() != w.Hinweis.caption())
            captions.push_back(w.Hinweis.caption());
    };
    EXPECT_EQ(Form_Activate(w), Activation::RunEnded);
    // First the bare batch caption, then one caption per record, numbered from 1.
    EXPECT_EQ(captions, (std::vector<std::string>{"Batch mode of Tillora!",
                                                  "Batch mode of Tillora!  Reading record: 1",
                                                  "Batch mode of Tillora!  Reading record: 2"}));
    // The start screen's OK ran; the cover and the progress label lie in front.
    EXPECT_FALSE(w.Picture1.visible());
    EXPECT_TRUE(w.Bilder_aktiv);
    EXPECT_TRUE(w.Picture2.visible());
    EXPECT_TRUE(w.Hinweis.visible());
    // Hinweis is last in the stacking order, in front of every other element.
    EXPECT_EQ(w.stacking.order().back(), "Hinweis");
    EXPECT_TRUE(w.stacking.is_above("Picture2", "Picture1"));
    EXPECT_TRUE(host.quit_requested);
}

// Tries every byte after a slash. For values above 127 the cast to char may give a negative char,
// but the string still holds that byte.
TEST(RunDispatchModel, TheSwitchesThatSelectARunAreThoseOfTheRunTable) {
    // Start-up, the pictures and the chart ask whether a run is selected; the dispatch finds the
    // run in its table: the two agree on every switch there can be.
    for (int ch = 0; ch < 256; ++ch) {
        const std::string run_switch = std::string("/") + static_cast<char>(ch);
        EXPECT_EQ(is_run_switch(run_switch), find_run(run_switch) != nullptr) << ch;
    }
    // Every table entry is found as itself, by address, and is recognised as a run switch.
    for (const tillora::Run& run : runs()) {
        SCOPED_TRACE(std::string(run.run_switch));
        EXPECT_TRUE(is_run_switch(run.run_switch));
        EXPECT_EQ(find_run(run.run_switch), &run);
    }
}

// Three lines are tried: no switch, an unknown /X, and /OFFLINE, each with " /offline" appended.
// Two activations in a row both stay interactive, and the run folder stays empty.
TEST(RunDispatchModel, WithoutARunSwitchActivationChangesNothing) {
    RunFolders f;
    for (const std::string& line : std::vector<std::string>{"", "/X " + f.run.path(), "/OFFLINE"}) {
        SCOPED_TRACE(line);
        HeadlessHost host;
        Tillora w(host);
        w.program_folder = [&f] { return f.program.path(); };
        w.Form_Load(line + " /offline");
        const std::string caption = w.Hinweis.caption();
        const std::vector<std::string> stacking = w.stacking.order();
        for (int i = 0; i < 2; ++i) EXPECT_EQ(Form_Activate(w), Activation::Interactive);
        EXPECT_TRUE(w.Picture1.visible());
        EXPECT_FALSE(w.Bilder_aktiv);
        EXPECT_FALSE(w.Hinweis.visible());
        EXPECT_EQ(w.Hinweis.caption(), caption);
        EXPECT_EQ(w.stacking.order(), stacking);
        EXPECT_FALSE(host.quit_requested);
        EXPECT_TRUE(test::file_exists(f.run.path()));
        EXPECT_TRUE(fs::is_empty(f.run.path()));
    }
}

TEST(GroundwaterExportModel, OnlyCropsFlaggedOneAreExported) {
    RunFolders f;
    // Fodder beet's flag is 0 in the fixture; any value but 1 leaves it out all the same.
    const std::string table = test::read_file_bytes(f.program / "crop_GW_Interception.Tab");
    for (const char* flag : {"2", "255"}) {
        SCOPED_TRACE(flag);
        std::string flagged = table;
        // Replaces the 0 flag in front of each Fodder beet row. The search resumes at the patched
        // spot, where the pattern no longer matches.
        for (std::size_t at = flagged.find("0\tFodder beet"); at != std::string::npos;
             at = flagged.find("0\tFodder beet", at))
            flagged.replace(at, 1, flag);
        test::write_file(f.program / "crop_GW_Interception.Tab", flagged);
        Session s(f, "/G " + f.run.path());
        EXPECT_FALSE(s.outcome.failed);
        for (const char* file :
             {"BBCH_Chateaudun (C).out", "BBCH_Hamburg (H).out", "BBCH_Jokioinen (J).out"})
            EXPECT_EQ(test::read_file_bytes(f.run / file), test::expected_output("runs_gw", file))
                << file;
    }
}

// The switches are given in lower case here. The export captions end with CR LF and a count.
TEST(RunDispatchModel, TheExportsLeaveTheirLastCaption) {
    struct Case {
        const char* command;
        const char* last_caption;
    };
    const Case cases[] = {
        {"/s", "Creating SWASH_BBCH.out!\r\n1"},
        {"/g", "Creating file for Jokioinen!\r\n1"},
        {"/b", "Batch mode of Tillora!"},  // no "bbch.in": the run ends at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        RunFolders f;
        Session s(f, std::string(c.command) + " " + f.run.path());
        EXPECT_EQ(s.outcome.activation, Activation::RunEnded);
        EXPECT_EQ(s.window.Hinweis.caption(), c.last_caption);
        EXPECT_TRUE(s.window.Hinweis.visible());
        EXPECT_TRUE(s.window.Picture2.visible());
        EXPECT_FALSE(s.window.Picture1.visible());
    }
}

}  // namespace
}  // namespace tillora
