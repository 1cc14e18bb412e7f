// SPDX-License-Identifier: MIT
#include "Tempo.h"
#include "WheelSchedule.h"

#include <gtest/gtest.h>

#include <string>

// Checks how Tempo reads and writes BPM text, how it converts between BPM and milliseconds, and
// which frames WheelSchedule derives from it. BPM values are compared as whole hundredths, which
// keeps the expectations exact. The tests share no state and can run in any order.
TEST(Tempo, BpmTextReadAndWritten)
{
    struct Case {
        const char* text;
        bool parses;
        int hundredths;
        const char* shown;
    };
    // At most two decimals are read, and trailing zeros are dropped when written: 120.00 comes
    // back as 120. Zero, signs, exponents, spaces and a decimal comma are refused.
    const Case cases[] = {
        {"90", true, 9000, "90"},         {"37.5", true, 3750, "37.5"},   {"89.95", true, 8995, "89.95"},
        {"120.00", true, 12000, "120"},  {"20.05", true, 2005, "20.05"}, {"400", true, 40000, "400"},
        {".5", true, 50, "0.5"},          {"7.", true, 700, "7"},         {"", false, 0, ""},
        {".", false, 0, ""},              {"0", false, 0, ""},            {"0.00", false, 0, ""},
        {"-90", false, 0, ""},            {"+90", false, 0, ""},          {"90.123", false, 0, ""},
        {"9e1", false, 0, ""},            {"90 ", false, 0, ""},          {"1.2.3", false, 0, ""},
        {"99999999999999", false, 0, ""}, {"90,5", false, 0, ""},
    };
    for (const Case& c : cases) {
        // A fresh Tempo for each row, so no value is left over from the row before.
        Tempo tempo;
        EXPECT_EQ(Tempo::ParseBpm(c.text, tempo), c.parses) << c.text;
        if (c.parses) {
            EXPECT_TRUE(tempo.IsBpm());
            EXPECT_EQ(tempo.GetHundredthsBpm(), c.hundredths) << c.text;
            EXPECT_EQ(tempo.FormatBpm(), c.shown) << c.text;
        }
    }
}

TEST(Tempo, MillisecondsAndBpmEachOther)
{
    // A tempo keeps the unit it was set in; the other is the nearest.
    EXPECT_EQ(Tempo::FromHundredthsBpm(9000).GetMilliseconds(), 667);
    EXPECT_EQ(Tempo::FromHundredthsBpm(3750).GetMilliseconds(), 1600);
    EXPECT_EQ(Tempo::FromHundredthsBpm(2000).GetMilliseconds(), 3000);
    // 6000000 / 667 is 8995.5, rounded to 8996: a trip through milliseconds does not return the
    // 9000 it began with.
    EXPECT_EQ(Tempo::FromMilliseconds(667).GetHundredthsBpm(), 8996);
    EXPECT_EQ(Tempo::FromMilliseconds(667).FormatBpm(), "89.96");
    EXPECT_FALSE(Tempo::FromMilliseconds(667).IsBpm());
    EXPECT_EQ(Tempo::FromBpm(89.954), Tempo::FromHundredthsBpm(8995));
    // 0.001 BPM is a tenth of a hundredth and rounds to zero.
    EXPECT_FALSE(Tempo::FromBpm(0.001).IsPlayable());
    EXPECT_FALSE(Tempo::FromMilliseconds(-5).IsPlayable());
    // Both last 250 ms a beat, yet they differ because the unit counts in the comparison.
    EXPECT_NE(Tempo::FromMilliseconds(250), Tempo::FromHundredthsBpm(24000));
    // Both ends of the range, 20 and 400 BPM, belong to it.
    EXPECT_TRUE(Tempo::FromHundredthsBpm(2000).IsInUserRange());
    EXPECT_FALSE(Tempo::FromHundredthsBpm(1999).IsInUserRange());
    EXPECT_TRUE(Tempo::FromHundredthsBpm(40000).IsInUserRange());
    EXPECT_FALSE(Tempo::FromHundredthsBpm(40001).IsInUserRange());
    EXPECT_TRUE(Tempo::FromMilliseconds(3000).IsInUserRange());
}

TEST(Tempo, OnsetsInBpmLandOnTheirExactFrames)
{
    // At 90 BPM a beat is 2/3 s: at 48 kHz exactly 32 000 frames, which a
    // beat of 667 ms (32 016 frames) misses by 16 frames a beat. At 37.5 BPM
    // it is 1.6 s; at 89.95 BPM 60/89.95 s, not a whole number of frames.
    struct Case {
        int hundredths;
        int rate;
        int64_t step;
        int64_t frame;
    };
    // Rounding must happen once per onset, not once per beat: at 89.95 BPM, 7 steps of 29416
    // frames make 205912, two short of the expected 205914.
    const Case cases[] = {
        {9000, 48000, 1, 32000},
        {9000, 48000, 1000, 32000000},
        {9000, 44100, 3, 88200},
        {3750, 44100, 1, 70560},
        {3750, 48000, 12345, 948096000},
        // 60/89.95·44100·7 = 205914.40…, 60/89.95·44100 = 29416.34…
        {8995, 44100, 7, 205914},
        {8995, 44100, 1, 29416},
    };
    // Four slots over four beats, so one step is one beat.
    const WheelSchedule schedule(4, 4);
    for (const Case& c : cases) {
        const Tempo tempo = Tempo::FromHundredthsBpm(c.hundredths);
        EXPECT_EQ(schedule.OnsetFrame(100, c.step, tempo, c.rate), 100 + c.frame) << c.hundredths << " " << c.step;
    }
    // A tempo in milliseconds gives the frames it always gave.
    for (int64_t step : {1, 7, 10000}) {
        // 333 ms is 14685.3 frames at 44.1 kHz, so these steps also compare the rounding of both
        // overloads.
        EXPECT_EQ(schedule.OnsetFrame(0, step, Tempo::FromMilliseconds(333), 44100),
                  schedule.OnsetFrame(0, step, 333, 44100));
    }
}
