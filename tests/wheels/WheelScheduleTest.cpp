// SPDX-License-Identifier: MIT
#include "WheelSchedule.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct OnsetCase
{
    int slots;
    int turnBeats;
    int periodMs;
    int rate;
    int64_t start;
    int64_t step;
    int64_t frame;
    int swing = 0;
};

TEST(WheelSchedule, OnsetFramesFromTheStart)
{
    const OnsetCase cases[] = {
        // One step a beat: whole periods of 11025 frames.
        {4, 4, 250, 44100, 0, 1, 11025},
        {4, 4, 250, 44100, 0, 40, 441000},
        // 3, 4 and 5 steps in 4 beats of 250 ms: 14700, 11025 and 8820 frames a step.
        {3, 4, 250, 44100, 0, 2, 29400},
        {3, 4, 250, 44100, 0, 3, 44100},
        {5, 4, 250, 44100, 0, 7, 61740},
        // 3 in 4 at 333 ms: 19580.4 frames a step, each onset rounded from the start.
        {3, 4, 333, 44100, 0, 1, 19580},
        {3, 4, 333, 44100, 0, 2, 39161},
        {3, 4, 333, 44100, 0, 3, 58741},
        {3, 4, 333, 44100, 0, 5, 97902},
        // Exact halves round up: 2 in 1 at 250 ms is 5512.5 frames a step.
        {2, 1, 250, 44100, 0, 1, 5513},
        {2, 1, 250, 44100, 0, 3, 16538},
        // 7 in 5 at 333 ms and 48 kHz: 11417.142857… a step; step 7 is one turn.
        {7, 5, 333, 48000, 0, 7, 79920},
        {7, 5, 333, 48000, 0, 1, 11417},
        // The start is a whole frame and adds as it is.
        {3, 4, 333, 44100, 1234, 2, 1234 + 39161},
        {4, 4, 250, 44100, 1234, 0, 1234},
    };
    for (const OnsetCase& c : cases) {
        const WheelSchedule schedule(c.slots, c.turnBeats);
        EXPECT_EQ(schedule.OnsetFrame(c.start, c.step, c.periodMs, c.rate), c.frame)
            << c.slots << " in " << c.turnBeats << " at " << c.periodMs << " ms, step " << c.step;
    }
}

// Over hours of 3 in 4 at 333 ms every onset is the nearest frame to its exact
// time (halves up), so nothing adds up from step to step: the distance between
// neighbours is always one of the two roundings of 19580.4.
TEST(WheelSchedule, OnsetsAtAPeriodOfNoWholeFramesNeverDrift)
{
    const WheelSchedule schedule(3, 4);
    const int64_t den = 3 * 1000;
    int64_t previous = schedule.OnsetFrame(0, 0, 333, 44100);
    for (int64_t step = 1; step <= 10000; ++step) {
        const int64_t frame = schedule.OnsetFrame(0, step, 333, 44100);
        const int64_t num = step * 4 * 333 * 44100;
        // frame − num/den lies in [−1/2, 1/2).
        const int64_t twiceError = 2 * (frame * den - num);
        ASSERT_GE(twiceError, -den) << "step " << step;
        ASSERT_LT(twiceError, den) << "step " << step;
        const int64_t gap = frame - previous;
        ASSERT_TRUE(gap == 19580 || gap == 19581) << "step " << step << " gap " << gap;
        previous = frame;
    }
    // 10 000 steps of 19580.4 frames: a sum of rounded periods would be 4000 frames short.
    EXPECT_EQ(schedule.OnsetFrame(0, 10000, 333, 44100), 195804000);
}

