// The crop handler, which rebuilds the stage and code lists and the dated-stage list of the
// selected crop at the selected location, and the stage handler.
#include <cmath>
#include <string>

#include "mainwindow/main_window.h"
#include "tables/text_reading.h"

namespace tillora {

namespace {
// The number of a code-list entry ("05" is 5).
double code_number(const std::string& text) { return leading_number(text); }

// A code 0..99 as two digits ("05").
std::string two_digits(int code) {
    return {static_cast<char>('0' + code / 10), static_cast<char>('0' + code % 10)};
}
}  // namespace

bool Tillora::Makrostadium_existiert(int column) {
    int first = 0, last = 0;
    if (column == 0) first = 0, last = 8;
    else if (column == 1) first = 9, last = 10;
    else if (column == 10) first = 90, last = 91;
    else first = 10 * (column - 1), last = first + 9;
    for (int code = first; code <= last; ++code)
        if (code_possible(code)) return true;
    return false;
}

void Tillora::Kultur_Click(int) {
    entered("Kultur_Click");
    if (!Auswahl_aktiv) return;  // 1
    host.set_pointer(Pointer::Hourglass);  // 2
    const int cc = c();
    // The selected location and crop are read afresh at every use: a nested run may change them.
    auto loc = [&] { return Standort[cc].selected(); };
    auto crop = [&] { return Kultur[cc].selected(); };
    List& stages = BBCH_Stadium[cc];
    List& codes = L_BBCH_Kode[cc];

    // 3: no dated stage at this location.
    bool dated = false;
    for (int k = 0; k <= 10; ++k)
        if (!trim_blanks_view(t.Stadium_Datum(cc, loc(), crop(), k)).empty()) dated = true;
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

    for (int k = 0; k <= 10; ++k) {  // 4
        Stadien_mit_Datum(cc, k) = -1;
        Listen_Spalte(k) = -1;
    }
    Anzahl_Stadien_mit_Datum(cc) = 0;
    if (!codes.text().empty()) vorheriger_Kode = to_int16(code_number(codes.text()));  // 5
    stages.clear();  // 6
    codes.clear();

    for (int k = 0; k <= 10; ++k) {  // 7
        if (!Makrostadium_existiert(k)) continue;
        stages.add(t.Stadium_Name(k));
        Listen_Spalte(stages.count() - 1) = static_cast<std::int16_t>(k);
        if (!trim_blanks_view(t.Stadium_Datum(cc, loc(), crop(), k)).empty()) {
            Stadien_mit_Datum(cc, Anzahl_Stadien_mit_Datum(cc)) = static_cast<std::int16_t>(k);
            ++Anzahl_Stadien_mit_Datum(cc);
        }
    }
    host.process_events();  // 8

    codes.clear();  // 9
    for (int i = 0; i <= 99; ++i)
        if (t.moegliches_Stadium(crop(), i) == 1 && stages.count() >= 1) codes.add(two_digits(i));

    if (stages.count() >= 1) stages.select(0);  // 10: the first estimate for this crop

    if (codes.count() > 1) {  // 11
        const double last = code_number(letzter_Kode);
        for (int i = 0; i < codes.count(); ++i)
            if (code_number(codes.entry(i)) == last) {
                codes.select(i);
                break;
            }
    }

    if (codes.selected() < 0) {  // 12
        if (codes.count() > 1) codes.select(0);
        if (stages.count() > 1) stages.select(0);
    }

    for (int i = 0; i < codes.count(); ++i) {  // 13: the code used before the rebuild
        if (code_number(codes.entry(i)) == vorheriger_Kode) {
            codes.select(i);
            host.set_pointer(Pointer::Default);
            return;
        }
    }

    if (codes.count() >= 1) codes.select(0);  // 14
    host.process_events();  // 15
    host.set_pointer(Pointer::Default);
}

void Tillora::BBCH_Stadium_Click(int) {
    entered("BBCH_Stadium_Click");
    if (!Auswahl_aktiv) return;  // 1
    const int cc = c();
    const std::string name = BBCH_Stadium[cc].text();
    int opening = 0;  // 2: the opening code of the first column of that name
    for (int k = 0; k <= 10; ++k) {
        if (t.Stadium_Name(k) == name) {
            opening = k == 0 ? 0 : k == 1 ? 9 : 10 * (k - 1);
            break;
        }
    }
    List& codes = L_BBCH_Kode[cc];  // 3: the first listed code at or above it
    for (int i = 0; i < codes.count(); ++i) {
        if (code_number(codes.entry(i)) >= opening) {
            codes.select(i);
            return;
        }
    }
}

}  // namespace tillora
