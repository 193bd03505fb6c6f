// The rainfall statistics: per groundwater location and day of the year, the mean over the
// twenty yearly climate files of the day's rainfall.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>

#include "tables/climate_files.h"
#include "tables/text_reading.h"

namespace tillora {

namespace {
constexpr int kFirstYear = 7, kLastYear = 26, kYears = kLastYear - kFirstYear + 1;
constexpr int kDays = 375;

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Any other field, read as a leading number once its blanks are removed; kept apart so that
// reading the usual field stays short.
[[gnu::noinline]] double other_day_value(std::string_view chars) {
    return leading_number(trim_blanks_view(chars));
}
}  // namespace

double climate_day_value(std::string_view line) {
    const std::string_view chars = line.size() > 9 ? line.substr(9, 9) : std::string_view();
    // The usual field, read where it stands: blanks, then up to five digits, the point and
    // three digits filling it to its end. The same digits over a thousand, as any reading gives.
    if (chars.size() == 9 && chars[5] == '.' && is_digit(chars[4]) && is_digit(chars[6]) &&
        is_digit(chars[7]) && is_digit(chars[8])) {
        std::int64_t whole = chars[4] - '0';
        int i = 3;
        for (std::int64_t unit = 10; i >= 0 && is_digit(chars[static_cast<std::size_t>(i)]);
             --i, unit *= 10)
            whole += (chars[static_cast<std::size_t>(i)] - '0') * unit;
        // Blanks before the digits: four in front of a single digit, the usual case, are
        // compared at once.
        std::uint32_t first_four;
        std::memcpy(&first_four, chars.data(), sizeof first_four);
        if (i == 3 && first_four == 0x20202020u) i = -1;
        while (i >= 0 && chars[static_cast<std::size_t>(i)] == ' ') --i;
        if (i < 0)
            return static_cast<double>(whole * 1000 + (chars[6] - '0') * 100 +
                                       (chars[7] - '0') * 10 + (chars[8] - '0')) /
                   1000.0;
    }
    return other_day_value(chars);
}

std::vector<double> parse_climate_file(LineReader& lines) {
    lines.skip_line();  // the heading; an empty file has none and fails here
    std::vector<double> days;
    days.reserve(kDays + 1);
    while (!lines.at_end()) days.push_back(climate_day_value(lines.read_line_view()));
    return days;
}

namespace {

// The number of day lines of a climate file, as parse_climate_file would read them.
std::size_t count_climate_days(LineReader& lines) {
    lines.skip_line();  // the heading, as in parse_climate_file
    return lines.lines_left();
}

// The fault of day d of a file at location position p, which the statistics have no place for.
[[noreturn]] void no_place_for_day(const LineReader& lines, ScenarioTables& t, int p,
                                   std::size_t d) {
    try {
        (void)t.Niederschlag_Mittel(p, d);
    } catch (const UnplacedFault& fault) {
        // Day d is line d + 1 of its file.
        throw Fault(place(lines.name(), static_cast<int>(d) + 1) + "day " + std::to_string(d) +
                    " has no place in the rainfall statistics (" + fault.what() + ")");
    }
    throw Fault(place(lines.name(), static_cast<int>(d) + 1) + "day " + std::to_string(d) +
                " has no place in the rainfall statistics");
}

}  // namespace

void lade_Klimadateien(const ProcessValues& pv, ScenarioTables& t,
                       const std::function<void()>& process_events, bool build_statistics) {
    for (int p = 1; p <= 9; ++p) {
        const std::span<double> means = t.Niederschlag_Mittel.row(p);
        std::fill(means.begin() + 1, means.begin() + kDays + 1, 0.0);
        for (int year = kFirstYear; year <= kLastYear; ++year) {
            char yy[8];
            std::snprintf(yy, sizeof yy, "%02d", year);
            LineReader lines = open_lines(
                pv.Programmpfad, "climate files/" + pv.Standort_Kuerzel(p, 0) + "_" + yy + ".cli");
            if (!build_statistics) {
                // Every file is read and checked all the same: a run ends at the same faults.
                const std::size_t days = count_climate_days(lines);
                if (days >= means.size()) no_place_for_day(lines, t, p, means.size());
                continue;
            }
            const std::vector<double> days = parse_climate_file(lines);
            if (days.size() >= means.size()) no_place_for_day(lines, t, p, means.size());
            for (std::size_t d = 1; d <= days.size(); ++d) means[d] += days[d - 1] * 10 / kYears;
        }
        if (process_events) process_events();
    }
}

}  // namespace tillora
