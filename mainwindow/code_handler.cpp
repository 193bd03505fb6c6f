// The code handler: every selection in the BBCH code list turns the code into a date for the
// selected crop at the selected location, and then into the chart, the picture, the interception
// and the actual rate. Also the rate handler and the crop-aware BBCH distance of the selected crop.
#include <cmath>
#include <span>
#include <string>

#include "estimation/bbch_distance.h"
#include "estimation/date_rule.h"
#include "estimation/day_arithmetic.h"
#include "estimation/interception_rate.h"
#include "mainwindow/main_window.h"
#include "tables/text_reading.h"

namespace tillora {

bool Tillora::code_possible(int code) {
    return t.moegliches_Stadium(Kultur[c()].selected(), code) == 1;
}

bool Tillora::Makrostadium_existiert_2(int x) {
    return tillora::Makrostadium_existiert_2(
        x, [this](int code) { return code_possible(code); }, Stadium_Spanne);
}

std::int16_t Tillora::Abstand(int upper, int lower) {
    return tillora::Abstand(
        upper, lower, [this](int code) { return code_possible(code); }, Stadium_Spanne);
}

void Tillora::L_BBCH_Kode_Click(int) {
    entered("L_BBCH_Kode_Click");
    Diagramm.set_visible(false);  // 1
    if (!Auswahl_aktiv) return;  // 2
    const int cc = c();
    if (BBCH_Stadium[cc].selected() < 0) {  // 3
        L_abs_Datum.set_caption("");
        L_Julian.set_caption("");
        L_rel_Datum_emergence.set_caption("");
        L_rel_Datum_harvest.set_caption("");
        return;
    }
    if (L_BBCH_Kode[cc].selected() < 0) return;  // 4

    DateRuleInput& in = date_rule_input;
    in.code_text = L_BBCH_Kode[cc].text();
    const std::string& code_text = in.code_text;
    const int code = static_cast<int>(leading_number(code_text));

    // 5: the last listed stage whose opening code is at most the code.
    int position = BBCH_Stadium[cc].count() - 1;
    const std::span<const std::int16_t> columns = Listen_Spalte.row();
    for (int p = 0; p <= 10; ++p) {
        if (code < Mikrostadium(columns[static_cast<std::size_t>(p)])) {
            position = p - 1;
            break;
        }
    }
    Auswahl_aktiv = false;  // 6: the stage list follows the code, its handler stays quiet
    BBCH_Stadium[cc].select(Minimum(position, BBCH_Stadium[cc].count() - 1));
    Auswahl_aktiv = true;

    // 7 to 18: the date rule.
    const int loc = Standort[cc].selected();
    const int crop = Kultur[cc].selected();
    in.code = code;
    in.dated_columns.clear();
    const int dated_count = Anzahl_Stadien_mit_Datum(cc);
    const std::span<const std::int16_t> dated = Stadien_mit_Datum.row(cc);
    for (int k = 0; k < dated_count; ++k)
        in.dated_columns.push_back(static_cast<std::size_t>(k) < dated.size()
                                       ? dated[static_cast<std::size_t>(k)]
                                       : Stadien_mit_Datum(cc, k));  // past the row: its fault
    // The dates are read where they stand in the table, which the rule does not change.
    const std::span<const std::int16_t> opening_codes = t.Stadium_Kode.row();
    const std::span<const std::string> dates = t.Stadium_Datum.row(cc, loc, crop);
    for (std::size_t k = 0; k <= 10; ++k) {
        in.Stadium_Kode[k] = opening_codes[k];
        in.stage_dates[k] = dates[k];
    }
    in.Kultur_Merker = t.Kultur_Merker(cc, loc, crop);
    // The distances look at the crop's possible codes many times: they are read from the
    // crop's row of the table, which the rule does not change (a crop or code outside the table
    // asks the table itself, for its fault).
    const std::int16_t* const possible =
        crop >= 0 && crop <= 100 ? t.moegliches_Stadium.row(crop).data() : nullptr;
    in.abstand = [this, possible](int upper, int lower) {
        return tillora::Abstand(
            upper, lower,
            [&](int code) {
                return possible && code >= 0 && code <= 100 ? possible[code] == 1
                                                            : code_possible(code);
            },
            Stadium_Spanne);
    };

    Label* const date_fields[] = {&L_abs_Datum, &L_Julian, &L_rel_Datum_emergence,
                                  &L_rel_Datum_harvest};
    DateRuleResult& r = date_rule_result;
    if (estimate_date(in, r)) {
        for (Label* f : date_fields) f->set_fore_colour(r.colour);
        L_Julian.set_caption(r.L_Julian);
        L_abs_Datum.set_caption(r.L_abs_Datum);
        L_rel_Datum_emergence.set_caption(r.L_rel_Datum_emergence);
        L_rel_Datum_harvest.set_caption(r.L_rel_Datum_harvest);
    } else {
        // Fewer than two dated stages give no pair to interpolate between: no date can be
        // estimated, so the date fields are emptied as for a crop without dated stages and the
        // chart stays hidden. The picture, the interception and rate and the remembered code
        // depend on the crop and code alone and are updated as after any estimate.
        for (Label* f : date_fields) f->set_caption("");
    }

    if (!trim_blanks_view(L_abs_Datum.caption()).empty()) Grafik_erstellen();  // 19
    Bild_heraussuchen();
    update_interception_and_rate();  // 20: the chart lets events run, so read afresh

    const double last = leading_number(letzter_Kode);  // 21
    if (last != 0) vorheriger_Kode = to_int16(last);
    letzter_Kode = L_BBCH_Kode[c()].text();
    host.set_pointer(Pointer::Default);  // 22
}

void Tillora::update_interception_and_rate() {
    const int cc = c();
    const int code = static_cast<int>(std::floor(leading_number(L_BBCH_Kode[cc].text())));
    const double I = t.Interception_Prozent(cc, Kultur[cc].selected(), code);
    const InterceptionAndRate r = interception_and_rate(I, Nom_Rate.text());
    Interception.set_caption(r.Interception);
    Rate.set_caption(r.Rate);
}

void Tillora::Nom_Rate_Change() {
    entered("Nom_Rate_Change");
    update_interception_and_rate();
}

}  // namespace tillora
