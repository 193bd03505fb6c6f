// The crop-aware BBCH distance: whole code blocks count their width only when the crop has a
// possible code in them; the remainder of fewer than ten codes counts one per code.
#include "estimation/bbch_distance.h"

namespace tillora {

bool Makrostadium_existiert_2(int x, const PossibleCode& possible, std::int16_t& Stadium_Spanne) {
    const int width = x == 0 ? 8 : x == 9 ? 1 : 10;
    Stadium_Spanne = static_cast<std::int16_t>(width);
    for (int k = x; k < x + width; ++k)
        if (possible(k)) return true;
    return false;
}

std::int16_t Abstand(int upper, int lower, const PossibleCode& possible,
                     std::int16_t& Stadium_Spanne) {
    int x = lower;
    int sum = 0;
    while (upper - x >= 10) {
        if (Makrostadium_existiert_2(x, possible, Stadium_Spanne)) sum += Stadium_Spanne;
        x += 10;
    }
    return static_cast<std::int16_t>(upper + sum - x);
}

}  // namespace tillora
