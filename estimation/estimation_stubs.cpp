// Placeholders until the estimation lands; its own files replace this one.
#include "estimation/bbch_distance.h"
#include "estimation/date_rule.h"
#include "estimation/day_arithmetic.h"
#include "estimation/interception_rate.h"

namespace tillora {
const std::int16_t Monatsbeginn[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
// Every text reads as day 0, and no input raises a Fault.
std::int16_t Julian(std::string_view) { return 0; }
// Every day number gives an empty text.
std::string Datum(int) { return {}; }
// The text comes back unchanged, with no "20" put in.
std::string Millenium(const std::string& s) { return s; }
std::int16_t Makrostadium(int) { return 0; }
std::int16_t Mikrostadium(int) { return 0; }
// No stage is ever reported, and the output argument is left as it was.
bool Makrostadium_existiert_2(int, const PossibleCode&, std::int16_t&) { return false; }
std::int16_t Abstand(int, int, const PossibleCode&, std::int16_t&) { return 0; }
// Never gives an estimate.
std::optional<DateRuleResult> estimate_date(const DateRuleInput&) { return std::nullopt; }
// Both texts are empty, whatever the rate.
InterceptionAndRate interception_and_rate(double, const std::string&) { return {}; }
}  // namespace tillora
