#pragma once
// The table loaders of a compartment. Each opens its file, reads it whole and closes it, then
// writes what the file says into the tables; none checks anything in advance: a missing or
// malformed file is a Fault naming the file, line and field. What each file said is kept in a
// cache, so that a file read again with the same bytes is not parsed again.
#include <array>
#include <cstdint>
#include <string>

#include "tables/file_names.h"
#include "tables/interception_table.h"
#include "tables/picture_table.h"
#include "tables/process_values.h"
#include "tables/scenario_tables.h"
#include "tables/stage_date_table.h"
#include "tables/table_cache.h"

namespace tillora {

// The values of the table files parsed so far, and which of them the tables hold; the main
// window owns it with the tables.
struct TableCache {
    FileListings listings;  // of the stage-date tables in the program folder
    ParsedFiles<StageDateTable> stage_dates;
    ParsedFiles<InterceptionTable> interception;
    ParsedFiles<PictureTable> pictures;
    // The stamps of the values that places of the tables hold (0: none known), so that a load of
    // a value that its place holds already has nothing to write there: the stage-date table
    // whose dates and flags Stadium_Datum and Kultur_Merker hold at each compartment and location
    // index, the interception table whose percentages Interception_Prozent holds for each
    // compartment and whose possible codes moegliches_Stadium holds, and the picture table that
    // Bild_Nummer holds.
    std::array<std::array<std::uint64_t, kLocations>, 2> stage_dates_held{};
    std::array<std::uint64_t, 2> interception_held{};
    std::uint64_t possible_codes_held = 0;
    std::uint64_t pictures_held = 0;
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
