#pragma once
// The date rule: a requested BBCH code for a crop at a location, bracketed between two dated
// stages and interpolated with the BBCH distance on day numbers, gives the four date fields.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"

namespace tillora {

struct DateRuleInput {
    int code = 0;                  // the numeric value of the selected code text
    std::string code_text;         // the selected code text ("00".."99")
    std::vector<int> dated_columns;  // Stadien_mit_Datum, ascending, its count entries
    std::int16_t Stadium_Kode[11] = {};  // opening code of each stage column
    std::string_view stage_dates[11];  // Stadium_Datum(c, location, crop, 0..10), read in place
    std::uint8_t Kultur_Merker = 0;  // 1 = the hibernation rule applies
    // Abstand(upper, lower) for the selected crop.
    std::function<std::int16_t(int upper, int lower)> abstand;
};

struct DateRuleResult {
    int T = 0;          // the estimated day number
    Rgb colour = kBlue; // kMagenta for an estimated date, kBlue for a date of the table or code 90
    std::string L_abs_Datum, L_Julian, L_rel_Datum_emergence, L_rel_Datum_harvest;
};

// The estimate, or nothing when fewer than two dated stages give no bracketing pair.
std::optional<DateRuleResult> estimate_date(const DateRuleInput& in);
// The same, written over `r` (whose texts keep their storage); false for no estimate, and `r`
// is then left as it was.
bool estimate_date(const DateRuleInput& in, DateRuleResult& r);

}  // namespace tillora
