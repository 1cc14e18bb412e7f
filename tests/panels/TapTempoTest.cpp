// SPDX-License-Identifier: MIT
#include "TapTempo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TapTempoTest, TheBeatIsTheMedianOfTheLastIntervalsAndAPauseStartsAgain)
{
    const struct {
        const char* what;
        std::vector<double> taps;
        int beat; // after the last tap
    } cases[] = {
        {"one tap is no tempo", {10.0}, 0},
        {"two taps", {10.0, 10.5}, 500},
        {"a late tap among steady ones", {10.0, 10.4, 10.8, 11.3, 11.7}, 400},
        {"only the last four intervals count", {10.0, 11.0, 11.3, 11.6, 11.9, 12.2}, 300},
        {"an even count takes the middle two", {10.0, 10.3, 10.7}, 350},
        {"a pause of over 2 s starts a new run", {10.0, 10.5, 13.0}, 0},
        {"and the new run stands alone", {10.0, 10.5, 13.0, 13.25}, 250},
        {"a clock that goes back starts again", {10.0, 9.0}, 0},
    };
    for (const auto& c : cases) {
        TapTempo tapper;
        int beat = -1;
        for (double tap : c.taps) {
            beat = tapper.Tap(tap);
        }
        EXPECT_EQ(beat, c.beat) << c.what;
    }
}

} // namespace
