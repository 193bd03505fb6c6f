// The rainfall statistics: per groundwater location and day of the year, the mean over the
// twenty yearly climate files of the day's rainfall.
#include <algorithm>
#include <cstdio>
#include <span>

#include "tables/loaders.h"
#include "tables/text_reading.h"

namespace tillora {

namespace {
constexpr int kFirstYear = 7, kLastYear = 26, kYears = kLastYear - kFirstYear + 1;
constexpr int kDays = 375;

// The day's value: characters 10 to 18 (fewer when the line is shorter), blanks removed.
double day_value(std::string_view line) {
    const std::string_view chars = line.size() > 9 ? line.substr(9, 9) : std::string_view();
    return leading_number(trim_blanks_view(chars));
}
}  // namespace

void lade_Klimadateien(const ProcessValues& pv, ScenarioTables& t,
                       const std::function<void()>& process_events) {
    for (int p = 1; p <= 9; ++p) {
        const std::span<double> means = t.Niederschlag_Mittel.row(p);
        std::fill(means.begin() + 1, means.begin() + kDays + 1, 0.0);
        for (int year = kFirstYear; year <= kLastYear; ++year) {
            char yy[8];
            std::snprintf(yy, sizeof yy, "%02d", year);
            LineReader lines = open_lines(
                pv.Programmpfad, "climate files/" + pv.Standort_Kuerzel(p, 0) + "_" + yy + ".cli");
            lines.skip_line();  // the heading; an empty file has none and fails here
            for (int d = 1; !lines.at_end(); ++d) {
                const double v = day_value(lines.read_line_view());
                try {
                    // A day past the row is a fault of the table's bounds.
                    double& mean = static_cast<std::size_t>(d) < means.size()
                                       ? means[static_cast<std::size_t>(d)]
                                       : t.Niederschlag_Mittel(p, d);
                    mean = mean + v * 10 / kYears;
                } catch (const UnplacedFault& fault) {
                    throw Fault(place(lines.name(), lines.line_number()) + "day " +
                                std::to_string(d) + " has no place in the rainfall statistics (" +
                                fault.what() + ")");
                }
            }
        }
        if (process_events) process_events();
    }
}

}  // namespace tillora
