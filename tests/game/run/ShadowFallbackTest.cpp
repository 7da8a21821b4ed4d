/*
 * Feeds frame times to a ShadowFallback and checks both the level it ends on and how many steps
 * down it reported. One parameterised test runs once for each row of the table, so a new situation
 * needs just a new row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/ShadowFallback.h"

namespace {
using Level = ShadowFallback::Level;

// Seconds of four frames against a 20 ms interval: too slow above 16 ms for the middle frame.
struct Case {
    const char* what;
    std::vector<std::vector<double>> seconds;
    Level expected;
    int steps; // times addFrame reported a step down
    // Rows that leave this out begin at Soft; the last two set it to begin lower.
    Level start = Level::Soft;
};

class ShadowFallbackCases : public ::testing::TestWithParam<Case> {};

TEST_P(ShadowFallbackCases, StepsDownOnlyForSlowSeconds) {
    const Case& c = GetParam();
    ShadowFallback fallback(20.0, 4, c.start);
    int steps = 0;
    // The frames go in as one stream: the inner braces only group them for the reader, and the
    // fallback has to find the end of each second by its own count of four.
    for (const auto& second : c.seconds)
        for (double ms : second) steps += fallback.addFrame(ms) ? 1 : 0;
    EXPECT_EQ(fallback.level(), c.expected) << c.what;
    // The count catches false reports that the level alone would hide: three slow seconds from
    // Soft end at Off with two steps, not three.
    EXPECT_EQ(steps, c.steps) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Seconds, ShadowFallbackCases,
    ::testing::Values(
        Case{"fast frames keep soft shadows", {{5, 6, 5, 7}, {8, 9, 8, 9}}, Level::Soft, 0},
        Case{"single hitches in a second move nothing", {{5, 90, 6, 5}, {120, 6, 5, 7}}, Level::Soft, 0},
        Case{"a second not yet full is not judged", {{30, 30, 30}}, Level::Soft, 0},
        Case{"one slow second: hard shadows", {{17, 18, 17, 19}}, Level::Hard, 1},
        Case{"two slow seconds: none", {{17, 18, 17, 19}, {25, 25, 25, 25}}, Level::Off, 2},
        Case{"fast again after a slow second: shadows stay hard", {{30, 30, 30, 30}, {4, 4, 4, 4}}, Level::Hard, 1},
        Case{"nothing below none", {{30, 30, 30, 30}, {30, 30, 30, 30}, {30, 30, 30, 30}}, Level::Off, 2},
        Case{"the limit itself is fast enough", {{16, 16, 16, 16}}, Level::Soft, 0},
        Case{"a run after one that came down to hard starts there", {{30, 30, 30, 30}}, Level::Off, 1, Level::Hard},
        Case{"a run after one that came down to none stays there", {{30, 30, 30, 30}}, Level::Off, 0, Level::Off}));
} // namespace
