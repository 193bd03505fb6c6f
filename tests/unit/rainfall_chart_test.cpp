// The y-axis arithmetic of the rainfall chart.
#include <gtest/gtest.h>

#include "mainwindow/rainfall_chart.h"

namespace tillora {
namespace {

TEST(RainfallChart, RundeRoundsAwayFromZeroToOneSignificantDigit) {
    const struct {
        double x, expected;
    } cases[] = {{5, 5},     {5.3, 6},   {7.3, 8},     {9.99, 10}, {10, 10},
                 {10.2, 20}, {12.4, 20}, {31, 40},     {53, 60},   {95, 100},
                 {100, 100}, {101, 200}, {1000, 1000}, {-5.3, -6}, {-12.4, -20}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(runde(c.x), c.expected) << "runde(" << c.x << ")";
}

// The step grows with the top. Up to 10 it is 1; 20 and 30 take 5; 40 to 100 take 10; 200 and 300
// take 50; 400 and 1000 take 100.
TEST(RainfallChart, StepBetweenTheYAxisLabels) {
    const struct {
        double top, step;
    } cases[] = {{5, 1},   {6, 1},    {9, 1},    {10, 1},   {20, 5},    {30, 5},    {40, 10},
                 {60, 10}, {100, 10}, {200, 50}, {300, 50}, {400, 100}, {1000, 100}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(bestimme_Schrittweite(c.top), c.step) << "top " << c.top;
}

TEST(RainfallChart, DecimalLogarithm) {
    // The call is qualified so that it names the project's log10 and not the one of the C library.
    EXPECT_DOUBLE_EQ(tillora::log10(10), 1);
    EXPECT_NEAR(tillora::log10(2), 0.30103, 1e-5);
    EXPECT_NEAR(tillora::log10(0.01), -2, 1e-12);
}

}  // namespace
}  // namespace tillora
