#pragma once
// The process-wide values and the in-memory scenario tables. They belong to the main window and
// live as long as it does; only the loaders write the tables.
#include <array>
#include <cstdint>
#include <string>

#include "tables/bounded_table.h"

namespace tillora {

// The process-wide values that start-up sets and the other layers read.
struct ProcessValues {
    std::string Programmpfad;                       // folder of the executable, no trailing "/"
    std::uint8_t Kompartiment_Index = 0;            // 0 groundwater, 1 surface water
    std::array<std::string, 2> Kompartiment_Kennung;  // "_GW_", "_SW_"
    std::string Modellversion;
    std::string Dokumentationsversion;
    std::string Versionsdatum;                      // yyyymmdd
    std::string Online_Versionsdatum;
    std::string Aufruf_Schalter;                    // "/B", "/G", "/S" or anything else
    std::string Aufruf_Verzeichnis;                 // the run folder
    // Location codes by location position 0..10 and compartment index 0..1.
    Table<std::string, 11, 2> Standort_Kuerzel{"Standort_Kuerzel"};

    bool run_switch_set() const {
        return Aufruf_Schalter == "/B" || Aufruf_Schalter == "/G" || Aufruf_Schalter == "/S";
    }
};

struct ScenarioTables {
    // Stage-date text per compartment, location index, crop index and stage column; "" = undefined.
    Table<std::string, 2, 10, 1001, 11> Stadium_Datum{"Stadium_Datum"};
    // 1 = the crop follows the hibernation rule.
    Table<std::uint8_t, 2, 11, 1001> Kultur_Merker{"Kultur_Merker"};
    // Names and opening codes of the stage columns, of the stage-date table read last.
    Table<std::string, 11> Stadium_Name{"Stadium_Name"};
    Table<std::int16_t, 11> Stadium_Kode{"Stadium_Kode"};
    // Crop interception in percent per compartment, crop index and BBCH code (code 100 stays 0).
    Table<double, 2, 1001, 101> Interception_Prozent{"Interception_Prozent"};
    // 1 = the code is possible for the crop, of the compartment loaded last.
    Table<std::int16_t, 101, 101> moegliches_Stadium{"moegliches_Stadium"};
    Table<std::uint8_t, 101> GW_Auswahl{"GW_Auswahl"};
    Table<std::int16_t, 101> Crop_Nummer{"Crop_Nummer"};
    Table<std::uint8_t, 101> Planting_Nummer{"Planting_Nummer"};
    std::int16_t Anzahl_Kulturen = 0;
    // Plant-picture number per crop index and BBCH code, -1 = none, of the compartment loaded last.
    Table<std::int16_t, 101, 100> Bild_Nummer{"Bild_Nummer"};
    // Mean daily rainfall in mm per groundwater location position and day.
    Table<double, 10, 376> Niederschlag_Mittel{"Niederschlag_Mittel"};
};

}  // namespace tillora
