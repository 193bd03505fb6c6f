// The crop-interception and possible-stage table of one compartment: a count on line 1, the
// interception half and the possible-stage half, each row led by the crop's export data; then
// the compartment's picture table.
#include "tables/loaders.h"
#include "tables/text_reading.h"

namespace tillora {

namespace {

constexpr std::size_t kCap = 500;  // characters read behind the first TAB of a line

// Line 1: the number of crop rows of each half. Blanks before it are passed over; the number
// ends at a blank, a TAB, a comma or the line end, and whatever follows it on line 1 is not
// read (so it never counts as one of the two heading lines behind). The number must be a
// number, and is rounded to a whole 16-bit number.
std::int16_t crop_count(const LineReader& lines, const std::string& line) {
    std::size_t b = line.find_first_not_of(' ');
    if (b == std::string::npos) b = line.size();
    std::size_t e = line.find_first_of(" \t,", b);
    std::string text = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
    std::optional<double> n = whole_number_text(text);
    if (!n) throw Fault(place(lines.name(), lines.line_number()) + found_text(text) +
                        " is not a number of crop rows");
    try {
        return to_int16(*n);
    } catch (const UnplacedFault& fault) {
        throw Fault(place(lines.name(), lines.line_number()) + fault.what());
    }
}

// The value of a field of the two halves: it must be a number.
double table_value(const FieldReader& f) {
    std::string text = f.take();
    std::optional<double> v = whole_number_text(text);
    if (!v) f.fault(found_text(text) + " is not a number");
    return *v;
}

// The leading fields of a row, the same in both halves: the groundwater export flag, or the
// surface-water crop and planting numbers. Leaves the reader on the crop name.
void export_fields(FieldReader& f, ScenarioTables& t, bool surface_water, int crop) {
    if (surface_water) {
        t.Crop_Nummer(crop) = to_int16(leading_number(f.take()));
        f.advance();
        t.Planting_Nummer(crop) = to_uint8(leading_number(f.take()));
        f.advance();
    } else {
        t.GW_Auswahl(crop) = to_uint8(leading_number(f.take()));
        f.advance();
    }
}

}  // namespace

void lade_moegliche_BBCH_Stadien_und_crop_interception(const ProcessValues& pv, ScenarioTables& t,
                                                       int ityp) {
    if (ityp < 0 || ityp > 1)
        throw Fault("compartment index " + std::to_string(ityp) + " does not exist");
    const std::string& tag = pv.Kompartiment_Kennung[static_cast<std::size_t>(ityp)];
    const bool surface_water = tag == "_SW_";
    {
        LineReader lines = open_lines(pv.Programmpfad, "crop" + tag + "Interception.Tab");
        const std::int16_t n = crop_count(lines, lines.read_line());
        t.Anzahl_Kulturen = n;
        lines.skip_line();
        lines.skip_line();

        for (int crop = 0; crop < n; ++crop) {  // interception half
            FieldReader f(lines, lines.read_line(), kCap);
            placed(f, [&] {
                export_fields(f, t, surface_water, crop);
                for (int code = 0; code <= 99; ++code) {
                    f.advance();
                    t.Interception_Prozent(ityp, crop, code) = table_value(f);
                }
            });
        }
        lines.skip_line();
        for (int crop = 0; crop < n; ++crop) {  // possible-stage half
            FieldReader f(lines, lines.read_line(), kCap);
            placed(f, [&] {
                export_fields(f, t, surface_water, crop);
                for (int code = 0; code <= 99; ++code) {
                    f.advance();
                    t.moegliches_Stadium(crop, code) = to_int16(table_value(f));
                }
            });
        }
    }  // the file is read whole on opening; nothing stays open
    lade_Picture_tab(pv, t);
}

}  // namespace tillora
