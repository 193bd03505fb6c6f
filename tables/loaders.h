#pragma once
// The table loaders of a compartment. Each opens its file, reads it whole and closes it, then
// writes what the file says into the tables; none checks anything in advance: a missing or
// malformed file is a Fault naming the file, line and field. What each file said is kept in a
// cache, so that a file read again with the same bytes is not parsed again.
#include <string>

#include "tables/interception_table.h"
#include "tables/picture_table.h"
#include "tables/process_values.h"
#include "tables/scenario_tables.h"
#include "tables/stage_date_table.h"
#include "tables/table_cache.h"

namespace tillora {

// The values of the table files parsed so far; the main window owns it.
struct TableCache {
    ParsedFiles<StageDateTable> stage_dates;
    ParsedFiles<InterceptionTable> interception;
    ParsedFiles<PictureTable> pictures;
};

// Reads "BBCH" + tag + location name + ".tab" of the current compartment into Stadium_Datum and
// Kultur_Merker at location index loc, and overwrites Stadium_Name and Stadium_Kode. Gives what
// the file says, whose crop names the crop list may take.
const StageDateTable& load_stage_date_table(const ProcessValues& pv, ScenarioTables& t,
                                            TableCache& cache, const std::string& location_name,
                                            int loc);

// Reads "crop" + tag + "Interception.Tab" of compartment ityp, then the picture table.
void lade_moegliche_BBCH_Stadien_und_crop_interception(const ProcessValues& pv, ScenarioTables& t,
                                                       TableCache& cache, int ityp);

// Reads "picture" + the first three characters of the tag + ".tab" into Bild_Nummer.
void lade_Picture_tab(const ProcessValues& pv, ScenarioTables& t, TableCache& cache);

}  // namespace tillora
