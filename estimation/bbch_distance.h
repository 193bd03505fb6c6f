#pragma once
// The crop-aware distance between BBCH codes: whole code blocks count their width only when the
// crop has a possible code in them; the remainder of fewer than ten codes counts one per code.
#include <cstdint>
#include <functional>

namespace tillora {

// Whether the crop can have `code` (moegliches_Stadium(crop, code) = 1).
using PossibleCode = std::function<bool(int code)>;

// True when the crop has a possible code in the block starting at x (0: 0..7, 9: 9 alone,
// otherwise x..x+9); sets `Stadium_Spanne` to the block's width in either case. `possible` is a
// PossibleCode or anything else that answers it for a code.
template <typename Possible>
bool Makrostadium_existiert_2(int x, const Possible& possible, std::int16_t& Stadium_Spanne) {
    const int width = x == 0 ? 8 : x == 9 ? 1 : 10;
    Stadium_Spanne = static_cast<std::int16_t>(width);
    for (int k = x; k < x + width; ++k)
        if (possible(k)) return true;
    return false;
}

// The BBCH distance from `lower` up to `upper`.
template <typename Possible>
std::int16_t Abstand(int upper, int lower, const Possible& possible, std::int16_t& Stadium_Spanne) {
    int x = lower;
    int sum = 0;
    while (upper - x >= 10) {
        if (Makrostadium_existiert_2(x, possible, Stadium_Spanne)) sum += Stadium_Spanne;
        x += 10;
    }
    return static_cast<std::int16_t>(upper + sum - x);
}

}  // namespace tillora
