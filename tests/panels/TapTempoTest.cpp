// SPDX-License-Identifier: MIT
#include "TapTempo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Feeds runs of tap times, in seconds, to a fresh TapTempo and checks the tempo returned by the
// last tap. The beat is the median of at most the last four intervals, so one late tap does not
// move it.
TEST(TapTempoTest, TheBeatIsTheMedianOfTheLastIntervalsAndAPauseStartsAgain)
{
    // For taps at 10.0, 10.3 and 10.7 the intervals are 0.3 and 0.4 s; their mean, 0.35 s, gives
    // 60 / 0.35 = 171.43 BPM, or 17143 hundredths.
    const struct {
        const char* what;
        std::vector<double> taps;
        int hundredths; // BPM after the last tap; 0: no tempo
    } cases[] = {
        {"one tap is no tempo", {10.0}, 0},
        {"two taps", {10.0, 10.5}, 12000},
        {"a late tap among steady ones", {10.0, 10.4, 10.8, 11.3, 11.7}, 15000},
        {"only the last four intervals count", {10.0, 11.0, 11.3, 11.6, 11.9, 12.2}, 20000},
        {"an even count takes the middle two", {10.0, 10.3, 10.7}, 17143},
        {"the slowest tempo, a beat of 3 s, is tapped", {10.0, 13.0, 16.0}, 2000},
        {"a pause of over 3.5 s starts a new run", {10.0, 10.5, 14.1}, 0},
        {"and the new run stands alone", {10.0, 10.5, 14.1, 14.35}, 24000},
        {"a clock that goes back starts again", {10.0, 9.0}, 0},
    };
    for (const auto& c : cases) {
        TapTempo tapper;
        Tempo tempo = Tempo::FromMilliseconds(1);
        for (double tap : c.taps) {
            tempo = tapper.Tap(tap);
        }
        EXPECT_EQ(tempo.GetHundredthsBpm(), c.hundredths) << c.what;
        EXPECT_EQ(tempo.IsBpm(), c.hundredths > 0) << c.what;
    }
}

} // namespace
