// The surface-water export: "SWASH_BBCH.out", for every scenario, every crop with a selected
// code and a crop number other than 99, and every requested code 0 to 99.
#include <string>
#include <vector>

#include "runs/code_allocation.h"
#include "runs/runs.h"

namespace tillora {

namespace {

const char* const kCaption = "Creating SWASH_BBCH.out!";

const std::string_view kHeader[] = {"Location",
                                    "Crop_no",
                                    "Planting_no",
                                    "Crop",
                                    "Requested BBCH Code",
                                    "Allocated BBCH Code",
                                    "Recommended Application date",
                                    "Julian day",
                                    "Crop Interception(%)"};

// The version line, the header and the rows of every scenario.
void write_rows(Tillora& w, OutputFile& out) {
    out.write_line(version_line(w.pv.Modellversion));
    out.write_columns(kHeader);

    w.Compartment_Click(1);
    List& scenarios = w.Standort[1];
    List& crops = w.Kultur[1];
    const int n = scenarios.count();
    for (int i = 0; i < n; ++i) {
        w.Hinweis.set_caption(std::string(kCaption) + "\r\n" +
                              std::to_string(scenarios.count() - i));
        select_location(w, 1, i);
        w.host.process_events();

        const int m = crops.count();
        for (int j = 0; j < m; ++j) {
            crops.select(j);
            w.host.process_events();
            // A crop without a selected code here, or with crop number 99, gets no rows.
            if (w.L_BBCH_Kode[1].text().empty() || w.t.Crop_Nummer(j) == 99) continue;
            const std::string crop_number = std::to_string(w.t.Crop_Nummer(j));
            const std::string planting_number = std::to_string(w.t.Planting_Nummer(j));
            CodeCursor cursor;
            for (int R = 0; R < kCodes; ++R) {
                Kode_zuordnen(w, 1, R, true, &cursor);
                out.write_columns({scenarios.text(), crop_number, planting_number, crops.text(),
                                   RequestedCode(R), w.L_BBCH_Kode[1].text(),
                                   w.L_abs_Datum.caption(), w.L_Julian.caption(),
                                   w.Interception.caption()});
            }
        }
    }
}

}  // namespace

void surface_water_export(Tillora& w) {
    show_progress(w, kCaption);
    w.host.process_events();
    in_run_folder(w, [&](RunFolder& folder) {
        folder.write("SWASH_BBCH.out", [&](OutputFile& out) { write_rows(w, out); });
    });
}

}  // namespace tillora
