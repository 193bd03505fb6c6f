/*
 * Checks interception_and_rate against a fixed table of interception percentages and nominal-rate
 * texts, comparing both returned strings. The passes alternate forward and backward order, four
 * passes in all, so a result that depended on an earlier call would not match.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "estimation/interception_rate.h"

namespace tillora {
namespace {

TEST(InterceptionAndRate, Examples) {
    struct Row {
        double interception;
        const char* nominal;
        const char* shown_interception;
        const char* shown_rate;
    };
    // The rate is reduced by the intercepted share, so 200 at 25 gives 150. Blanks inside the
    // number are removed, so " 1 0" gives 10. Text after the leading number is ignored ("1,5"
    // gives 1), and empty or non-numeric text reads as 0.
    const Row rows[] = {
        {25, "200", "25", "150"},    {12.5, "3", "12.5", "2.625"}, {0, "200", "0", "200"},
        {100, "200", "100", "0"},    {40, "", "40", "0"},          {40, "abc", "40", "0"},
        {20, "2.5 g/ha", "20", "2"}, {0, "2.5 g/ha", "0", "2.5"},  {0, "1,5", "0", "1"},
        {50, " 1 0", "50", "5"},     {80, "-10", "80", "-2"},      {80, "-10", "80", "-2"},
        {0, "-10", "0", "-10"},
    };
    // Each answer is the call's own, whatever came before it: forwards, backwards, twice over.
    for (int pass = 0; pass < 4; ++pass)
        for (std::size_t k = 0; k < std::size(rows); ++k) {
            const Row& r = rows[pass % 2 == 0 ? k : std::size(rows) - 1 - k];
            SCOPED_TRACE(std::string("nominal [") + r.nominal + "], interception " +
                         std::to_string(r.interception));
            InterceptionAndRate out = interception_and_rate(r.interception, r.nominal);
            EXPECT_EQ(out.Interception, r.shown_interception);
            EXPECT_EQ(out.Rate, r.shown_rate);
        }
}

}  // namespace
}  // namespace tillora
