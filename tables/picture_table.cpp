// The picture table of a compartment: one row per BBCH code, one column per crop, each row
// closed by the field "e".
#include "tables/picture_table.h"

#include <algorithm>

namespace tillora {

namespace {
constexpr std::size_t kCap = 255;  // characters read behind the first TAB of a line
}  // namespace

PictureTable parse_picture_table(LineReader& lines) {
    PictureTable table;
    table.file = lines.name();
    lines.skip_line();
    for (int code = 0; code < kCodes; ++code) {
        FieldReader f(lines, kCap);
        placed(f, [&] {
            std::size_t crop = 0;
            f.advance();  // past the caption; a rest without a TAB stays as it is
            while (f.rest() != "e") {
                if (!f.rest_has_tab())
                    f.fault("the row does not end with the field \"e\"; found " +
                            found_text(f.rest()));
                const std::string_view field = f.take_view();
                if (crop >= table.of_crop.size()) table.of_crop.emplace_back().fill(-1);
                if (!field.empty())
                    table.of_crop[crop][static_cast<std::size_t>(code)] =
                        to_int16(leading_number(field));
                f.advance();
                ++crop;
            }
            table.columns[static_cast<std::size_t>(code)] = crop;
        });
    }
    return table;
}

void write_picture_table(const PictureTable& table, ScenarioTables& t) {
    // A row with more crop columns than the table has crops: the first column too many, in the
    // order the file is read, is the fault.
    for (int code = 0; code < kCodes; ++code) {
        if (table.columns[static_cast<std::size_t>(code)] > static_cast<std::size_t>(kCrops)) {
            try {
                (void)t.Bild_Nummer(kCrops, code);
            } catch (const UnplacedFault& e) {
                // The row of code k is line k + 2; crop column j is field j + 1.
                throw Fault(place(table.file, code + 2, kCrops + 1) + e.what());
            }
        }
    }
    // Every crop and code without a picture in the file has none: -1.
    t.Bild_Nummer.fill(-1);
    for (std::size_t crop = 0; crop < table.of_crop.size(); ++crop) {
        const std::array<std::int16_t, kCodes>& pictures = table.of_crop[crop];
        std::copy(pictures.begin(), pictures.end(), t.Bild_Nummer.row(crop).begin());
    }
}

}  // namespace tillora
