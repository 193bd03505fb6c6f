#pragma once
// The crop-interception and possible-stage table of one compartment: a count on line 1, the
// interception half and the possible-stage half, each row led by the crop's export data.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tables/scenario_limits.h"
#include "tables/scenario_tables.h"
#include "tables/text_reading.h"

namespace tillora {

// What a crop-interception and possible-stage table says.
struct InterceptionTable {
    std::string file;            // the file's name as found, for faults
    bool surface_water = false;  // the layout it was read in
    std::int16_t Anzahl_Kulturen = 0;
    struct Row {
        // The export data: the groundwater export flag, or the surface-water crop and planting
        // numbers. Both halves give them; those of the possible-stage half are kept.
        std::uint8_t GW_Auswahl = 0;
        std::int16_t Crop_Nummer = 0;
        std::uint8_t Planting_Nummer = 0;
        std::array<double, kCodes> Interception_Prozent{};
        std::array<std::int16_t, kCodes> moegliches_Stadium{};
    };
    std::vector<Row> rows;  // one per crop, N of them
};

// Reads the lines of a table in the surface-water layout or the groundwater one; a Fault names
// the file, the line and the field.
InterceptionTable parse_interception_table(LineReader& lines, bool surface_water);

// The parts of the tables that write_interception_table writes besides the crop count and the
// export data, which it always writes.
struct InterceptionParts {
    bool interception = true;    // Interception_Prozent of the compartment
    bool possible_codes = true;  // moegliches_Stadium
};

// Writes a table into the tables of compartment ityp, crop row by crop row: Anzahl_Kulturen,
// GW_Auswahl or Crop_Nummer and Planting_Nummer by its layout, and the `parts` Interception_Prozent
// and moegliches_Stadium. A crop past the export tables' bound is a Fault placed at its row.
void write_interception_table(const InterceptionTable& table, ScenarioTables& t, int ityp,
                              InterceptionParts parts = {});

}  // namespace tillora
