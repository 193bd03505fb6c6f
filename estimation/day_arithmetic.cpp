// Conversions between stage-date texts, display dates, day numbers and stage columns.
#include "estimation/day_arithmetic.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/fault.h"
#include "tables/text_reading.h"

namespace tillora {

const std::int16_t Monatsbeginn[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

namespace {

std::string quoted(std::string_view s) { return "Julian(\"" + std::string(s) + "\")"; }

// A part of the text read as its leading number; a part past the end reads 0.
double leading_number_of(std::string_view s, std::size_t from, std::size_t count) {
    if (from >= s.size()) return 0.0;
    return leading_number(s.substr(from, count));
}

}  // namespace

namespace detail {

std::int16_t julian_general(std::string_view s) {
    const double t = leading_number_of(s, 0, 5);
    const double day = std::floor(t);
    // 15.04 - 15 is a little below 0.04: rounding, not cutting, gives month 4.
    const double month = std::nearbyint(100.0 * (t - day));
    if (!(month >= 0.0 && month <= 12.0))
        throw Fault(quoted(s) + ": month " + number_text(month) + " is outside 0..12");
    double d = day + Monatsbeginn[static_cast<int>(month)];
    const double y = leading_number_of(s, 6, 2);
    if (y == 2.0)
        d += 365.0;
    else if (d > 365.0)
        d -= 365.0;
    if (!(d >= -32768.0 && d <= 32767.0))
        throw Fault(quoted(s) + ": day number " + number_text(d) +
                    " is outside the range -32768..32767");
    return static_cast<std::int16_t>(d);
}

}  // namespace detail

namespace {

// Writes the date of day number w into `text` (room for 32 characters) and gives its length: the
// day with at least two digits (a minus sign in front of a negative value), the month, and
// `year_01` or `year_02` for the cycle year.
std::size_t date_text(int w, const char* year_01, const char* year_02, char* text) {
    const char* year = year_01;
    if (w > 365) {
        w -= 365;
        year = year_02;
    }
    // The first threshold that holds gives the month; December takes every remaining day.
    int month = 12;
    for (int m = 1; m <= 11; ++m) {
        if (w <= Monatsbeginn[m + 1]) {
            month = m;
            break;
        }
    }
    const int day = w - Monatsbeginn[month];

    char* p = text;
    if (day < 0) *p++ = '-';
    const long long magnitude = std::abs(static_cast<long long>(day));
    if (magnitude < 10) *p++ = '0';
    p = std::to_chars(p, text + 32, magnitude).ptr;
    *p++ = '.';
    *p++ = static_cast<char>('0' + month / 10);
    *p++ = static_cast<char>('0' + month % 10);
    for (const char* y = year; *y; ++y) *p++ = *y;
    return static_cast<std::size_t>(p - text);
}

std::string date_text(int w, const char* year_01, const char* year_02) {
    char text[32];
    return std::string(text, date_text(w, year_01, year_02, text));
}

}  // namespace

std::string Datum(int w) { return date_text(w, ".01", ".02"); }

std::string display_date(int w) { return date_text(w, ".2001", ".2002"); }

std::size_t display_date(int w, char* text) { return date_text(w, ".2001", ".2002", text); }

std::string Millenium(const std::string& s) {
    if (s.empty()) return s;
    const std::size_t at = s.size() >= 2 ? s.size() - 2 : 0;
    std::string r(s.size() + 2, '2');
    s.copy(r.data(), at);
    r[at + 1] = '0';
    s.copy(r.data() + at + 2, s.size() - at, at);
    return r;
}

}  // namespace tillora
