// The crop-interception and possible-stage table of one compartment: a count on line 1, the
// interception half and the possible-stage half, each row led by the crop's export data.
#include "tables/interception_table.h"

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
    std::string_view text =
        line.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b);
    std::optional<double> n = whole_number_text(text);
    if (!n)
        throw Fault(place(lines.name(), lines.line_number()) + found_text(text) +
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
void export_fields(FieldReader& f, InterceptionTable::Row& row, bool surface_water) {
    if (surface_water) {
        row.Crop_Nummer = to_int16(leading_number(f.take_view()));
        f.advance();
        row.Planting_Nummer = to_uint8(leading_number(f.take_view()));
        f.advance();
    } else {
        row.GW_Auswahl = to_uint8(leading_number(f.take_view()));
        f.advance();
    }
}

}  // namespace

InterceptionTable parse_interception_table(LineReader& lines, bool surface_water) {
    InterceptionTable table;
    table.file = lines.name();
    table.surface_water = surface_water;
    table.Anzahl_Kulturen = crop_count(lines, lines.read_line_view());
    lines.skip_line();
    lines.skip_line();
    table.rows.resize(static_cast<std::size_t>(std::max<int>(table.Anzahl_Kulturen, 0)));

    for (InterceptionTable::Row& row : table.rows) {  // the interception half
        FieldReader f(lines, kCap);
        placed(f, [&] {
            export_fields(f, row, surface_water);
            for (double& value : row.Interception_Prozent) {
                f.advance();  // the first advance passes over the crop name
                value = table_value(f);
            }
        });
    }
    lines.skip_line();
    for (InterceptionTable::Row& row : table.rows) {  // the possible-stage half
        FieldReader f(lines, kCap);
        placed(f, [&] {
            export_fields(f, row, surface_water);
            for (std::int16_t& possible : row.moegliches_Stadium) {
                f.advance();
                possible = to_int16(table_value(f));
            }
        });
    }
    return table;
}

void write_interception_table(const InterceptionTable& table, ScenarioTables& t, int ityp,
                              InterceptionParts parts) {
    t.Anzahl_Kulturen = table.Anzahl_Kulturen;
    for (std::size_t crop = 0; crop < table.rows.size(); ++crop) {
        const InterceptionTable::Row& row = table.rows[crop];
        try {
            if (table.surface_water) {
                t.Crop_Nummer(crop) = row.Crop_Nummer;
                t.Planting_Nummer(crop) = row.Planting_Nummer;
            } else {
                t.GW_Auswahl(crop) = row.GW_Auswahl;
            }
        } catch (const UnplacedFault& e) {
            // Crop row k of the interception half is line k + 4, its export data field 0.
            throw Fault(place(table.file, static_cast<int>(crop) + 4, 0) + e.what());
        }
        if (parts.interception)
            std::copy(row.Interception_Prozent.begin(), row.Interception_Prozent.end(),
                      t.Interception_Prozent.row(ityp, crop).begin());
        if (parts.possible_codes)
            std::copy(row.moegliches_Stadium.begin(), row.moegliches_Stadium.end(),
                      t.moegliches_Stadium.row(crop).begin());
    }
}

}  // namespace tillora
