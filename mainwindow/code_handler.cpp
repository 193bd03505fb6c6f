// The code handler: every selection in the BBCH code list turns the code into a date for the
// selected crop at the selected location, and then into the chart, the picture, the interception
// and the actual rate. Also the rate handler.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "estimation/date_rule.h"
#include "estimation/day_arithmetic.h"
#include "estimation/interception_rate.h"
#include "mainwindow/main_window.h"
#include "tables/text_reading.h"

namespace tillora {

DateRuleInput Tillora::date_rule_input(int code, const std::string& code_text) {
    const int cc = c();
    const int loc = Standort[cc].selected();
    const int crop = Kultur[cc].selected();
    GatheredInput& g = gathered_input;
    if (g.generation != input_generation || g.c != cc || g.loc != loc || g.crop != crop) {
        // The tables' rows are read as a whole; a row outside a table, or a count past the
        // dated stages' row, is its fault.
        g.generation = 0;
        g.input = DateRuleInput{};
        DateRuleInput& in = g.input;
        const std::span<const std::int16_t> dated = Stadien_mit_Datum.row(cc);
        in.dated_count = Anzahl_Stadien_mit_Datum(cc);
        if (in.dated_count > static_cast<int>(dated.size()))
            (void)Stadien_mit_Datum(cc, in.dated_count - 1);
        std::copy_n(dated.begin(), std::max(in.dated_count, 0), in.dated_columns.begin());
        const std::span<const std::int16_t> opening_codes = t.Stadium_Kode.row();
        std::copy(opening_codes.begin(), opening_codes.end(), in.Stadium_Kode.begin());
        const std::span<const std::string> dates = t.Stadium_Datum.row(cc, loc, crop);
        std::copy(dates.begin(), dates.end(), in.stage_dates.begin());
        in.Kultur_Merker = t.Kultur_Merker(cc, loc, crop);
        in.possible.crop = crop;
        in.possible.of_code = t.moegliches_Stadium.row(crop);
        g.generation = input_generation;
        g.c = cc;
        g.loc = loc;
        g.crop = crop;
    }
    DateRuleInput in = g.input;
    in.code = code;
    in.code_text = code_text;
    in.Stadium_Spanne = Stadium_Spanne;
    return in;
}

void Tillora::L_BBCH_Kode_Click(int) {
    entered("L_BBCH_Kode_Click");
    // A new estimate draws its chart anew; until then there is none.
    Diagramm.set_visible(false);
    if (!Auswahl_aktiv) return;
    const int cc = c();
    // No stage selected: no date to show.
    if (BBCH_Stadium[cc].selected() < 0) {
        for (Label* f : {&L_abs_Datum, &L_Julian, &L_rel_Datum_emergence, &L_rel_Datum_harvest})
            f->set_caption("");
        return;
    }
    if (L_BBCH_Kode[cc].selected() < 0) return;

    // The list stays as it is while the code is estimated: its text is read where it stands.
    const std::string& code_text = L_BBCH_Kode[cc].text();
    const int code = static_cast<int>(code_number(code_text));

    // The stage list follows the code: the last listed stage whose opening code is at most the
    // code. Its own handler stays quiet meanwhile, or it would select another code.
    int position = BBCH_Stadium[cc].count() - 1;
    const std::span<const std::int16_t> columns = Listen_Spalte.row();
    for (int p = 0; p < kStageColumns; ++p) {
        if (code < Mikrostadium(columns[static_cast<std::size_t>(p)])) {
            position = p - 1;
            break;
        }
    }
    Auswahl_aktiv = false;
    BBCH_Stadium[cc].select(Minimum(position, BBCH_Stadium[cc].count() - 1));
    Auswahl_aktiv = true;

    Label* const date_fields[] = {&L_abs_Datum, &L_Julian, &L_rel_Datum_emergence,
                                  &L_rel_Datum_harvest};
    if (const std::optional<DateRuleResult> r = estimate_date(date_rule_input(code, code_text))) {
        Stadium_Spanne = r->Stadium_Spanne;
        for (Label* f : date_fields) f->set_fore_colour(r->table_date ? kBlue : kMagenta);
        L_Julian.set_caption(r->L_Julian);
        L_abs_Datum.set_caption(r->L_abs_Datum);
        L_rel_Datum_emergence.set_caption(r->L_rel_Datum_emergence);
        L_rel_Datum_harvest.set_caption(r->L_rel_Datum_harvest);
    } else {
        // Fewer than two dated stages give no pair to interpolate between: no date can be
        // estimated, so the date fields are emptied as for a crop without dated stages and the
        // chart stays hidden. The picture, the interception and rate and the remembered code
        // depend on the crop and code alone and are updated as after any estimate.
        for (Label* f : date_fields) f->set_caption("");
    }

    if (!trim_blanks_view(L_abs_Datum.caption()).empty()) Grafik_erstellen();
    Bild_heraussuchen();
    // The chart lets pending events run: the crop and the code are read afresh here.
    update_interception_and_rate();

    // The code used before this one is what the crop handler selects again after a rebuild; a
    // code 00 is never carried over.
    const double last = code_number(letzter_Kode);
    if (last != 0) vorheriger_Kode = to_int16(last);
    if (letzter_Kode != L_BBCH_Kode[c()].text()) letzter_Kode = L_BBCH_Kode[c()].text();
    host.set_pointer(Pointer::Default);
}

void Tillora::update_interception_and_rate() {
    const int cc = c();
    const int code = static_cast<int>(std::floor(code_number(L_BBCH_Kode[cc].text())));
    const double I = t.Interception_Prozent(cc, Kultur[cc].selected(), code);
    // Only this step writes the two captions.
    RateInputs& shown = shown_rate_inputs;
    if (shown.set && shown.interception == I && shown.nominal_rate_text == Nom_Rate.text()) return;
    const InterceptionAndRate r = interception_and_rate(I, Nom_Rate.text());
    Interception.set_caption(r.Interception);
    Rate.set_caption(r.Rate);
    shown = {true, I, Nom_Rate.text()};
}

void Tillora::Nom_Rate_Change() {
    entered("Nom_Rate_Change");
    update_interception_and_rate();
}

}  // namespace tillora
