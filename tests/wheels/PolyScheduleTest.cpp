// SPDX-License-Identifier: MIT
#include "PolySchedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Wheels given as {slots, turn beats}.
PolySchedule Wheels(std::initializer_list<std::pair<int, int>> wheels)
{
    std::vector<WheelSchedule> schedules;
    for (const auto& wheel : wheels) {
        schedules.emplace_back(wheel.first, wheel.second);
    }
    return PolySchedule(schedules);
}

TEST(PolySchedule, LineUpPointIsTheLeastCommonMultipleOfTheTurns)
{
    struct Case
    {
        PolySchedule wheels;
        int64_t beats;
        double secondsAt250;
    };
    const Case cases[] = {
        {Wheels({{3, 4}, {4, 4}, {5, 4}}), 4, 1.0},
        {Wheels({{3, 3}, {4, 4}}), 12, 3.0},
        {Wheels({{3, 3}, {4, 4}, {5, 5}}), 60, 15.0},
        {Wheels({{16, 16}, {15, 15}, {13, 13}}), 3120, 780.0},
        {Wheels({{3, 2}, {2, 2}}), 2, 0.5},
        {Wheels({{7, 6}}), 6, 1.5},
        {Wheels({}), 0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.wheels.LineUpBeats(), c.beats);
        EXPECT_DOUBLE_EQ(c.wheels.LineUpSeconds(250), c.secondsAt250);
    }
}

