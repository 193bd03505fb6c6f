#pragma once
// The three runs that the run dispatch starts. Each sets its start caption, works through the
// window's lists, writes its output file(s) and returns when the program is to end.
#include <string>
#include <vector>

#include "mainwindow/main_window.h"
#include "platform/file_system.h"
#include "runs/output_file.h"
#include "runs/run_dispatch.h"

namespace tillora {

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

// The run folder of a run, held for its length, and the names it held once the run had it.
struct RunFolder {
    Folder folder;
    std::vector<std::string> names;
};

// Opens the run folder `Aufruf_Verzeichnis` of the window for the length of a run (a relative
// one lies below the program folder, and messages name the whole path): a Fault naming it and
// the cause when it is not there, is not a folder or cannot be read. Holds the folder's lock, so
// that a second run in the same folder waits until this one has ended (and, when that takes more
// than a moment, says so through the host), then lists it and clears what killed runs of the
// same user left of the files the runs write there. The run writes its files inside
// `flushing_names_after`.
RunFolder open_run_folder(Tillora& window);

// The file of the groundwater export for position i of the groundwater location list: it
// carries the location's name and the code of its list position.
std::string groundwater_file_name(const Tillora& window, int i);

// Runs `body`, which writes `out`. When a fault ends it, the whole lines written so far take the
// file's name before the fault goes on; when they cannot, both faults are reported.
template <typename Body>
void keeping_lines_on_fault(OutputFile& out, Body&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        if (std::optional<std::string> also = out.keep_written_lines())
            throw RunFailed{1, {e.what(), *also}};
        throw;
    }
}

// Runs `body`, which writes the run's files in `folder` through OutputFile, and then makes the
// names they took durable, also when a fault ends it having named some: after a power cut the
// files it named hold what they were given. A folder that cannot be flushed is a fault, after
// the body's own when there is one.
template <typename Body>
void flushing_names_after(const Folder& folder, Body&& body) {
    auto flush_fault = [&]() -> std::optional<std::string> {
        try {
            if (folder.has_new_names()) folder.sync();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::nullopt;
    };
    try {
        body();
    } catch (RunFailed& failed) {
        if (std::optional<std::string> also = flush_fault()) failed.faults.push_back(*also);
        throw;
    } catch (const std::exception& e) {
        if (std::optional<std::string> also = flush_fault()) throw RunFailed{1, {e.what(), *also}};
        throw;
    }
    folder.sync();
}

// Sets the caption of the progress label, shows it and brings it to the front.
void show_progress(Tillora& window, const std::string& caption);

}  // namespace tillora
