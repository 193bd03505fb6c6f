#pragma once
// The picture table of a compartment: one row per BBCH code, one column per crop, each row
// closed by the field "e".
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tables/scenario_limits.h"
#include "tables/scenario_tables.h"
#include "tables/text_reading.h"

namespace tillora {

// What a picture table file says.
struct PictureTable {
    std::string file;  // the file's name as found, for faults
    // For each crop column, the picture number at each code, -1 where the field is empty (as
    // for a crop column that a row does not reach).
    std::vector<std::array<std::int16_t, kCodes>> of_crop;
    // The number of crop columns of each code's row.
    std::array<std::size_t, kCodes> columns{};
};

// Reads the lines of a picture table; a Fault names the file, the line and the field.
PictureTable parse_picture_table(LineReader& lines);

// Writes a table into Bild_Nummer, which holds -1 wherever the table names no picture. A row
// with more crop columns than the table has is a Fault placed at the first one too many.
void write_picture_table(const PictureTable& table, ScenarioTables& t);

}  // namespace tillora
