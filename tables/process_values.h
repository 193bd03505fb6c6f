#pragma once
// The process-wide values that start-up sets and the other layers read.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/bounded_table.h"

namespace tillora {

// Whether a run switch selects one of the runs ("/B", "/G", "/S") rather than the window.
inline bool is_run_switch(std::string_view Aufruf_Schalter) {
    return Aufruf_Schalter == "/B" || Aufruf_Schalter == "/G" || Aufruf_Schalter == "/S";
}

struct ProcessValues {
    std::string Programmpfad;                         // folder of the executable, no trailing "/"
    std::uint8_t Kompartiment_Index = 0;              // 0 groundwater, 1 surface water
    std::array<std::string, 2> Kompartiment_Kennung;  // "_GW_", "_SW_"
    std::string Modellversion;
    std::string Dokumentationsversion;
    std::string Versionsdatum;  // yyyymmdd
    std::string Online_Versionsdatum;
    std::string Aufruf_Schalter;     // "/B", "/G", "/S" or anything else
    std::string Aufruf_Verzeichnis;  // the run folder
    // Location codes by location position 0..10 and compartment index 0..1.
    Table<std::string, 11, 2> Standort_Kuerzel{"Standort_Kuerzel"};

    bool run_switch_set() const { return is_run_switch(Aufruf_Schalter); }
};

// The program's own versions: the model version that heads every output file and the release
// information shows, the documentation version, and the release date (yyyymmdd) that the version
// check compares with the newest installer's.
inline constexpr std::string_view kModellversion = "3.08 (17 February 2026)";
inline constexpr std::string_view kDokumentationsversion = "3.08 (17 June 2020)";
inline constexpr std::string_view kVersionsdatum = "20260217";

// Sets the version constants, as start-up does.
inline void set_version_constants(ProcessValues& pv) {
    pv.Modellversion = kModellversion;
    pv.Dokumentationsversion = kDokumentationsversion;
    pv.Versionsdatum = kVersionsdatum;
}

}  // namespace tillora
