// The crop handler, which rebuilds the stage and code lists and the dated-stage list of the
// selected crop at the selected location, and the stage handler.
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "estimation/day_arithmetic.h"
#include "mainwindow/main_window.h"
#include "tables/text_reading.h"

namespace tillora {

bool Tillora::Makrostadium_existiert(int column) {
    int first = 0, last = 0;
    if (column == 0)
        first = 0, last = 8;
    else if (column == 1)
        first = 9, last = 10;
    else if (column == 10)
        first = 90, last = 91;
    else
        first = 10 * (column - 1), last = first + 9;
    const std::span<const std::int16_t> possible = t.moegliches_Stadium.row(Kultur[c()].selected());
    for (int code = first; code <= last; ++code)
        if (possible[static_cast<std::size_t>(code)] == 1) return true;
    return false;
}

void Tillora::Kultur_Click(int) {
    entered("Kultur_Click");
    if (!Auswahl_aktiv) return;
    // The dated stages are listed anew.
    ++input_generation;
    host.set_pointer(Pointer::Hourglass);
    const int cc = c();
    // The selected location and crop are read afresh at every use: a nested run may change them.
    auto loc = [&] { return Standort[cc].selected(); };
    auto crop = [&] { return Kultur[cc].selected(); };
    List& stages = BBCH_Stadium[cc];
    List& codes = L_BBCH_Kode[cc];

    // A crop without any dated stage at this location has no lists and no date.
    const std::span<const std::string> dates = t.Stadium_Datum.row(cc, loc(), crop());
    auto has_date = [&](int k) {
        return !trim_blanks_view(dates[static_cast<std::size_t>(k)]).empty();
    };
    bool dated = false;
    for (int k = 0; k < kStageColumns; ++k) dated = dated || has_date(k);
    if (!dated) {
        stages.clear();
        codes.clear();
        L_abs_Datum.set_caption("");
        L_rel_Datum_emergence.set_caption("");
        L_rel_Datum_harvest.set_caption("");
        L_Julian.set_caption("");
        host.set_pointer(Pointer::Default);
        return;
    }

    for (int k = 0; k < kStageColumns; ++k) {
        Stadien_mit_Datum(cc, k) = -1;
        Listen_Spalte(k) = -1;
    }
    Anzahl_Stadien_mit_Datum(cc) = 0;
    // The code selected now is to be selected again after the rebuild, when the crop has it.
    if (!codes.text().empty()) vorheriger_Kode = to_int16(code_number(codes.text()));
    stages.clear();
    codes.clear();

    // The stages in which the crop has a possible code, with their columns, and among them the
    // dated ones, between which the date rule interpolates.
    for (int k = 0; k < kStageColumns; ++k) {
        if (!Makrostadium_existiert(k)) continue;
        stages.add(t.Stadium_Name(k));
        Listen_Spalte(stages.count() - 1) = static_cast<std::int16_t>(k);
        if (has_date(k)) {
            Stadien_mit_Datum(cc, Anzahl_Stadien_mit_Datum(cc)) = static_cast<std::int16_t>(k);
            ++Anzahl_Stadien_mit_Datum(cc);
        }
    }
    host.process_events();

    codes.clear();
    const std::span<const std::int16_t> possible = t.moegliches_Stadium.row(crop());
    // The position of each code in the list, -1 for a code it does not list: the list holds
    // the codes in ascending order, so the entry of a code is found without reading entries.
    std::array<int, kCodes> position_of{};
    position_of.fill(-1);
    for (int i = 0; i < kCodes; ++i)
        if (possible[static_cast<std::size_t>(i)] == 1 && stages.count() >= 1) {
            position_of[static_cast<std::size_t>(i)] = codes.count();
            const char digits[2] = {static_cast<char>('0' + i / 10),
                                    static_cast<char>('0' + i % 10)};
            codes.add(std::string_view(digits, 2));
        }
    auto position_of_code = [&](double code) {
        return code >= 0 && code < kCodes && code == std::floor(code)
                   ? position_of[static_cast<std::size_t>(code)]
                   : -1;
    };

    // The first stage selects its first code: the first estimate for this crop.
    if (stages.count() >= 1) stages.select(0);

    // The code estimated last, when the crop offers it.
    if (codes.count() > 1) {
        const int i = position_of_code(code_number(letzter_Kode));
        if (i >= 0) codes.select(i);
    }

    if (codes.selected() < 0) {
        if (codes.count() > 1) codes.select(0);
        if (stages.count() > 1) stages.select(0);
    }

    // In the end the code used before the rebuild, when the crop offers it, else the first.
    if (const int i = position_of_code(vorheriger_Kode); i >= 0) {
        codes.select(i);
        host.set_pointer(Pointer::Default);
        return;
    }

    if (codes.count() >= 1) codes.select(0);
    host.process_events();
    host.set_pointer(Pointer::Default);
}

void Tillora::BBCH_Stadium_Click(int) {
    entered("BBCH_Stadium_Click");
    if (!Auswahl_aktiv) return;
    const int cc = c();
    // The first listed code at or above the opening code of the first column of that name.
    const std::string name = BBCH_Stadium[cc].text();
    int opening = 0;
    for (int k = 0; k < kStageColumns; ++k) {
        if (t.Stadium_Name(k) == name) {
            opening = Mikrostadium(k);
            break;
        }
    }
    List& codes = L_BBCH_Kode[cc];
    for (int i = 0; i < codes.count(); ++i) {
        if (code_number(codes.entry(i)) >= opening) {
            codes.select(i);
            return;
        }
    }
}

}  // namespace tillora
