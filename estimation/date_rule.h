#pragma once
// The date rule: a requested BBCH code for a crop at a location, bracketed between two dated
// stages and interpolated with the BBCH distance on day numbers, gives the four date fields.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tables/scenario_limits.h"

namespace tillora {

// The possible codes of one crop, moegliches_Stadium(crop, 0..100), as the BBCH distance reads
// them where they stand in the table. A code outside 0..100 is the fault of the table's bounds.
struct PossibleCodes {
    int crop = 0;  // the crop's index, named in that fault
    std::span<const std::int16_t> of_code;
    bool operator()(int code) const;
};

// What the rule needs of the window and the tables for one estimate; the rule keeps nothing of
// it. The stage-date texts and the possible codes are read where they stand in the tables, so an
// input is made for an estimate and used at once.
struct DateRuleInput {
    int code = 0;           // the numeric value of the selected code text
    std::string code_text;  // the selected code text ("00".."99")
    // Stadien_mit_Datum: the dated stage columns, ascending, in the first `dated_count` entries.
    std::array<std::int16_t, kStageColumns + 1> dated_columns{};
    int dated_count = 0;
    std::array<std::int16_t, kStageColumns> Stadium_Kode{};   // opening code of each column
    std::array<std::string_view, kStageColumns> stage_dates;  // Stadium_Datum(c, loc, crop, .)
    std::uint8_t Kultur_Merker = 0;                           // 1 = the hibernation rule applies
    PossibleCodes possible;                                   // the selected crop's possible codes
    std::int16_t Stadium_Spanne = 0;  // the width of the code block the distance tested last
};

// A field's text as the window shows it, a date or a number of days, kept where it stands: a
// result is read once, into the window's labels.
class FieldText {
public:
    operator std::string_view() const { return {text_, size_}; }
    friend bool operator==(const FieldText& a, std::string_view b) {
        return std::string_view(a) == b;
    }
    // Room for the longest text of a field, a display date or a whole number.
    static constexpr std::size_t kRoom = 32;
    char* room() { return text_; }
    void set_size(std::size_t n) { size_ = static_cast<std::uint8_t>(n); }

private:
    char text_[kRoom];
    std::uint8_t size_ = 0;
};

struct DateRuleResult {
    int T = 0;  // the estimated day number
    // True for a date of the tables (the day of the lower dated stage) or of code 90, which the
    // window shows in blue; false for an interpolated or extrapolated one, shown in magenta.
    bool table_date = true;
    FieldText L_abs_Datum, L_Julian, L_rel_Datum_emergence, L_rel_Datum_harvest;
    std::int16_t Stadium_Spanne = 0;  // as the distances left it
};

// The estimate, or nothing when fewer than two dated stages give no bracketing pair.
std::optional<DateRuleResult> estimate_date(const DateRuleInput& in);

}  // namespace tillora
