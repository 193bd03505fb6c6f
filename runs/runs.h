#pragma once
// The runs that a run switch starts, in one table: each run's switch, what it does and the names
// of the files it writes. A run sets its start caption, works through the window's lists in its
// run folder (in_run_folder), writes its files through the folder's write() and returns when the
// program is to end.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mainwindow/main_window.h"
#include "runs/run_folder.h"

namespace tillora {

struct Run {
    std::string_view run_switch;  // "/B"
    void (*perform)(Tillora& window);
    // The names of the files it writes in its run folder, once start-up has loaded the tables.
    std::vector<std::string> (*outputs)(const Tillora& window);
};

// Every run, by its switch.
std::span<const Run> runs();
// The run of `run_switch`; nothing for a switch of no run.
const Run* find_run(std::string_view run_switch);
// The names of the files that any run writes in its folder: the leftovers of these are what a
// run clears there.
std::vector<std::string> declared_outputs(const Tillora& window);

// "/B": answers the requests of "bbch.in" in "bbch.out". A faulty request is reported through
// the host's message box and ends the run with RunFailed.
void batch_run(Tillora& window);
// "/G": one stage-date file per groundwater location.
void groundwater_export(Tillora& window);
// "/S": "SWASH_BBCH.out".
void surface_water_export(Tillora& window);

// Selects position i of the location list of compartment c, raising the location handler. When
// the position is already selected, the location handler is run all the same: after a reload
// whose default selections did not apply (few location files, few crops) the crop, stage and
// code lists may still belong to another crop or location, and only the handler rebuilds them
// for the location and crop that the run asks for.
void select_location(Tillora& window, int c, int i);

// The file of the groundwater export for position i of the groundwater location list: it
// carries the location's name and the code of its list position.
std::string groundwater_file_name(const Tillora& window, int i);

// Sets the caption of the progress label, shows it and brings it to the front.
void show_progress(Tillora& window, const std::string& caption);

}  // namespace tillora
