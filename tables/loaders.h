#pragma once
// The table loaders. Each opens its file, reads it sequentially and closes it; none checks
// anything in advance: a missing or malformed file is a Fault naming the file, line and field.
#include <functional>
#include <string>
#include <string_view>

#include "platform/controls.h"
#include "tables/scenario_tables.h"

namespace tillora {

// The lists of the current compartment that the stage-date loader reads and fills.
struct CompartmentLists {
    List& Standort;
    List& Kultur;
    List& BBCH_Stadium;
};

// Reads "BBCH" + tag + location name + ".tab" into Stadium_Datum and Kultur_Merker at the
// location index of the last entry of Standort, overwrites Stadium_Name and Stadium_Kode, and
// refills the crop list while the file after "Chateaudun" or "D1" is read.
void lade_BBCH_txt(const ProcessValues& pv, ScenarioTables& t, const std::string& location_name,
                   CompartmentLists lists);

// Reads "crop" + tag + "Interception.Tab" of compartment ityp, then the picture table.
void lade_moegliche_BBCH_Stadien_und_crop_interception(const ProcessValues& pv, ScenarioTables& t,
                                                       int ityp);

// Reads "picture" + the first three characters of the tag + ".tab" into Bild_Nummer.
void lade_Picture_tab(const ProcessValues& pv, ScenarioTables& t);

// The day's value of a climate file's line: characters 10 to 18 (fewer when the line is
// shorter), blanks removed, read as a leading number.
double climate_day_value(std::string_view line);

// Builds Niederschlag_Mittel from the 180 climate files; `process_events` runs after each
// location's twenty files.
void lade_Klimadateien(const ProcessValues& pv, ScenarioTables& t,
                       const std::function<void()>& process_events);

}  // namespace tillora
