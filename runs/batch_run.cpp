// The batch run: one answer row in "bbch.out" for every request line of "bbch.in".
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "runs/batch_request.h"
#include "runs/code_allocation.h"
#include "runs/runs.h"
#include "tables/file_names.h"
#include "tables/text_reading.h"

namespace tillora {

namespace {

const char* const kCaption = "Batch mode of Tillora!";

const std::string_view kHeader[] = {"Compartment",
                                    "Location",
                                    "Crop",
                                    "Requested BBCH Code",
                                    "Allocated BBCH Code",
                                    "Nominal Application Rate (kg/ha)",
                                    "Recommended Application date",
                                    "relative to emergence",
                                    "relative to harvest",
                                    "Julian day",
                                    "Crop Interception(%)",
                                    "Actual Rate (kg/ha)"};

// Drives the window through one request and returns its row's columns.
std::vector<std::string> answer(Tillora& w, std::string_view line) {
    const BatchRequest r = read_batch_request(line);
    w.Compartment_Click(r.c);
    select_location(w, r.c, r.location);
    w.Kultur[r.c].select(r.crop);
    w.Nom_Rate.set_text(decimal_number_text(r.rate));
    Kode_zuordnen(w, r.c, r.R, false);

    std::vector<std::string> row = {
        w.Compartment[r.c].caption(),   w.Standort[r.c].text(),
        w.Kultur[r.c].text(),           number_text(r.R),
        w.L_BBCH_Kode[r.c].text(),      w.Nom_Rate.text(),
        w.L_abs_Datum.caption(),        w.L_rel_Datum_emergence.caption(),
        w.L_rel_Datum_harvest.caption()};
    if (!w.L_abs_Datum.caption().empty()) {
        row.push_back(w.L_Julian.caption());
        row.push_back(w.Interception.caption());
        row.push_back(w.Rate.caption());
    }
    return row;
}

// The name of the batch input among the run folder's names, matched without regard to letter
// case (an exact match wins); nothing when the folder holds none.
std::optional<std::string> batch_input_name(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    std::optional<std::string> found;
    for (const std::string& n : names) {
        if (n == "bbch.in") return n;
        if (!found && upper_ascii(n) == "BBCH.IN") found = n;
    }
    return found;
}

// Answers the requests of the batch input `input` of the run folder in "bbch.out".
void answer_requests(Tillora& w, RunFolder& folder, const std::string& input) {
    const std::string input_path = path_in(folder.path(), input);
    StreamLineReader in(input_path, open_input(folder.fd(), input, input_path));
    folder.write("bbch.out", [&](OutputFile& out) {
        // A header too long to read is a fault of the file at its first line.
        try {
            in.skip_line();
        } catch (const UnplacedFault& e) {
            throw Fault(place(in.name(), 1) + e.what());
        }
        out.write_line(version_line(w.pv.Modellversion));
        out.write_columns(kHeader);
        int Satznummer = 0;
        while (!in.at_end()) {
            ++Satznummer;
            w.Hinweis.set_caption(std::string(kCaption) +
                                  "  Reading record: " + std::to_string(Satznummer));
            w.host.process_events();
            std::vector<std::string> row;
            try {
                // The row is built whole before it is written: a faulty request writes nothing.
                row = answer(w, in.read_line());
            } catch (const std::exception& e) {
                w.host.message_box("Problem in file BBCH.in at record " +
                                       std::to_string(Satznummer) + ". Please check!",
                                   "Fatal error", MessageButtons::Ok, MessageIcon::Stop);
                w.host.quit();
                // The message box says where; the cause is said beside it.
                throw RunFailed{{"record " + std::to_string(Satznummer) + ": " + e.what()}};
            }
            // An answer file that cannot be written is no fault of the request: like every run's
            // output, it ends the program with the file and the cause.
            out.write_columns(row);
            w.Picture2.set_visible(true);
            w.stacking.bring_to_front("Picture2");
            w.stacking.bring_to_front("Hinweis");
            w.host.process_events();
        }
    });
}

}  // namespace

void batch_run(Tillora& w) {
    show_progress(w, kCaption);
    w.host.process_events();
    in_run_folder(w, [&](RunFolder& folder) {
        // Without an input there is nothing to answer, and the program ends quietly.
        if (const std::optional<std::string> input = batch_input_name(folder.names()))
            answer_requests(w, folder, *input);
    });
    w.host.quit();
}

}  // namespace tillora
