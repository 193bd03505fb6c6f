// The date rule of the code list: the requested code is bracketed between two dated stages and
// placed between their days in proportion to the BBCH distance.
#include "estimation/date_rule.h"

#include <charconv>
#include <cmath>
#include <cstddef>

#include "estimation/bbch_distance.h"
#include "estimation/day_arithmetic.h"
#include "platform/fault.h"
#include "tables/bounded_table.h"

namespace tillora {

namespace {

// The harvest days: a day after the harvest's day of the year wraps into the year before it.
int harvest_days(int h) {
    if (h > 0) h -= 365;
    if (h <= -365) h += 365;
    return h;
}

[[noreturn]] void column_fault(int column) {
    throw Fault("stage column " + std::to_string(column) + " is outside 0..10");
}

}  // namespace

bool PossibleCodes::operator()(int code) const {
    if (code < 0 || static_cast<std::size_t>(code) >= of_code.size()) {
        const long indices[2] = {crop, code};
        const std::size_t sizes[2] = {kCrops, kCodesInTable};
        throw_index_fault("moegliches_Stadium", indices, 2, sizes);
    }
    return of_code[static_cast<std::size_t>(code)] == 1;
}

std::optional<DateRuleResult> estimate_date(const DateRuleInput& in) {
    const auto& dated = in.dated_columns;
    const int n = in.dated_count;
    // Without two dated stages there is nothing to interpolate between.
    if (n < 2) return std::nullopt;
    DateRuleResult r;
    r.Stadium_Spanne = in.Stadium_Spanne;
    auto abstand = [&](int upper, int lower) {
        return Abstand(upper, lower, in.possible, r.Stadium_Spanne);
    };

    // k is always one of the n positions.
    auto opening_code = [&](int k) -> int {
        const int column = dated[static_cast<std::size_t>(k)];
        if (column < 0 || column > 10) [[unlikely]]
            column_fault(column);
        return in.Stadium_Kode[column];
    };
    auto day_of_stage = [&](int code) -> int { return Julian(in.stage_dates[Makrostadium(code)]); };

    // The dated stage at or below the code and the next one; the last two at or above the last
    // dated stage, the first two below the first.
    int k = n - 1;
    while (k >= 0 && opening_code(k) > in.code) --k;
    if (k == n - 1) --k;
    if (k < 0) k = 0;
    const int lower = opening_code(k);
    const int upper = opening_code(k + 1);

    const int J_lo = day_of_stage(lower);
    const int J_up = day_of_stage(upper);

    long long T = 0;
    if (in.code > 90) {
        T = static_cast<long long>(J_up) + (in.code - 90);
    } else {
        const int A = abstand(upper, lower);
        if (A == 0) {
            T = J_up;
        } else {
            // The product exactly first, then the division as a real number; adding a half and
            // rounding down rounds a half up, below zero too.
            const long long product = static_cast<long long>(J_up - J_lo) * abstand(in.code, lower);
            T = static_cast<long long>(std::floor(J_lo + static_cast<double>(product) / A + 0.5));
        }
    }
    if (T < -32768 || T > 32767)
        throw Fault("BBCH code " + in.code_text + ": day number " + std::to_string(T) +
                    " is outside the range -32768..32767");
    const int t = static_cast<int>(T);

    const int E = Julian(in.stage_dates[1]);
    const int R = Julian(in.stage_dates[10]);

    r.T = t;
    r.table_date = t == J_lo || in.code_text == "90";
    // A winter crop's codes 21 to 29 lie one day each before the day of the upper stage.
    auto number = [](FieldText& field, int v) {
        field.set_size(static_cast<std::size_t>(
            std::to_chars(field.room(), field.room() + FieldText::kRoom, v).ptr - field.room()));
    };
    auto date = [](FieldText& field, int w) { field.set_size(display_date(w, field.room())); };
    if (in.code > 20 && in.code < 30 && in.Kultur_Merker == 1) {
        const int H = in.code - 30 + J_up;
        number(r.L_Julian, H);
        date(r.L_abs_Datum, H);
        number(r.L_rel_Datum_emergence, (H + 365 - E) % 365);
        number(r.L_rel_Datum_harvest, harvest_days((H + 365 - R) % 365));
    } else {
        // C++'s remainder takes the sign of the dividend.
        number(r.L_Julian, t % 365);
        date(r.L_abs_Datum, t);
        number(r.L_rel_Datum_emergence, t - E);
        number(r.L_rel_Datum_harvest, harvest_days(t % 365 - R));
    }
    return r;
}

}  // namespace tillora
