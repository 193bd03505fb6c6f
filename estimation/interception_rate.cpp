// The crop interception at a code and the share of the nominal rate that reaches the ground.
#include "estimation/interception_rate.h"

#include "tables/text_reading.h"

namespace tillora {

InterceptionAndRate interception_and_rate(double interception,
                                          const std::string& nominal_rate_text) {
    const double nominal = leading_number(nominal_rate_text);
    const double rate = (100.0 - interception) * nominal / 100.0;
    return {number_text(interception), number_text(rate)};
}

}  // namespace tillora
