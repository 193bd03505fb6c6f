/*
 * Holds the table of runs, each with its switch, its action and the names of the files it writes,
 * and sends the window's activation to the run its switch names. Helpers select locations, name
 * groundwater files and show the progress label for the runs.
 */
#include "runs/run_dispatch.h"

#include <array>

#include "runs/runs.h"

namespace tillora {

namespace {

std::vector<std::string> batch_outputs(const Tillora&) { return {"bbch.out"}; }

std::vector<std::string> groundwater_outputs(const Tillora& window) {
    std::vector<std::string> names;
    // One file per entry of the groundwater location list, compartment 0.
    for (int i = 0; i < window.Standort[0].count(); ++i)
        names.push_back(groundwater_file_name(window, i));
    return names;
}

std::vector<std::string> surface_water_outputs(const Tillora&) { return {"SWASH_BBCH.out"}; }

constexpr std::array kRuns = {
    Run{"/S", surface_water_export, surface_water_outputs},
    Run{"/G", groundwater_export, groundwater_outputs},
    Run{"/B", batch_run, batch_outputs},
};

}  // namespace

std::span<const Run> runs() { return kRuns; }

const Run* find_run(std::string_view run_switch) {
    for (const Run& run : kRuns)
        if (run.run_switch == run_switch) return &run;
    return nullptr;
}

std::vector<std::string> declared_outputs(const Tillora& window) {
    std::vector<std::string> names;
    // The names of every run in table order; duplicates stay.
    for (const Run& run : kRuns)
        for (std::string& n : run.outputs(window)) names.push_back(std::move(n));
    return names;
}

Activation Form_Activate(Tillora& window) {
    const Run* run = find_run(window.pv.Aufruf_Schalter);
    if (!run) return Activation::Interactive;
    window.Command1_Click();
    window.Picture2.set_visible(true);
    window.stacking.bring_to_front("Picture2");
    run->perform(window);
    return Activation::RunEnded;
}

void select_location(Tillora& window, int c, int i) {
    List& locations = window.Standort[c];
    // Read before select(i), after which i is always the selection.
    const bool already = locations.selected() == i;
    locations.select(i);
    if (already) window.Standort_Click(c);
}

std::string groundwater_file_name(const Tillora& window, int i) {
    // Position 0 with entry "X", whose code is "Y", gives "BBCH_X (Y).out"; the code is asked for
    // at i + 1.
    return "BBCH_" + window.Standort[0].entry(i) + " (" + window.pv.Standort_Kuerzel(i + 1, 0) +
           ").out";
}

void show_progress(Tillora& window, const std::string& caption) {
    window.Hinweis.set_caption(caption);
    window.Hinweis.set_visible(true);
    window.stacking.bring_to_front("Hinweis");
}

}  // namespace tillora
