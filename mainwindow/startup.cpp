#include <unistd.h>
#include <cerrno>
#include <cstring>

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
    host.clear_clipboard();
    // Every data file lies below the program folder, which is also what a run folder given
    // relative to it, or none, stands for.
    pv.Programmpfad = program_folder ? program_folder() : Programmverzeichnis();
    if (::chdir(pv.Programmpfad.c_str()) != 0)
        throw Fault(pv.Programmpfad +
                    ": cannot make it the current directory: " + std::strerror(errno));
    const CommandLine cl = parse_command_line(command_line, pv.Programmpfad);
    pv.Aufruf_Schalter = cl.Aufruf_Schalter;
    pv.Aufruf_Verzeichnis = cl.Aufruf_Verzeichnis;
    set_version_constants(pv);
    // The version check needs the versions, and comes before anything is loaded, so that its
    // window is shown before the main window; a run never asks.
    if (!cl.Offline_Schalter && !pv.run_switch_set()) suche_nach_update(pv, host);
    pv.Kompartiment_Kennung = {"_GW_", "_SW_"};
    pv.Kompartiment_Index = 0;
    Bilder_aktiv = false;
    Auswahl_aktiv = true;
    // The climate files are named by the location codes, and read once. Their statistics serve
    // the chart alone, which a run never draws: a run reads and checks them without summing.
    for (int p = 1; p <= 9; ++p) pv.Standort_Kuerzel(p, 0) = kGroundwaterCodes[p - 1];
    lade_Klimadateien(
        pv, t, [this] { host.process_events(); }, !pv.run_switch_set());
    Pflanze_enabled.fill(false);
    // Groundwater is loaded, and a first result computed behind the start screen.
    Compartment_Click(0);
    Hinweis2.set_caption(std::string(kNotice1) + kNotice2);
}

}  // namespace tillora
