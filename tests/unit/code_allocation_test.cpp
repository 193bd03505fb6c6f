/*
 * Tests Kode_zuordnen, which selects in compartment c's code list of a headless Tillora window the
 * first entry whose number is at or above the requested value R, or the last entry when there is
 * none. CodeList builds the window on a HeadlessHost, fills one list and replaces that list's
 * click handler with a counter, so the tests see only the selection and how often it changed. The
 * last argument asks for events to be processed after the selection; the host's events_processed
 * counter shows whether that happened and when.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwindow/main_window.h"
#include "platform/headless_host.h"
#include "runs/code_allocation.h"

namespace tillora {
namespace {

// A window whose code list of compartment c holds `codes`; the code handler is replaced by a
// counter so that only the allocation is seen.
struct CodeList {
    HeadlessHost host;
    Tillora window{host};
    // Selecting the entry already selected runs no handler, so this counts changes of selection.
    int handler_runs = 0;

    CodeList(int c, const std::vector<std::string>& codes) {
        for (const std::string& code : codes) window.L_BBCH_Kode[c].add(code);
        window.L_BBCH_Kode[c].on_click = [this] { ++handler_runs; };
    }
};

TEST(CodeAllocation, FirstListedCodeAtOrAboveTheRequestElseTheLast) {
    struct Case {
        double R;
        const char* selected;
    };
    // Traced with entries 09 10 12 30: R = 11 passes 9 and 10 and stops at 12, 9.5 stops at 10, 31
    // or 1e9 exceeds every entry so the last, 30, is chosen, and any R up to 9, negatives too,
    // gives the first, 09.
    const Case cases[] = {
        {0, "09"},  {9, "09"},  {11, "12"}, {12, "12"},  {31, "30"},  {11.5, "12"},
        {-3, "09"}, {10, "10"}, {30, "30"}, {9.5, "10"}, {1e9, "30"},
    };
    for (int c = 0; c < 2; ++c)
        for (const Case& k : cases) {
            SCOPED_TRACE("compartment " + std::to_string(c) + ", R = " + std::to_string(k.R));
            // A fresh list for each case, so every case starts with nothing selected and sees
            // exactly one change.
            CodeList list(c, {"09", "10", "12", "30"});
            Kode_zuordnen(list.window, c, k.R, false);
            EXPECT_EQ(list.window.L_BBCH_Kode[c].text(), k.selected);
            EXPECT_EQ(list.handler_runs, 1);
            // Only compartment c's list is touched; the other stays unselected.
            EXPECT_EQ(list.window.L_BBCH_Kode[1 - c].selected(), -1);
        }
}

TEST(CodeAllocation, EntriesAreComparedAsNumbersNotAsTexts) {
    // As texts "5" would sort above "10"; as numbers 5 comes first.
    CodeList list(0, {"05", "10", "95"});
    Kode_zuordnen(list.window, 0, 6, false);
    EXPECT_EQ(list.window.L_BBCH_Kode[0].text(), "10");
    Kode_zuordnen(list.window, 0, 96, false);
    EXPECT_EQ(list.window.L_BBCH_Kode[0].text(), "95");
}

TEST(CodeAllocation, OneEntryIsAlwaysSelected) {
    for (double R : {-1.0, 0.0, 50.0, 99.0}) {
        CodeList list(1, {"50"});
        // With one entry that entry is chosen for every R, below, at and above its value.
        Kode_zuordnen(list.window, 1, R, true);
        EXPECT_EQ(list.window.L_BBCH_Kode[1].selected(), 0);
    }
}

TEST(CodeAllocation, EmptyListSelectsNothingProcessesNoEventsAndKeepsTheFields) {
    CodeList list(0, {});
    list.window.L_abs_Datum.set_caption("01.04.2001");
    list.window.Interception.set_caption("25");
    // Events are asked for here, yet with no entry nothing is selected, no handler runs, no events
    // are processed and both captions stay as set.
    Kode_zuordnen(list.window, 0, 35, true);
    EXPECT_EQ(list.window.L_BBCH_Kode[0].selected(), -1);
    EXPECT_EQ(list.handler_runs, 0);
    EXPECT_EQ(list.host.events_processed, 0);
    EXPECT_EQ(list.window.L_abs_Datum.caption(), "01.04.2001");
    EXPECT_EQ(list.window.Interception.caption(), "25");
}

TEST(CodeAllocation, TheSelectedEntryAgainRunsNoHandler) {
    CodeList list(0, {"09", "10", "12", "30"});
    Kode_zuordnen(list.window, 0, 11, false);
    Kode_zuordnen(list.window, 0, 12, false);  // the same entry, 12
    EXPECT_EQ(list.handler_runs, 1);
    Kode_zuordnen(list.window, 0, 13, false);  // 30
    EXPECT_EQ(list.handler_runs, 2);
}

TEST(CodeAllocation, EventsAreProcessedAfterTheSelectionOnlyWhenAsked) {
    CodeList list(0, {"09", "10"});
    long before = list.host.events_processed;
    Kode_zuordnen(list.window, 0, 10, false);
    EXPECT_EQ(list.host.events_processed, before);
    // The handler runs before the events are processed.
    list.window.L_BBCH_Kode[0].on_click = [&] { EXPECT_EQ(list.host.events_processed, before); };
    // R = 0 selects 09, a change from 10, so the handler runs first and one round of events
    // follows.
    Kode_zuordnen(list.window, 0, 0, true);
    EXPECT_EQ(list.host.events_processed, before + 1);
}

}  // namespace
}  // namespace tillora
