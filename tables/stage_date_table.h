#pragma once
// The stage-date table of one location: the names and opening codes of the eleven stage columns,
// and for every crop row its name, the date of each stage column and its hibernation flag.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tables/scenario_limits.h"
#include "tables/scenario_tables.h"
#include "tables/text_reading.h"

namespace tillora {

// What a stage-date table file says.
struct StageDateTable {
    std::string file;  // the file's name as found, for faults
    std::array<std::string, kStageColumns> Stadium_Name;
    std::array<std::int16_t, kStageColumns> Stadium_Kode{};
    struct Row {
        std::string crop;  // field 0, blanks removed
        // The stage-date texts as they are kept: "" for a stage that is not defined, a one-digit
        // day with its leading "0".
        std::array<std::string, kStageColumns> Stadium_Datum;
        std::uint8_t Kultur_Merker = 0;
    };
    std::vector<Row> rows;  // the N rows that line 3 announces
};

// Reads the lines of a stage-date table; a Fault names the file, the line and the field.
StageDateTable parse_stage_date_table(LineReader& lines);

// Writes a table into the stage names and opening codes, which every table read sets.
void write_stage_names_and_codes(const StageDateTable& table, ScenarioTables& t);
// Writes the dates and flags of a table's crop rows into Stadium_Datum and Kultur_Merker of
// compartment c at location index loc; a row beyond the tables' bounds (a loc above 9, a crop
// past index 1000) is a Fault placed at that row.
void write_stage_dates(const StageDateTable& table, ScenarioTables& t, int c, int loc);

}  // namespace tillora
