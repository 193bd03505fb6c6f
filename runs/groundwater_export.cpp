// The groundwater export: one stage-date file per groundwater location, for every crop that the
// groundwater interception table marks for it and every requested code 0 to 99.
#include <string>
#include <vector>

#include "runs/code_allocation.h"
#include "runs/runs.h"

namespace tillora {

namespace {

const std::string_view kHeader[] = {"Location",
                                    "Crop",
                                    "Requested BBCH Code",
                                    "Allocated BBCH Code",
                                    "Recommended Application date",
                                    "relative to emergence",
                                    "relative to harvest",
                                    "Julian day",
                                    "Crop Interception(%)"};

// The version line, the header and the rows of groundwater location i: every crop that the
// groundwater interception table marks, with every requested code.
void write_rows(Tillora& w, OutputFile& out, int i) {
    out.write_line(version_line(w.pv.Modellversion));
    out.write_columns(kHeader);

    // Every file starts from the same window state.
    List& locations = w.Standort[0];
    List& crops = w.Kultur[0];
    w.Compartment_Click(0);
    w.Hinweis.set_caption("Creating file for " + locations.entry(i) + "!\r\n" +
                          std::to_string(locations.count() - i));
    select_location(w, 0, i);
    w.host.process_events();

    const int m = crops.count();
    for (int j = 0; j < m; ++j) {
        crops.select(j);
        w.host.process_events();
        if (w.t.GW_Auswahl(j) != 1) continue;
        CodeCursor cursor;
        for (int R = 0; R < kCodes; ++R) {
            Kode_zuordnen(w, 0, R, true, &cursor);
            out.write_columns({locations.text(), crops.text(), RequestedCode(R),
                               w.L_BBCH_Kode[0].text(), w.L_abs_Datum.caption(),
                               w.L_rel_Datum_emergence.caption(), w.L_rel_Datum_harvest.caption(),
                               w.L_Julian.caption(), w.Interception.caption()});
        }
    }
}

}  // namespace

void groundwater_export(Tillora& w) {
    show_progress(w, "Creating Input files for Lixor!");
    w.host.process_events();
    in_run_folder(w, [&](RunFolder& folder) {
        const int n = w.Standort[0].count();
        for (int i = 0; i < n; ++i)
            folder.write(groundwater_file_name(w, i),
                         [&](OutputFile& out) { write_rows(w, out, i); });
    });
}

}  // namespace tillora
