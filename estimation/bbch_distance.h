#pragma once
// The crop-aware distance between BBCH codes: whole code blocks count their width only when the
// crop has a possible code in them.
#include <cstdint>
#include <functional>

namespace tillora {

// Whether the crop can have `code` (moegliches_Stadium(crop, code) = 1).
using PossibleCode = std::function<bool(int code)>;

// True when the crop has a possible code in the block starting at x (0: 0..7, 9: 9 alone,
// otherwise x..x+9); sets `Stadium_Spanne` to the block's width in either case.
bool Makrostadium_existiert_2(int x, const PossibleCode& possible, std::int16_t& Stadium_Spanne);

// The BBCH distance from `lower` up to `upper`.
std::int16_t Abstand(int upper, int lower, const PossibleCode& possible,
                     std::int16_t& Stadium_Spanne);

}  // namespace tillora
