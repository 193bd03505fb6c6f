#pragma once
#include <string>

namespace tillora {

struct InterceptionAndRate {
    std::string Interception;  // the interception in percent, as the window shows it
    std::string Rate;          // (100 - I) x N / 100
};

// `interception` is Interception_Prozent(c, crop, code); `nominal_rate_text` the text of Nom_Rate.
InterceptionAndRate interception_and_rate(double interception,
                                          const std::string& nominal_rate_text);

}  // namespace tillora