// Slots 1, 3, 5… of a turn sound the swing's share of a slot late; the onset
// is rounded once from the start, never from a rounded slot length.
TEST(WheelSchedule, SwungOnsetsAreExactFromTheStart)
{
    const OnsetCase cases[] = {
        // 250 ms at 44.1 kHz: 11025 frames a slot, slot 2k+1 late by
        // round(0.5 × 11025) = 5513 (a half rounds up).
        {4, 4, 250, 44100, 0, 0, 0, 50},
        {4, 4, 250, 44100, 0, 1, 11025 + 5513, 50},
        {4, 4, 250, 44100, 0, 2, 22050, 50},
        {4, 4, 250, 44100, 0, 7, 7 * 11025 + 5513, 50},
        // 333 ms: 14685.3 frames a slot. Step 1 is at 1.5 slots, 22027.95;
        // a rounded slot plus a rounded delay would give 14685 + 7343 = 22028
        // here but drift later: step 10001 is 146875027.95.
        {4, 4, 333, 44100, 0, 1, 22028, 50},
        {4, 4, 333, 44100, 0, 2, 29371, 50},
        {4, 4, 333, 44100, 0, 3, 51399, 50},
        {4, 4, 333, 44100, 0, 5, 80769, 50},
        {4, 4, 333, 44100, 0, 10001, 146875028, 50},
        // An odd slot count: the parity restarts with every turn, so step 3
        // (slot 0 of turn 2) is not swung and step 4 (slot 1) is.
        {3, 4, 333, 44100, 0, 1, 26042, 33},
        {3, 4, 333, 44100, 0, 2, 39161, 33},
        {3, 4, 333, 44100, 0, 3, 58741, 33},
        {3, 4, 333, 44100, 0, 4, 84783, 33},
        // The largest swing, and swing on true polyrhythms at 48 kHz.
        {2, 1, 250, 44100, 0, 1, 9647, 75},
        {16, 4, 333, 48000, 0, 15, 62937, 75},
        {7, 5, 333, 48000, 0, 1, 13701, 20},
        {7, 5, 333, 48000, 0, 13, 148423, 20},
    };
    for (const OnsetCase& c : cases) {
        const WheelSchedule schedule(c.slots, c.turnBeats, c.swing);
        EXPECT_EQ(schedule.OnsetFrame(0, c.step, c.periodMs, c.rate), c.frame)
            << c.slots << " in " << c.turnBeats << " swung " << c.swing << "% at " << c.periodMs << " ms, step "
            << c.step;
    }
    // Out of range swings are taken as the nearest end.
    EXPECT_EQ(WheelSchedule(4, 4, 90).GetSwing(), 75);
    EXPECT_EQ(WheelSchedule(4, 4, -5).GetSwing(), 0);
    EXPECT_EQ(WheelSchedule(4, 4).WithSwing(40).GetSwing(), 40);
}

// Whether some step of a wheel sounds at an exact beat, swung or not.
TEST(WheelSchedule, SoundsAtFindsSwungAndUnswungSteps)
{
    const WheelSchedule swung(4, 4, 50);
    const struct {
        int64_t num;
        int64_t den;
        bool sounds;
    } beats[] = {
        {0, 1, true}, {3, 2, true}, {1, 1, false}, {2, 1, true}, {7, 2, true}, {3, 1, false}, {11, 2, true},
        {5, 2, false}, {1, 3, false},
    };
    for (const auto& b : beats) {
        EXPECT_EQ(swung.SoundsAt(b.num, b.den), b.sounds) << b.num << "/" << b.den;
    }
    const WheelSchedule straight(3, 4);
    EXPECT_TRUE(straight.SoundsAt(4, 3));
    EXPECT_TRUE(straight.SoundsAt(8, 1));
    EXPECT_FALSE(straight.SoundsAt(1, 1));
}

TEST(WheelSchedule, CountsBelowOneAreOne)
{
    const WheelSchedule schedule(0, -3);
    EXPECT_EQ(schedule.GetSlotCount(), 1);
    EXPECT_EQ(schedule.GetTurnBeats(), 1);
    EXPECT_DOUBLE_EQ(WheelSchedule(3, 4).TurnSeconds(250), 1.0);
}

} // namespace
