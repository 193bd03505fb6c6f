#include "runs/run_dispatch.h"

#include "runs/runs.h"

namespace tillora {

Activation Form_Activate(Tillora& window) {
    if (!window.pv.run_switch_set()) return Activation::Interactive;
    const std::string& run = window.pv.Aufruf_Schalter;
    window.Command1_Click();
    window.Picture2.set_visible(true);
    window.stacking.bring_to_front("Picture2");
    if (run == "/S")
        surface_water_export(window);
    else if (run == "/G")
        groundwater_export(window);
    else
        batch_run(window);
    return Activation::RunEnded;
}

void select_location(Tillora& window, int c, int i) {
    List& locations = window.Standort[c];
    const bool already = locations.selected() == i;
    locations.select(i);
    if (already) window.Standort_Click(c);
}

std::string groundwater_file_name(const Tillora& window, int i) {
    return "BBCH_" + window.Standort[0].entry(i) + " (" + window.pv.Standort_Kuerzel(i + 1, 0) +
           ").out";
}

RunFolder open_run_folder(Tillora& window) {
    const std::string& Aufruf_Verzeichnis = window.pv.Aufruf_Verzeichnis;
    // The current directory is the program folder: a relative run folder lies below it, and it
    // is opened and named by the whole path.
    RunFolder run{Folder(Aufruf_Verzeichnis.empty() ? std::string("/")
                         : Aufruf_Verzeichnis[0] == '/'
                             ? Aufruf_Verzeichnis
                             : path_in(window.pv.Programmpfad, Aufruf_Verzeichnis)),
                  {}};
    run.folder.lock(
        [&] { window.host.note("waiting for the run that is using " + run.folder.path()); });
    // Listed once the lock is held: what a run before this one left is there to be seen. A folder
    // that cannot be listed is no run folder either.
    run.names = run.folder.names();
    // The files any run writes here: what a killed run left of one of them is cleared, and any
    // other name stays.
    std::vector<std::string> outputs = {"bbch.out", "SWASH_BBCH.out"};
    for (int i = 0; i < window.Standort[0].count(); ++i)
        outputs.push_back(groundwater_file_name(window, i));
    remove_abandoned_files(run.folder.fd(), run.names, outputs);
    return run;
}

void show_progress(Tillora& window, const std::string& caption) {
    window.Hinweis.set_caption(caption);
    window.Hinweis.set_visible(true);
    window.stacking.bring_to_front("Hinweis");
}

}  // namespace tillora
