/*
 * Checks two code-distance functions against tables of expected values: Abstand, the signed
 * distance from a lower to an upper code given a predicate for the codes a crop can have, and
 * Makrostadium_existiert_2, whether a block of codes starting at x holds a possible code. Small
 * factories build the PossibleCode predicates from ranges and sets. Both functions report through
 * the spanne out-parameter the width of a block they tested, which one test follows across calls.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "estimation/bbch_distance.h"

namespace tillora {
namespace {

// every_code accepts 0..99; every_code_except also rejects from..to inclusive; only accepts
// exactly its set, so only({}) accepts nothing.
PossibleCode every_code() {
    return [](int code) { return code >= 0 && code <= 99; };
}
PossibleCode every_code_except(int from, int to) {
    // The bounds are captured by value, so the predicate outlives the call that made it.
    return [=](int code) { return code >= 0 && code <= 99 && (code < from || code > to); };
}
PossibleCode only(std::set<int> codes) {
    return [codes](int code) { return codes.count(code) > 0; };
}

TEST(Abstand, Examples) {
    struct Row {
        const char* crop;
        PossibleCode possible;
        int upper, lower, distance;
    };
    // With every code possible the distance is plain subtraction near 30 (35 over 30 gives 5, 25
    // under 30 gives -5); taking out the ten codes 40..49 shortens 51 over 30 from 21 to 11. Near
    // 0 and 9 the rows differ from the plain difference: 12 over 0 gives 10, not 12.
    const Row rows[] = {
        {"every code", every_code(), 30, 30, 0},
        {"every code", every_code(), 35, 30, 5},
        {"every code", every_code(), 50, 30, 20},
        {"every code", every_code(), 51, 30, 21},
        {"every code", every_code(), 90, 50, 40},
        {"no 40..49", every_code_except(40, 49), 51, 30, 11},
        {"no 40..49", every_code_except(40, 49), 50, 30, 10},
        {"every code", every_code(), 12, 0, 10},
        {"no 0..7", every_code_except(0, 7), 12, 0, 2},
        {"every code", every_code(), 10, 0, 8},
        {"every code", every_code(), 9, 0, 9},
        {"every code", every_code(), 8, 0, 8},
        {"below 10 only 8 and 9", only({8, 9, 10, 11, 20}), 10, 0, 0},
        {"every code", every_code(), 20, 9, 2},
        {"no 9", every_code_except(9, 9), 20, 9, 1},
        {"every code", every_code(), 15, 9, 6},
        {"every code", every_code(), 19, 9, 1},
        {"every code", every_code(), 5, 30, -25},
        {"every code", every_code(), 25, 30, -5},
        {"every code", every_code(), 0, 9, -9},
        {"every code", every_code(), 90, 0, 88},
        {"every code", every_code(), 89, 0, 87},
        {"nothing", only({}), 90, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.crop) + ": Abstand(" + std::to_string(r.upper) + ", " +
                     std::to_string(r.lower) + ")");
        // spanne is written by Abstand but not checked in this table.
        std::int16_t spanne = 0;
        EXPECT_EQ(Abstand(r.upper, r.lower, r.possible, spanne), r.distance);
    }
}

TEST(Abstand, LeavesTheWidthOfTheLastTestedBlock) {
    std::int16_t spanne = 0;
    // 51 over 30 is ten or more codes apart, so a block is tested and its width, 10, is left.
    Abstand(51, 30, every_code(), spanne);
    EXPECT_EQ(spanne, 10);
    Abstand(12, 0, every_code(), spanne);
    EXPECT_EQ(spanne, 8);
    // Reset to 0 to show the 8 is written anew: the width follows the tested block whether or not
    // its codes 0..7 are possible.
    spanne = 0;
    Abstand(12, 0, every_code_except(0, 7), spanne);
    EXPECT_EQ(spanne, 8);
    // Fewer than ten codes apart no block is tested.
    spanne = 3;
    Abstand(35, 30, every_code(), spanne);
    EXPECT_EQ(spanne, 3);
}

TEST(Makrostadium_existiert_2, BlocksAndWidths) {
    struct Row {
        int x;
        std::set<int> possible;
        bool exists;
        int width;
    };
    // Each pair differs only in whether the one possible code lies inside the block: from 0 it
    // reaches 7 (width 8), from 9 only 9 itself (width 1), from 10 it reaches 19 and from 19 it
    // reaches 28 (width 10); spanne is set even when the answer is false.
    const Row rows[] = {
        {0, {7}, true, 8},    {0, {8}, false, 8},    {9, {9}, true, 1},    {9, {10}, false, 1},
        {10, {19}, true, 10}, {10, {20}, false, 10}, {19, {28}, true, 10}, {19, {29}, false, 10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("x = " + std::to_string(r.x));
        std::int16_t spanne = 0;
        EXPECT_EQ(Makrostadium_existiert_2(r.x, only(r.possible), spanne), r.exists);
        EXPECT_EQ(spanne, r.width);
    }
}

TEST(Makrostadium_existiert_2, StopsAtTheFirstPossibleCode) {
    std::set<int> asked;
    // Records every code asked, so the test shows the search ends at the first match, 12, and
    // never asks 13 or beyond.
    PossibleCode possible = [&](int code) {
        asked.insert(code);
        return code == 12;
    };
    std::int16_t spanne = 0;
    EXPECT_TRUE(Makrostadium_existiert_2(10, possible, spanne));
    EXPECT_EQ(asked, (std::set<int>{10, 11, 12}));
}

}  // namespace
}  // namespace tillora
