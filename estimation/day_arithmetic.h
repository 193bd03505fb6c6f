#pragma once
// Stage-date texts (dd.mm.yy, yy 01 or 02 for the cycle year), display dates (dd.mm.20yy),
// day numbers (1..730 over two 365-day years) and stage columns (0..10).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tillora {

// Days of a 365-day year before each month; index 0 (month 00) adds nothing.
extern const std::int16_t Monatsbeginn[13];

namespace detail {
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline int two_digits(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }
// Julian for every other text.
std::int16_t julian_general(std::string_view s);
}  // namespace detail

// Stage-date text or display date to day number. A month outside 0..12 is a Fault.
inline std::int16_t Julian(std::string_view s) {
    // The usual forms, "dd.mm.yy" of the stage dates and "dd.mm.yyyy" of the date shown, with a
    // month of 0 to 12, are read directly; what that gives is what the general reading gives
    // for them.
    using detail::is_digit, detail::two_digits;
    if (s.size() >= 8 && is_digit(s[0]) && is_digit(s[1]) && s[2] == '.' && is_digit(s[3]) &&
        is_digit(s[4]) && is_digit(s[6]) && is_digit(s[7])) {
        const int month = two_digits(&s[3]);
        if (month <= 12) {
            int d = two_digits(&s[0]) + Monatsbeginn[month];
            if (two_digits(&s[6]) == 2)
                d += 365;
            else if (d > 365)
                d -= 365;
            return static_cast<std::int16_t>(d);
        }
    }
    return detail::julian_general(s);
}
// Day number to stage-date text; values outside 1..730 are converted by the same arithmetic.
std::string Datum(int w);
// Stage-date text to display date: "20" before the last two characters; "" stays "".
std::string Millenium(const std::string& s);
// Day number to display date: Millenium(Datum(w)), built at once.
std::string display_date(int w);
// The same written to `text`, which has room for 32 characters; gives the number written.
std::size_t display_date(int w, char* text);
// Opening code to stage column (0, 9, 10, 20 .. 90 give 0..10; every other value 0).
inline std::int16_t Makrostadium(int code) {
    switch (code) {
        case 0: return 0;
        case 9: return 1;
        case 10:
        case 20:
        case 30:
        case 40:
        case 50:
        case 60:
        case 70:
        case 80:
        case 90: return static_cast<std::int16_t>(code / 10 + 1);
        default: return 0;
    }
}

// Stage column to opening code (1..10 give 9, 10, 20 .. 90; every other value 0).
inline std::int16_t Mikrostadium(int column) {
    if (column == 1) return 9;
    if (column >= 2 && column <= 10) return static_cast<std::int16_t>(10 * (column - 1));
    return 0;
}

template <typename T>
T Minimum(T a, T b) {
    return a > b ? b : a;
}
template <typename T>
T Maximum(T a, T b) {
    return a < b ? b : a;
}

}  // namespace tillora
