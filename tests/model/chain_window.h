#pragma once
// A main window started on a copy of a fixture folder, with helpers that act on its lists the way
// a user does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mainwindow/main_window.h"
#include "platform/headless_host.h"
#include "test_support.h"

namespace tillora::test {

class ChainWindow {
public:
    // Copies tests/fixtures/<fixture_name> into a fresh folder, adds the 180 climate files (heading
    // lines only), lets `prepare` change the folder, and starts the window on it.
    explicit ChainWindow(const std::string& fixture_name,
                         const std::string& command_line = "/OFFLINE",
                         const std::function<void(const std::string& folder)>& prepare = {},
                         const std::function<void(Tillora&)>& before_load = {}) {
        copy_tree(fixture(fixture_name), folder.path());
        write_climate_files(folder.path());
        if (prepare) prepare(folder.path());
        w.program_folder = [this] { return folder.path(); };
        if (before_load) before_load(w);
        w.Form_Load(command_line);
    }

    TempFolder folder;
    HeadlessHost host;
    Tillora w{host};

    List& codes() { return w.L_BBCH_Kode[w.c()]; }
    List& stages() { return w.BBCH_Stadium[w.c()]; }
    List& crops() { return w.Kultur[w.c()]; }
    List& locations() { return w.Standort[w.c()]; }

    static int position_of(const List& list, const std::string& entry) {
        for (int i = 0; i < list.count(); ++i)
            if (list.entry(i) == entry) return i;
        ADD_FAILURE() << list.name() << " holds no entry \"" << entry << "\"";
        return -1;
    }

    // Selects the code as a user would; when it is already selected, another code first, so that
    // the code handler runs for it.
    void choose_code(const std::string& code) {
        const int i = position_of(codes(), code);
        if (i < 0) return;
        if (codes().selected() == i) codes().select(i == 0 ? 1 : 0);
        codes().select(i);
    }
    // Selects a crop; when it is already selected, the crop handler is run as a new choice would.
    void choose_crop(int j) {
        if (crops().selected() == j)
            w.Kultur_Click(w.c());
        else
            crops().select(j);
    }
    void choose_location(int i) {
        if (locations().selected() != i) locations().select(i);
    }
    // The stage column of the selected stage-list entry.
    int selected_column() { return w.Listen_Spalte(stages().selected()); }

    // The four date fields: date, Julian day, emergence, harvest.
    std::vector<std::string> date_fields() const {
        return {w.L_abs_Datum.caption(), w.L_Julian.caption(), w.L_rel_Datum_emergence.caption(),
                w.L_rel_Datum_harvest.caption()};
    }
    // The colour of the four date fields, or 1 when they differ.
    Rgb date_colour() const {
        const Rgb c = w.L_abs_Datum.fore_colour();
        if (w.L_Julian.fore_colour() != c || w.L_rel_Datum_emergence.fore_colour() != c ||
            w.L_rel_Datum_harvest.fore_colour() != c)
            return 1;
        return c;
    }
};

}  // namespace tillora::test
