// The rainfall chart of the groundwater compartment: the mean daily rainfall at the selected
// location over eleven days around the suggested date, the date's own day labelled in red.
#include "mainwindow/rainfall_chart.h"

#include <array>
#include <span>
#include <charconv>
#include <cmath>
#include <string>

#include "estimation/day_arithmetic.h"
#include "mainwindow/main_window.h"
#include "tables/text_reading.h"

namespace tillora {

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
    if (pv.Kompartiment_Index == 1) return;  // 1: surface water has no rainfall chart
    const int p = Standort[0].selected() + 1;  // 2: the location position
    // The rainfall statistics hold the nine groundwater positions (row 0, no location selected,
    // stays 0). A location past them has no climate files and so no rainfall known: its series
    // is all zeros rather than another location's rain.
    const std::span<double> shown = Niederschlag_Grafik.row();
    const std::span<const double> mean =
        p <= 9 ? std::span<const double>(t.Niederschlag_Mittel.row(p)) : std::span<const double>();
    for (std::size_t d = 1; d <= 375; ++d)  // 3: days 366 to 375 are days 1 to 10 again
        shown[d] = mean.empty() ? 0.0 : mean[d <= 365 ? d : d - 365];
    if (!trim_blanks_view(L_abs_Datum.caption()).empty()) Grafik_erstellen();  // 4
    Bild_heraussuchen();  // 5
}

namespace {

bool is_the_date(const RainfallChart& c, double d) { return d == c.J || d == c.J + 365; }

// The drawing of the chart, steps 8 to 15 of Grafik_erstellen.
void draw_chart(DrawingSurface& g, const RainfallChart& c) {
    const double x0 = c.x0, x1 = c.x1, Y = c.Y;
    g.text(x0 - 1, 1.2 * Y, "Average weather conditions during application (mm)");  // 8
    g.text(x1 + 1, 0, "[d]");  // 9
    g.line(x0, 0, x1, 0);  // 10
    g.line(x0, 0, x0, Y);
    g.set_font_size(10);  // 11
    g.set_bold(false);
    for (double d = x0; d <= x1; d += 2) {  // 12: six day labels, the date's own day in red
        g.line(d, 0, d, -Y / 30);
        g.set_fore_colour(palette_colour(is_the_date(c, d) ? 12 : 0));
        char day[24] = {' '};
        const char* const end = std::to_chars(day + 1, day + sizeof day, static_cast<long>(d)).ptr;
        g.text(d - 0.5, -Y / 20, std::string_view(day, static_cast<std::size_t>(end - day)));
    }
    for (double d = x0; d <= x1; ++d) g.line(d, 0, d, -Y / 30);  // 13
    for (double v = 0; v <= 1.05 * Y; v += c.step) {  // 14
        g.line(x0, v, x0 - 0.2, v);
        const std::string label = number_text(v);
        g.set_font_size(label.size() > 5 ? 8 : 9.75);
        g.text(x0 - 1, 1.05 * v, label);
    }
    for (double d = x0; d <= x1; ++d)  // 15
        g.filled_box(d - 0.2, 0, d + 0.2, c.rain[static_cast<std::size_t>(d - x0)],
                     palette_colour(9));
}

// The y axis of a chart with `highest` the rain of its wettest day (5 at least): its top, its
// step and the font size of its last label. It depends on that value alone, which consecutive
// charts mostly share, so the last one is kept.
struct Axis {
    double highest = -1, top = 0, step = 0, last_label_font = 0;
};
const Axis& axis_for(double highest) {
    static Axis last;
    if (highest != last.highest) {
        Axis a;
        a.highest = highest;
        a.top = runde(highest);
        a.step = bestimme_Schrittweite(a.top);
        double v_last = -1;
        for (double v = 0; v <= 1.05 * a.top; v += a.step) v_last = v;
        a.last_label_font = v_last < 0 ? 10 : number_text(v_last).size() > 5 ? 8 : 9.75;
        last = a;
    }
    return last;
}

// The font and colour that draw_chart leaves: the last axis label's size, the last day label's
// colour, no bold.
DrawingState state_after_chart(const RainfallChart& c, const Axis& axis, DrawingState s) {
    s.font_size = axis.last_label_font;
    s.bold = false;
    // The last of the day labels, every second day from x0 (whole days, so exactly).
    if (c.x0 <= c.x1) {
        const double last_label = c.x0 + 2 * std::floor((c.x1 - c.x0) / 2);
        s.fore = palette_colour(is_the_date(c, last_label) ? 12 : 0);
    }
    return s;
}

}  // namespace

void Tillora::Grafik_erstellen() {
    if (Compartment[1].value()) {  // 1
        Diagramm.set_visible(false);
        return;
    }
    host.set_pointer(Pointer::Hourglass);  // 2
    // Every way out from here sets the default pointer again, a fault's too.
    struct DefaultPointerOnExit {
        Host& host;
        ~DefaultPointerOnExit() { host.set_pointer(Pointer::Default); }
    } default_pointer_on_exit{host};
    const std::string& date = L_abs_Datum.caption();  // 3
    if (date.empty() || date == "L_Datum") {
        Diagramm.set_visible(false);
        return;
    }
    Diagramm.set_visible(true);  // 4

    const int J = Julian(date);  // 5: the day of the year of the date shown
    Grafik_x_min = J - 4;
    Grafik_x_max = J + 6;
    if (Grafik_x_min < 1) {
        Grafik_x_min += 365;
        Grafik_x_max += 365;
    }
    RainfallChart chart;
    chart.J = J;
    chart.x0 = Grafik_x_min;
    chart.x1 = Grafik_x_max;
    const std::span<const double> series = Niederschlag_Grafik.row();
    const long first_day = static_cast<long>(Grafik_x_min);
    for (std::size_t k = 0; k < chart.rain.size(); ++k) {
        const long day = first_day + static_cast<long>(k);
        // A day outside the series is the series' index fault.
        chart.rain[k] = day >= 0 && static_cast<std::size_t>(day) < series.size()
                            ? series[static_cast<std::size_t>(day)]
                            : Niederschlag_Grafik(day);
    }
    double y = chart.rain[0];  // 6: the axis top
    for (double r : chart.rain)
        if (r > y) y = r;
    if (y < 5) y = 5;
    const Axis& axis = axis_for(y);
    Grafik_y_max = axis.top;
    chart.Y = Grafik_y_max;
    chart.step = axis.step;  // 14

    DrawingSurface& g = Diagramm;
    g.clear();  // 7
    g.set_scale(chart.x0 - 2, 1.2 * chart.Y, chart.x1 + 2, -0.2 * chart.Y);
    // 8 to 15: drawn when the chart is looked at. The chart is kept in the window, not in the
    // drawing: clearing dropped the drawing of the chart before.
    shown_chart = chart;
    g.draw_later([this](DrawingSurface& s) { draw_chart(s, shown_chart); },
                 state_after_chart(chart, axis, g.state()));
    g.finish();
    host.process_events();  // 16
}

}  // namespace tillora
