#pragma once
// The in-memory scenario tables. They belong to the main window and live as long as it does;
// only the loaders write them.
#include <array>
#include <cstdint>
#include <string>

#include "tables/bounded_table.h"
#include "tables/scenario_limits.h"

namespace tillora {

struct ScenarioTables {
    // Stage-date text per compartment, location index, crop index and stage column; "" = undefined.
    Table<std::string, 2, kLocations, kStageDateCrops, kStageColumns> Stadium_Datum{
        "Stadium_Datum"};
    // 1 = the crop follows the hibernation rule.
    Table<std::uint8_t, 2, kLocations + 1, kStageDateCrops> Kultur_Merker{"Kultur_Merker"};
    // Names and opening codes of the stage columns, of the stage-date table read last.
    Table<std::string, kStageColumns> Stadium_Name{"Stadium_Name"};
    Table<std::int16_t, kStageColumns> Stadium_Kode{"Stadium_Kode"};
    // Crop interception in percent per compartment, crop index and BBCH code (code 100 stays 0).
    Table<double, 2, kStageDateCrops, kCodesInTable> Interception_Prozent{"Interception_Prozent"};
    // 1 = the code is possible for the crop, of the compartment loaded last.
    Table<std::int16_t, kCrops, kCodesInTable> moegliches_Stadium{"moegliches_Stadium"};
    Table<std::uint8_t, kCrops> GW_Auswahl{"GW_Auswahl"};
    Table<std::int16_t, kCrops> Crop_Nummer{"Crop_Nummer"};
    Table<std::uint8_t, kCrops> Planting_Nummer{"Planting_Nummer"};
    std::int16_t Anzahl_Kulturen = 0;
    // Plant-picture number per crop index and BBCH code, -1 = none, of the compartment loaded last.
    Table<std::int16_t, kCrops, kCodes> Bild_Nummer{"Bild_Nummer"};
    // Mean daily rainfall in mm per groundwater location position and day.
    Table<double, 10, 376> Niederschlag_Mittel{"Niederschlag_Mittel"};
};

}  // namespace tillora
