// The crop-interception and possible-stage table of one compartment: a count on line 1, the
// interception half and the possible-stage half, each row led by the crop's export data; then
// the compartment's picture table.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "tables/load_memo.h"
#include "tables/loaders.h"
#include "tables/text_reading.h"

namespace tillora {

namespace {

constexpr std::size_t kCap = 500;  // characters read behind the first TAB of a line

// Line 1: the number of crop rows of each half. Blanks before it are passed over; the number
// ends at a blank, a TAB, a comma or the line end, and whatever follows it on line 1 is not
// read (so it never counts as one of the two heading lines behind). The number must be a
// number, and is rounded to a whole 16-bit number.
std::int16_t crop_count(const LineReader& lines, std::string_view line) {
    std::size_t b = line.find_first_not_of(' ');
    if (b == std::string_view::npos) b = line.size();
    std::size_t e = line.find_first_of(" \t,", b);
    std::string_view text = line.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b);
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
    const std::string_view text = f.take_view();
    std::optional<double> v = whole_number_text(text);
    if (!v) f.fault(found_text(text) + " is not a number");
    return *v;
}

// The leading fields of a row, the same in both halves: the groundwater export flag, or the
// surface-water crop and planting numbers. Leaves the reader on the crop name.
void export_fields(FieldReader& f, ScenarioTables& t, bool surface_water, int crop) {
    if (surface_water) {
        t.Crop_Nummer(crop) = to_int16(leading_number(f.take_view()));
        f.advance();
        t.Planting_Nummer(crop) = to_uint8(leading_number(f.take_view()));
        f.advance();
    } else {
        t.GW_Auswahl(crop) = to_uint8(leading_number(f.take_view()));
        f.advance();
    }
}

// What a load of the table writes: the crop count, and for every crop row its export data and
// the values of both halves (index crop * 100 + code).
struct InterceptionLoad {
    std::int16_t crops = 0;
    std::vector<std::uint8_t> GW_Auswahl, Planting_Nummer;
    std::vector<std::int16_t> Crop_Nummer;
    std::vector<double> Interception_Prozent;
    std::vector<std::int16_t> moegliches_Stadium;
};

InterceptionLoad written_by_load(const ScenarioTables& t, int ityp, bool surface_water) {
    InterceptionLoad load;
    load.crops = t.Anzahl_Kulturen;
    for (int crop = 0; crop < load.crops; ++crop) {
        if (surface_water) {
            load.Crop_Nummer.push_back(t.Crop_Nummer(crop));
            load.Planting_Nummer.push_back(t.Planting_Nummer(crop));
        } else {
            load.GW_Auswahl.push_back(t.GW_Auswahl(crop));
        }
        for (int code = 0; code <= 99; ++code) {
            load.Interception_Prozent.push_back(t.Interception_Prozent(ityp, crop, code));
            load.moegliches_Stadium.push_back(t.moegliches_Stadium(crop, code));
        }
    }
    return load;
}

void write_load(const InterceptionLoad& load, ScenarioTables& t, int ityp, bool surface_water) {
    t.Anzahl_Kulturen = load.crops;
    for (int crop = 0; crop < load.crops; ++crop) {
        const auto row = static_cast<std::size_t>(crop);
        if (surface_water) {
            t.Crop_Nummer(crop) = load.Crop_Nummer[row];
            t.Planting_Nummer(crop) = load.Planting_Nummer[row];
        } else {
            t.GW_Auswahl(crop) = load.GW_Auswahl[row];
        }
        // Codes 0 to 99 of the crop's rows.
        const auto from = static_cast<std::ptrdiff_t>(row * 100);
        std::copy_n(load.Interception_Prozent.begin() + from, 100,
                    t.Interception_Prozent.row(ityp, crop).begin());
        std::copy_n(load.moegliches_Stadium.begin() + from, 100,
                    t.moegliches_Stadium.row(crop).begin());
    }
}

LoadMemo<InterceptionLoad>& remembered_loads() {
    static LoadMemo<InterceptionLoad> memo;
    return memo;
}

// Reads the count and both halves into the tables.
void read_table(LineReader& lines, ScenarioTables& t, int ityp, bool surface_water) {
    const std::int16_t n = crop_count(lines, lines.read_line_view());
    t.Anzahl_Kulturen = n;
    lines.skip_line();
    lines.skip_line();

    for (int crop = 0; crop < n; ++crop) {  // interception half
        FieldReader f(lines, kCap);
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
        FieldReader f(lines, kCap);
        placed(f, [&] {
            export_fields(f, t, surface_water, crop);
            for (int code = 0; code <= 99; ++code) {
                f.advance();
                t.moegliches_Stadium(crop, code) = to_int16(table_value(f));
            }
        });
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
        // The same bytes as at a load before write the same values.
        const std::string situation = std::to_string(ityp) + tag + lines.name();
        if (const InterceptionLoad* known = remembered_loads().find(situation, lines.bytes())) {
            write_load(*known, t, ityp, surface_water);
        } else {
            read_table(lines, t, ityp, surface_water);
            remembered_loads().remember(situation, lines.bytes(),
                                        [&] { return written_by_load(t, ityp, surface_water); });
        }
    }  // the file is read whole on opening; nothing stays open
    lade_Picture_tab(pv, t);
}

}  // namespace tillora
