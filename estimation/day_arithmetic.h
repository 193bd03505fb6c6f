#pragma once
// Stage-date texts (dd.mm.yy, yy 01 or 02 for the cycle year), display dates (dd.mm.20yy),
// day numbers (1..730 over two 365-day years) and stage columns (0..10).
#include <cstdint>
#include <string>
#include <string_view>

namespace tillora {

// Days of a 365-day year before each month; index 0 (month 00) adds nothing.
extern const std::int16_t Monatsbeginn[13];

// Stage-date text or display date to day number. A month outside 0..12 is a Fault.
std::int16_t Julian(std::string_view s);
// Day number to stage-date text; values outside 1..730 are converted by the same arithmetic.
std::string Datum(int w);
// Stage-date text to display date: "20" before the last two characters; "" stays "".
std::string Millenium(const std::string& s);
// Day number to display date: Millenium(Datum(w)), built at once.
std::string display_date(int w);
// Opening code to stage column (0, 9, 10, 20 .. 90 give 0..10; every other value 0).
std::int16_t Makrostadium(int code);
// Stage column to opening code (1..10 give 9, 10, 20 .. 90; every other value 0).
std::int16_t Mikrostadium(int column);

template <typename T>
T Minimum(T a, T b) { return a > b ? b : a; }
template <typename T>
T Maximum(T a, T b) { return a < b ? b : a; }

}  // namespace tillora