TEST(PolySchedule, CoincidencesInExactTime)
{
    struct Case
    {
        std::pair<int, int> a;
        std::pair<int, int> b;
        Pairs pairs;
    };
    const Case cases[] = {
        // True polyrhythms meet only on the downbeat.
        {{3, 4}, {4, 4}, {{0, 0}}},
        {{3, 2}, {2, 2}, {{0, 0}}},
        {{5, 4}, {4, 4}, {{0, 0}}},
        {{3, 4}, {4, 3}, {{0, 0}}},
        // 6 in 4 against 4 in 4: beats 0 and 2.
        {{6, 4}, {4, 4}, {{0, 0}, {3, 2}}},
        // One step a beat on both (today's polymeter): every step meets every
        // step of the other wheel somewhere in the 12-beat cycle.
        {{3, 3}, {4, 4}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        // A turn of 2 against one of 4: odd beats meet odd beats only.
        {{2, 2}, {4, 4}, {{0, 0}, {0, 2}, {1, 1}, {1, 3}}},
        // The same pulse drawn twice as long.
        {{4, 3}, {8, 6}, {{0, 0}, {0, 4}, {1, 1}, {1, 5}, {2, 2}, {2, 6}, {3, 3}, {3, 7}}},
    };
    for (const Case& c : cases) {
        const PolySchedule wheels = Wheels({c.a, c.b});
        EXPECT_EQ(wheels.Coincidences(0, 1), c.pairs) << c.a.first << " in " << c.a.second << " against "
                                                      << c.b.first << " in " << c.b.second;
        Pairs swapped;
        for (const auto& pair : c.pairs) {
            swapped.emplace_back(pair.second, pair.first);
        }
        std::sort(swapped.begin(), swapped.end());
        EXPECT_EQ(wheels.Coincidences(1, 0), swapped);
    }
    EXPECT_TRUE(Wheels({{3, 4}, {4, 4}}).Coincidences(0, 0).empty());
    EXPECT_TRUE(Wheels({{3, 4}, {4, 4}}).Coincidences(0, 2).empty());
}

// Every onset of both wheels over one cycle, compared as exact fractions of a
// beat: the pairs must be the same as the shortcut's for all small wheels.
TEST(PolySchedule, CoincidencesMatchEveryOnsetOfTheCycle)
{
    for (int na = 1; na <= 7; ++na) {
        for (int ta = 1; ta <= 6; ++ta) {
            for (int nb = 1; nb <= 7; ++nb) {
                for (int tb = 1; tb <= 6; ++tb) {
                    const PolySchedule wheels = Wheels({{na, ta}, {nb, tb}});
                    const int64_t cycle = std::lcm(ta, tb);
                    Pairs expected;
                    for (int k = 0; k < na; ++k) {
                        for (int j = 0; j < nb; ++j) {
                            bool meet = false;
                            // Beat (turn·ta·na + k·ta)/na against (turn·tb·nb + j·tb)/nb.
                            for (int64_t ka = k; ka < cycle * na / ta && !meet; ka += na) {
                                for (int64_t jb = j; jb < cycle * nb / tb && !meet; jb += nb) {
                                    meet = ka * ta * nb == jb * tb * na;
                                }
                            }
                            if (meet) {
                                expected.emplace_back(k, j);
                            }
                        }
                    }
                    ASSERT_EQ(wheels.Coincidences(0, 1), expected)
                        << na << " in " << ta << " against " << nb << " in " << tb;
                }
            }
        }
    }
}

// Swung steps meet other steps at their swung time, and only there.
TEST(PolySchedule, SwungStepsMeetWhereTheySound)
{
    struct Case
    {
        WheelSchedule a;
        WheelSchedule b;
        Pairs pairs;
    };
    const Case cases[] = {
        // Half a slot late: step 1 of the quarters meets step 3 of the eighths.
        {WheelSchedule(4, 4, 50), WheelSchedule(8, 4), {{0, 0}, {1, 3}, {2, 4}, {3, 7}}},
        // Against straight quarters the swung ones meet on the downbeats only.
        {WheelSchedule(4, 4, 50), WheelSchedule(4, 4), {{0, 0}, {2, 2}}},
        {WheelSchedule(4, 4, 50), WheelSchedule(4, 4, 50), {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {WheelSchedule(4, 4, 50), WheelSchedule(4, 4, 25), {{0, 0}, {2, 2}}},
        // 3 in 3 swung against 2 in 2 over 6 beats: onsets 0, 1.5, 2, 3, 4.5, 5
        // against 0..5; the swung step never meets.
        {WheelSchedule(3, 3, 50), WheelSchedule(2, 2), {{0, 0}, {0, 1}, {2, 0}, {2, 1}}},
        // 3 in 2 swung 33 %: step 1 at beat 1.33 × 2/3 = 0.8867 falls between
        // the ninths of the other wheel (8/9 = 0.8889).
        {WheelSchedule(3, 2, 33), WheelSchedule(9, 2), {{0, 0}, {2, 6}}},
    };
    for (const Case& c : cases) {
        const PolySchedule wheels({c.a, c.b});
        EXPECT_EQ(wheels.Coincidences(0, 1), c.pairs)
            << c.a.GetSlotCount() << " in " << c.a.GetTurnBeats() << " swung " << c.a.GetSwing() << " against "
            << c.b.GetSlotCount() << " in " << c.b.GetTurnBeats() << " swung " << c.b.GetSwing();
    }
    // Swing moves no turn start: the wheels line up where they did.
    EXPECT_EQ(PolySchedule({WheelSchedule(3, 3, 75), WheelSchedule(4, 4, 50)}).LineUpBeats(), 12);
}

TEST(PolySchedule, CoincidentStepsMeetAnyOtherWheel)
{
    // 3 in 4 meets 6 in 4 on every step; 4 in 4 meets it on beats 0 and 2 only.
    const PolySchedule wheels = Wheels({{3, 4}, {4, 4}, {6, 4}});
    EXPECT_EQ(wheels.CoincidentSteps(0), std::vector<bool>({true, true, true}));
    EXPECT_EQ(wheels.CoincidentSteps(1), std::vector<bool>({true, false, true, false}));
    EXPECT_EQ(wheels.CoincidentSteps(2), std::vector<bool>({true, false, true, true, true, false}));
    EXPECT_EQ(Wheels({{5, 4}}).CoincidentSteps(0), std::vector<bool>(5, false));
    EXPECT_TRUE(wheels.CoincidentSteps(3).empty());
}

TEST(PolySchedule, LoopsUntilTheyLineUp)
{
    struct Case
    {
        PolySchedule wheels;
        int cycles;
        std::vector<int> loops;
    };
    const Case cases[] = {
        {Wheels({{3, 4}, {4, 4}, {5, 4}}), 1, {1, 1, 1}},
        {Wheels({{3, 4}, {4, 4}, {5, 4}}), 3, {3, 3, 3}},
        {Wheels({{3, 3}, {4, 4}}), 1, {4, 3}},
        {Wheels({{3, 3}, {4, 4}}), 2, {8, 6}},
        {Wheels({{3, 3}, {4, 4}, {5, 5}}), 1, {20, 15, 12}},
        {Wheels({{3, 2}, {5, 3}}), 1, {3, 2}},
        // No cycles is one cycle: every wheel plays at least a turn.
        {Wheels({{3, 3}, {4, 4}}), 0, {4, 3}},
    };
    for (const Case& c : cases) {
        const std::vector<int> loops = c.wheels.LoopsToLineUp(c.cycles);
        EXPECT_EQ(loops, c.loops);
        // Every wheel's last turn ends on the same beat.
        for (size_t w = 0; w < loops.size(); ++w) {
            EXPECT_EQ(loops[w] * c.wheels.GetWheels()[w].GetTurnBeats(),
                      c.wheels.LineUpBeats() * std::max(c.cycles, 1));
        }
    }
}

// The seconds are the exact time of the beats: as many decimals as it takes,
// one at least, none rounded away.
TEST(PolySchedule, LineUpReadout)
{
    const struct
    {
        PolySchedule wheels;
        int periodMs;
        const char* text;
    } cases[] = {
        {Wheels({{3, 3}, {4, 4}}), 250, "The wheels line up every 12 beats (3.0 s)"},
        {Wheels({{2, 1}, {3, 1}}), 250, "The wheels line up every 1 beat (0.25 s)"},
        {Wheels({{2, 1}, {3, 1}}), 125, "The wheels line up every 1 beat (0.125 s)"},
        {Wheels({{2, 1}, {3, 1}}), 60, "The wheels line up every 1 beat (0.06 s)"},
        {Wheels({{2, 1}, {3, 1}}), 1000, "The wheels line up every 1 beat (1.0 s)"},
        {Wheels({{2, 1}, {3, 1}}), 333, "The wheels line up every 1 beat (0.333 s)"},
        {Wheels({{3, 4}, {4, 4}, {5, 4}}), 333, "The wheels line up every 4 beats (1.332 s)"},
        {Wheels({{3, 4}, {4, 4}, {5, 4}}), 250, "The wheels line up every 4 beats (1.0 s)"},
        {Wheels({{7, 7}, {5, 5}}), 450, "The wheels line up every 35 beats (15.75 s)"},
        // A long cycle: 16, 15 and 13 slots meet after 3120 beats.
        {Wheels({{16, 16}, {15, 15}, {13, 13}}), 999, "The wheels line up every 3120 beats (3116.88 s)"},
        {Wheels({{3, 4}}), 250, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.wheels.LineUpText(c.periodMs), c.text) << c.periodMs;
    }
    // A tempo in BPM: the time to the nearest thousandth of a second.
    const struct {
        int hundredths;
        const char* text;
    } bpm[] = {
        {9000, "The wheels line up every 4 beats (2.667 s)"},
        {3750, "The wheels line up every 4 beats (6.4 s)"},
        {8995, "The wheels line up every 4 beats (2.668 s)"},
        {12000, "The wheels line up every 4 beats (2.0 s)"},
    };
    for (const auto& c : bpm) {
        EXPECT_EQ(Wheels({{3, 4}, {4, 4}}).LineUpText(Tempo::FromHundredthsBpm(c.hundredths)), c.text) << c.hundredths;
    }
}

} // namespace
