#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "mainwindow/command_line.h"
#include "mainwindow/main_window.h"
#include "platform/fault.h"
#include "tables/climate_files.h"
#include "tables/program_folder.h"
#include "update/version_check.h"

namespace tillora {

namespace {
const char* const kNotice1 =
    "Please consider that Tillora is just a model which is estimating reasonable application "
    "dates based on the FOCUS crop parameterisation. ";
const char* const kNotice2 =
    "The recommended dates may differ from real applications in the field due to actual weather "
    "conditions in different European regions.";
const char* const kGroundwaterCodes[9] = {"C", "H", "J", "K", "N", "P", "O", "S", "T"};
}  // namespace

void Tillora::Form_Load(const std::string& command_line) {
    host.clear_clipboard();                                    // 1
    pv.Programmpfad = program_folder ? program_folder() : Programmverzeichnis();  // 2
    const std::string line = command_line;                     // 3
    if (::chdir(pv.Programmpfad.c_str()) != 0)                 // 4
        throw Fault(pv.Programmpfad + ": cannot make it the current directory: " +
                    std::strerror(errno));
    CommandLine cl = parse_command_line(line, pv.Programmpfad);  // 5 to 7
    pv.Aufruf_Schalter = cl.Aufruf_Schalter;
    pv.Aufruf_Verzeichnis = cl.Aufruf_Verzeichnis;
    set_version_constants(pv);
    if (!cl.Offline_Schalter && !pv.run_switch_set())          // 9
        suche_nach_update(pv, host);
    pv.Kompartiment_Kennung = {"_GW_", "_SW_"};                // 10
    pv.Kompartiment_Index = 0;                                 // 11
    Bilder_aktiv = false;                                      // 12
    Auswahl_aktiv = true;
    for (int p = 1; p <= 9; ++p)                               // 13
        pv.Standort_Kuerzel(p, 0) = kGroundwaterCodes[p - 1];
    lade_Klimadateien(pv, t, [this] { host.process_events(); });  // 14
    Pflanze_enabled.fill(false);                               // 15
    Compartment_Click(0);                                      // 16
    Hinweis2.set_caption(std::string(kNotice1) + kNotice2);    // 17
}

}  // namespace tillora
