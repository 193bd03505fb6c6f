// The picture table of a compartment: one row per BBCH code, one column per crop, each row
// closed by the field "e".
#include "tables/picture_table.h"

namespace tillora {

namespace {
constexpr std::size_t kCap = 255;  // characters read behind the first TAB of a line
}  // namespace

PictureTable parse_picture_table(LineReader& lines) {
    PictureTable table;
    table.file = lines.name();
    lines.skip_line();
    for (auto& row : table.of_code) {
        FieldReader f(lines, kCap);
        placed(f, [&] {
            f.advance();  // past the caption; a rest without a TAB stays as it is
            while (f.rest() != "e") {
                if (!f.rest_has_tab())
                    f.fault("the row does not end with the field \"e\"; found " +
                            found_text(f.rest()));
                const std::string_view field = f.take_view();
                row.push_back(field.empty() ? std::nullopt
                                            : std::optional(to_int16(leading_number(field))));
                f.advance();
            }
        });
    }
    return table;
}

void write_picture_table(const PictureTable& table, ScenarioTables& t) {
    t.Bild_Nummer.fill(-1);
    for (int code = 0; code < kCodes; ++code) {
        const auto& row = table.of_code[static_cast<std::size_t>(code)];
        for (std::size_t crop = 0; crop < row.size(); ++crop) {
            try {
                // An empty field leaves the crop without a picture; a 102nd column has no place
                // even then.
                std::int16_t& entry = t.Bild_Nummer(crop, code);
                if (row[crop]) entry = *row[crop];
            } catch (const UnplacedFault& e) {
                // The row of code k is line k + 2; crop column j is field j + 1.
                throw Fault(place(table.file, code + 2, static_cast<int>(crop) + 1) + e.what());
            }
        }
    }
}

}  // namespace tillora
