// The crop interception at a code and the share of the nominal rate that reaches the ground.
#include "estimation/interception_rate.h"

#include <bit>
#include <cstdint>

#include "tables/text_reading.h"

namespace tillora {

InterceptionAndRate interception_and_rate(double interception, const std::string& nominal_rate_text) {
    // Consecutive codes mostly share their interception and the rate text stays as it is: the
    // last answer is kept, for the very same interception (to the bit) and text.
    thread_local struct {
        bool known = false;
        std::uint64_t interception = 0;
        std::string rate_text;
        InterceptionAndRate answer;
    } last;
    const auto bits = std::bit_cast<std::uint64_t>(interception);
    if (last.known && last.interception == bits && last.rate_text == nominal_rate_text)
        return last.answer;
    const double nominal = leading_number(nominal_rate_text);
    const double rate = (100.0 - interception) * nominal / 100.0;
    InterceptionAndRate answer{number_text(interception), number_text(rate)};
    last.known = true;
    last.interception = bits;
    last.rate_text = nominal_rate_text;
    last.answer = answer;
    return answer;
}

}  // namespace tillora
