#pragma once
// The picture table of a compartment: one row per BBCH code, one column per crop, each row
// closed by the field "e".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tables/scenario_limits.h"
#include "tables/scenario_tables.h"
#include "tables/text_reading.h"

namespace tillora {

// What a picture table file says.
struct PictureTable {
    std::string file;  // the file's name as found, for faults
    // For each code, the picture number of each crop column of its row; none for an empty field.
    std::array<std::vector<std::optional<std::int16_t>>, kCodes> of_code;
};

// Reads the lines of a picture table; a Fault names the file, the line and the field.
PictureTable parse_picture_table(LineReader& lines);

// Writes a table into Bild_Nummer, which holds -1 wherever the table names no picture. A row
// with more crop columns than the table has is a Fault placed at the first one too many.
void write_picture_table(const PictureTable& table, ScenarioTables& t);

}  // namespace tillora
