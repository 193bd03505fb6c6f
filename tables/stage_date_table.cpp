// The stage-date table of one location: stage names and opening codes from the header, the
// stage-date texts and hibernation flags of every crop row.
#include "tables/stage_date_table.h"

#include <algorithm>
#include <cmath>

namespace tillora {

namespace {

constexpr std::size_t kCap = 255;  // characters read behind the first TAB of a line

// A stage-date text as it is kept: "not def." and "" mean the stage is not defined; a one-digit
// day gets its leading "0"; anything else stays as it is.
std::string kept_date(std::string_view field) {
    if (field == "not def." || field.empty()) return {};
    if (field.find('.') == 1) return "0" + std::string(field);
    return std::string(field);
}

// The number of crop rows that N announces: its whole part, none for 0 or less. Past crop index
// 1000 the tables' bound stops the load anyway, so a larger N needs no more than 1002 rows.
long crop_rows(double n) {
    if (!(n >= 1.0)) return 0;
    return n > kStageDateCrops + 1.0 ? kStageDateCrops + 1 : static_cast<long>(std::trunc(n));
}

}  // namespace

StageDateTable parse_stage_date_table(LineReader& lines) {
    StageDateTable table;
    table.file = lines.name();
    {  // line 1: the stage names; the last one from the whole rest unless a TAB ends it
        FieldReader f(lines, kCap);
        for (int col = 0; col < kStageColumns - 1; ++col) {
            f.advance();
            table.Stadium_Name[static_cast<std::size_t>(col)] = f.take();
        }
        f.advance();
        table.Stadium_Name[kStageColumns - 1] = f.rest_has_tab() ? f.take_view() : f.rest();
    }
    {  // line 2: the opening codes; the last one from the whole rest of the line
        FieldReader f(lines, kCap);
        placed(f, [&] {
            for (int col = 0; col < kStageColumns - 1; ++col) {
                f.advance();
                table.Stadium_Kode[static_cast<std::size_t>(col)] =
                    to_int16(leading_number(f.take_view()));
            }
            f.advance();
            table.Stadium_Kode[kStageColumns - 1] = to_int16(leading_number(f.rest()));
        });
    }
    long rows = 0;
    {  // line 3: the number of crop rows
        FieldReader f(lines, kCap);
        rows = crop_rows(leading_number(f.take_view()));
    }
    table.rows.resize(static_cast<std::size_t>(rows));
    for (StageDateTable::Row& row : table.rows) {
        FieldReader f(lines, kCap);
        placed(f, [&] {
            row.crop = f.take();
            for (std::string& date : row.Stadium_Datum) {
                f.advance();
                date = kept_date(f.take_view());
            }
            // The flag is the whole rest behind the last date's TAB.
            f.advance();
            row.Kultur_Merker = to_uint8(leading_number(f.rest()));
        });
    }
    return table;
}

void write_stage_names_and_codes(const StageDateTable& table, ScenarioTables& t) {
    std::copy(table.Stadium_Name.begin(), table.Stadium_Name.end(), t.Stadium_Name.row().begin());
    std::copy(table.Stadium_Kode.begin(), table.Stadium_Kode.end(), t.Stadium_Kode.row().begin());
}

void write_stage_dates(const StageDateTable& table, ScenarioTables& t, int c, int loc) {
    for (std::size_t crop = 0; crop < table.rows.size(); ++crop) {
        const StageDateTable::Row& row = table.rows[crop];
        try {
            std::copy(row.Stadium_Datum.begin(), row.Stadium_Datum.end(),
                      t.Stadium_Datum.row(c, loc, crop).begin());
        } catch (const UnplacedFault& e) {
            // Crop row k is line k + 4; its first date is field 1.
            throw Fault(place(table.file, static_cast<int>(crop) + 4, 1) + e.what());
        }
        try {
            t.Kultur_Merker(c, loc, crop) = row.Kultur_Merker;
        } catch (const UnplacedFault& e) {
            // The flag is the rest behind field 11.
            throw Fault(place(table.file, static_cast<int>(crop) + 4, kStageColumns + 1) +
                        e.what());
        }
    }
}

}  // namespace tillora
