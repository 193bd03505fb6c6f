#pragma once
// The climate files and the rainfall statistics built from them.
#include <functional>
#include <string_view>
#include <vector>

#include "tables/process_values.h"
#include "tables/scenario_tables.h"
#include "tables/text_reading.h"

namespace tillora {

// The day's value of a climate file's line: characters 10 to 18 (fewer when the line is
// shorter), blanks removed, read as a leading number.
double climate_day_value(std::string_view line);

// The day values of a climate file, day 1 first; the heading line is passed over (a file
// without one is a Fault).
std::vector<double> parse_climate_file(LineReader& lines);

// Builds Niederschlag_Mittel from the 180 climate files; `process_events` runs after each
// location's twenty files. Without `build_statistics` (a run, which shows no chart) every file is
// read and checked as it would be, with the same faults, but its days are not summed.
void lade_Klimadateien(const ProcessValues& pv, ScenarioTables& t,
                       const std::function<void()>& process_events, bool build_statistics = true);

}  // namespace tillora
