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

RunFolder open_run_folder(const std::string& Aufruf_Verzeichnis) {
    RunFolder run{Folder(Aufruf_Verzeichnis.empty() ? std::string("/") : Aufruf_Verzeichnis), {}};
    run.folder.lock([] {});
    // Listed once the lock is held: what a run before this one left is there to be seen. A folder
    // that cannot be listed is no run folder either.
    run.names = run.folder.names();
    remove_abandoned_files(run.folder.fd(), run.names);
    return run;
}

void show_progress(Tillora& window, const std::string& caption) {
    window.Hinweis.set_caption(caption);
    window.Hinweis.set_visible(true);
    window.stacking.bring_to_front("Hinweis");
}

}  // namespace tillora
