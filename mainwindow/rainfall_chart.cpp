// The rainfall chart of the groundwater compartment: the mean daily rainfall at the selected
// location over eleven days around the suggested date, the date's own day labelled in red.
#include "mainwindow/rainfall_chart.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "estimation/day_arithmetic.h"
#include "mainwindow/main_window.h"
#include "tables/text_reading.h"

namespace tillora {

namespace {
// The groundwater location positions that the rainfall statistics hold.
constexpr int kFirstPosition = 1, kLastPosition = 9;
// The days of the series: 1 to 365, and 366 to 375 for the first ten days again.
constexpr int kSeriesDays = 375;
}  // namespace

double log10(double x) { return std::log(x) / std::log(10.0); }

double runde(double x) {
    const double a = std::fabs(x);
    const double e = std::floor(tillora::log10(a));
    double r = a / std::pow(10.0, e);
    if (r != std::floor(r)) r = std::floor(r) + 1;
    const double result = std::pow(10.0, e) * r;
    return x < 0 ? -result : result;
}

double bestimme_Schrittweite(double x) {
    const double L = tillora::log10(x);
    const double whole = std::floor(L);
    const double p = std::pow(10.0, whole);
    const double f = L - whole;
    if (f < 0.2) return p / 10;
    if (f < 0.6) return p / 2;
    return p;
}

void Tillora::Szenario_Click(int) {
    entered("Szenario_Click");
    // Surface water has no rainfall chart.
    if (pv.Kompartiment_Index == 1) return;
    // The series of the selected location: days 366 to 375 are its days 1 to 10 again. A
    // location past the nine that the statistics hold has no rainfall known, and no chart. A run
    // draws no chart, and so nothing reads the series.
    if (!pv.run_switch_set()) {
        const int p = Standort[0].selected() + 1;
        const std::span<double> series = Niederschlag_Grafik.row();
        if (p >= kFirstPosition && p <= kLastPosition) {
            const std::span<const double> mean = t.Niederschlag_Mittel.row(p);
            for (std::size_t d = 1; d < series.size(); ++d)
                series[d] = mean[d <= 365 ? d : d - 365];
        } else {
            std::fill(series.begin() + 1, series.end(), 0.0);
        }
    }
    if (!trim_blanks_view(L_abs_Datum.caption()).empty()) Grafik_erstellen();
    Bild_heraussuchen();
}

void Tillora::Grafik_erstellen() {
    // A run shows no window: it draws no chart, as it shows no plant picture.
    if (pv.run_switch_set()) return;
    const int p = Standort[0].selected() + 1;
    if (Compartment[1].value() || p < kFirstPosition || p > kLastPosition) {
        Diagramm.set_visible(false);
        return;
    }
    host.set_pointer(Pointer::Hourglass);
    // Every way out from here sets the default pointer again, a fault's too.
    struct DefaultPointerOnExit {
        Host& host;
        ~DefaultPointerOnExit() { host.set_pointer(Pointer::Default); }
    } default_pointer_on_exit{host};
    const std::string& date = L_abs_Datum.caption();
    if (date.empty() || date == "L_Datum") {
        Diagramm.set_visible(false);
        return;
    }
    Diagramm.set_visible(true);

    // The window: four days before the date's day of the year to six days after, moved into
    // the second year when it would start before day 1.
    const int J = Julian(date);
    Grafik_x_min = J - 4;
    Grafik_x_max = J + 6;
    if (Grafik_x_min < 1) {
        Grafik_x_min += 365;
        Grafik_x_max += 365;
    }
    const double x0 = Grafik_x_min, x1 = Grafik_x_max;
    // A day of the window outside the series (a date extrapolated far) has no rain to show.
    auto in_series = [](double d) { return d >= 0 && d <= kSeriesDays; };
    double y = 5;  // the axis reaches 5 mm at least
    for (double d = x0; d <= x1; ++d)
        if (in_series(d) && Niederschlag_Grafik(static_cast<int>(d)) > y)
            y = Niederschlag_Grafik(static_cast<int>(d));
    Grafik_y_max = runde(y);
    const double Y = Grafik_y_max;

    DrawingSurface& g = Diagramm;
    g.clear();
    g.set_scale(x0 - 2, 1.2 * Y, x1 + 2, -0.2 * Y);
    // The title and the unit keep the font and colour the surface has: at the first drawing its
    // own, afterwards those the last labels left.
    g.text(x0 - 1, 1.2 * Y, "Average weather conditions during application (mm)");
    g.text(x1 + 1, 0, "[d]");
    g.line(x0, 0, x1, 0);
    g.line(x0, 0, x0, Y);
    g.set_font_size(10);
    g.set_bold(false);
    // Every second day is labelled, the date's own day in red.
    for (double d = x0; d <= x1; d += 2) {
        g.line(d, 0, d, -Y / 30);
        g.set_fore_colour(palette_colour(d == J || d == J + 365 ? 12 : 0));
        g.text(d - 0.5, -Y / 20, " " + std::to_string(static_cast<long>(d)));
    }
    for (double d = x0; d <= x1; ++d) g.line(d, 0, d, -Y / 30);
    // The y labels from 0 to the top; a long label in a smaller font.
    const double step = bestimme_Schrittweite(Y);
    for (double v = 0; v <= 1.05 * Y; v += step) {
        g.line(x0, v, x0 - 0.2, v);
        const std::string label = number_text(v);
        g.set_font_size(label.size() > 5 ? 8 : 9.75);
        g.text(x0 - 1, 1.05 * v, label);
    }
    for (double d = x0; d <= x1; ++d)
        if (in_series(d))
            g.filled_box(d - 0.2, 0, d + 0.2, Niederschlag_Grafik(static_cast<int>(d)),
                         palette_colour(9));
    g.finish();
    host.process_events();
}

}  // namespace tillora
