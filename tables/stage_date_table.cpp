// The stage-date table of one location: stage names and opening codes from the header, the
// stage-date texts and hibernation flags of every crop row, and the crop list while the file
// that follows "Chateaudun" or "D1" in name order is read.
#include <cmath>

#include "tables/loaders.h"
#include "tables/text_reading.h"

namespace tillora {

namespace {

constexpr std::size_t kCap = 255;  // characters read behind the first TAB of a line

// A stage-date text as it is stored: "not def." and "" mean the stage is not defined; a
// one-digit day gets its leading "0"; anything else stays as it is.
std::string stored_date(const std::string& field) {
    if (field == "not def." || field.empty()) return "";
    if (field.find('.') == 1) return "0" + field;
    return field;
}

// The number of crop rows that N announces: its whole part, none for 0 or less. Past crop index
// 1000 the table's bound stops the load anyway, so a larger N needs no more than 1002 turns.
long crop_rows(double n) {
    if (!(n >= 1.0)) return 0;
    return n > 1002.0 ? 1002 : static_cast<long>(std::trunc(n));
}

}  // namespace

void lade_BBCH_txt(const ProcessValues& pv, ScenarioTables& t, const std::string& location_name,
                   CompartmentLists lists) {
    const int c = pv.Kompartiment_Index;
    const int loc = lists.Standort.count() - 1;
    LineReader lines = open_lines(
        pv.Programmpfad, "BBCH" + pv.Kompartiment_Kennung.at(c) + location_name + ".tab");

    // The entry selected now is the location read before this one (none for the first file).
    const std::string selected = lists.Standort.text();
    const bool fill_crops = selected == "D1" || selected == "Chateaudun";
    if (fill_crops) {
        lists.BBCH_Stadium.clear();
        lists.Kultur.clear();
    }

    {  // line 1: the stage names
        FieldReader f(lines, lines.read_line(), kCap);
        for (int col = 0; col <= 9; ++col) {
            f.advance();
            t.Stadium_Name(col) = f.take();
        }
        f.advance();
        t.Stadium_Name(10) = f.rest_has_tab() ? f.take() : f.rest();
    }
    {  // line 2: the opening codes; the last one from the whole rest of the line
        FieldReader f(lines, lines.read_line(), kCap);
        placed(f, [&] {
            for (int col = 0; col <= 9; ++col) {
                f.advance();
                t.Stadium_Kode(col) = to_int16(leading_number(f.take()));
            }
            f.advance();
            t.Stadium_Kode(10) = to_int16(leading_number(f.rest()));
        });
    }
    long rows = 0;
    {  // line 3: the number of crop rows
        FieldReader f(lines, lines.read_line(), kCap);
        rows = crop_rows(leading_number(f.take()));
    }
    for (long crop = 0; crop < rows; ++crop) {
        FieldReader f(lines, lines.read_line(), kCap);
        placed(f, [&] {
            if (fill_crops) lists.Kultur.add(f.take());
            for (int col = 0; col <= 10; ++col) {
                f.advance();
                std::string date = stored_date(f.take());
                t.Stadium_Datum(c, loc, crop, col) = std::move(date);
            }
            f.advance();
            t.Kultur_Merker(c, loc, crop) = to_uint8(leading_number(f.rest()));
        });
    }
}

}  // namespace tillora
