// The head of the selection chain: the compartment switch, which loads a compartment's tables and
// lists its stage-date table files as locations, and the location handler.
#include <string>

#include "estimation/day_arithmetic.h"
#include "mainwindow/main_window.h"
#include "platform/fault.h"
#include "tables/file_names.h"

namespace tillora {

namespace {
// The location name of a stage-date table file: behind "BBCH" + tag, up to the first ".".
std::string location_name(const std::string& file_name) {
    const std::size_t start = 8;  // "BBCH" + the four characters of the tag
    const std::size_t dot = file_name.find('.');
    if (dot == std::string::npos || dot < start) return file_name.substr(start);
    return file_name.substr(start, dot - start);
}
}  // namespace

void Tillora::Compartment_Click(int index) {
    entered("Compartment_Click");
    // The cover panel hides the window while the lists are rebuilt.
    Picture2.set_visible(true);
    host.process_events();
    if (index < 0 || index > 1)
        throw UnplacedFault("Compartment(" + std::to_string(index) +
                            "): there is no such option button (compartments are 0 and 1)");
    Compartment[index].set_value(true);
    pv.Kompartiment_Index = static_cast<std::uint8_t>(index);
    const int cc = index;
    Kompartimenttyp[cc].set_visible(true);
    Kompartimenttyp[1 - cc].set_visible(false);
    // The interception table comes first: the stage-date loads and the handlers they raise read
    // the possible codes.
    ++input_generation;
    lade_moegliche_BBCH_Stadien_und_crop_interception(pv, t, parsed_tables, cc);
    Standort[cc].clear();
    // While the locations are listed, each selection runs the location handler, but the crop,
    // stage and code handlers stay quiet.
    Auswahl_aktiv = false;

    // One location per stage-date table file, in ascending name order; each entry is added
    // before its file is read (the file's location index is the entry's position) and selected
    // after (the crop-list rule looks at the location read before).
    // A copy: the pending window events processed below may switch the compartment anew.
    const std::vector<std::string> files = parsed_tables.listings.files_nocase(
        pv.Programmpfad, "BBCH" + pv.Kompartiment_Kennung[cc], ".tab");
    for (const std::string& file : files) {
        const std::string name = location_name(file);
        Standort[cc].add(name);
        lade_BBCH_txt(name);
        Standort[cc].select(Standort[cc].count() - 1);
        host.process_events();
    }
    Auswahl_aktiv = true;

    // The default location and crop, each raising its handlers for a first result.
    if (cc == 0 && Standort[0].count() >= 2) Standort[0].select(1);
    if (cc == 1 && Standort[1].count() >= 7) Standort[1].select(6);
    if (Kultur[cc].count() >= 8) Kultur[cc].select(7);
    host.process_events();
    // A run keeps the cover up.
    if (!pv.run_switch_set()) Picture2.set_visible(false);
}

void Tillora::lade_BBCH_txt(const std::string& location_name) {
    const int cc = c();
    // The entry selected now is the location read before this one (none for the first file):
    // the crop list is filled while the file after "Chateaudun" or "D1" is read.
    const std::string& selected = Standort[cc].text();
    const bool fill_crops = selected == "D1" || selected == "Chateaudun";
    if (fill_crops) {
        BBCH_Stadium[cc].clear();
        Kultur[cc].clear();
    }
    ++input_generation;
    const StageDateTable& table =
        load_stage_date_table(pv, t, parsed_tables, location_name, Standort[cc].count() - 1);
    if (fill_crops)
        for (const StageDateTable::Row& row : table.rows) Kultur[cc].add(row.crop);
}

void Tillora::Standort_Click(int) {
    entered("Standort_Click");
    const int cc = c();
    // The list takes no choice of the user's while its crop is estimated anew.
    Standort[cc].set_locked(true);
    host.process_events();
    // The crop selected before (or the first) is selected again, and its handler run even when
    // the selection stays: the lists are rebuilt for the new location.
    const int p = Kultur[cc].selected();
    if (Kultur[cc].count() >= 1) {
        Kultur[cc].select(Maximum(p, 0));
        Kultur_Click(cc);
    }
    Standort[cc].set_locked(false);
    host.process_events();
    // The rainfall of the new location.
    Szenario_Click(0);
}

}  // namespace tillora
