// SPDX-License-Identifier: MIT
#include "BeatClock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kRate = 44100.0;

long ToFrames(double seconds) { return std::lround(seconds * kRate); }

// The output clock of an audio device as the GUI reads it: it stands still
// until the device starts, then runs at `rate` output seconds per wall second
// and is read in whole blocks of `blockFrames`.
struct OutputClock
{
    double rate;
    double startWall;
    int blockFrames;

    double At(double wall) const
    {
        if (wall <= startWall) {
            return 0.0;
        }
        const double frames = (wall - startWall) * rate * kRate;
        return std::floor(frames / blockFrames) * blockFrames / kRate;
    }
};

struct Tick
{
    int64_t frame;
    double onsetTime;
    double outputAtTick;
};

const std::vector<WheelSchedule> kOneStepABeat = {WheelSchedule(1, 1)};

// Plays `onsets` onsets the way the transport does: one at Start, then one
// per timer tick; each tick comes `lateMs` (plus up to `jitterMs`) after the
// wait the clock asked for, and `stallAtOnset` makes one tick come `stallMs`
// late.
std::vector<Tick> PlayOnsets(const OutputClock& clock, int periodMs, int onsets, double lateMs, double jitterMs,
                             int stallAtOnset = -1, double stallMs = 0.0,
                             const std::vector<WheelSchedule>& wheels = kOneStepABeat)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(0.0, jitterMs);
    std::vector<Tick> ticks;
    BeatClock beatClock;
    double wall = 0.5;
    EXPECT_TRUE(beatClock.Start(clock.At(wall), wall, periodMs, 44100, wheels));
    std::vector<int> sounding;
    for (int onset = 0; onset < onsets; ++onset) {
        const double output = clock.At(wall);
        const int64_t frame = beatClock.TakeOnset(sounding);
        ticks.push_back({frame, beatClock.TimeOfFrame(frame), output});
        const int wait = beatClock.GetWaitMilliseconds(clock.At(wall), wall);
        EXPECT_GE(wait, 0);
        wall += (wait + lateMs + jitter(random)) * 0.001;
        if (onset + 1 == stallAtOnset) {
            wall += stallMs * 0.001;
        }
    }
    return ticks;
}

TEST(BeatClockTest, BeatsLieOnAnExactGridOfTheOutputClock)
{
    BeatClock clock;
    ASSERT_TRUE(clock.Start(1.25, 10.0, 250, 44100, kOneStepABeat));
    EXPECT_EQ(clock.GetStartFrame(), ToFrames(1.25 + BeatClock::kLookaheadSeconds));
    std::vector<int> sounding;
    const int64_t first = clock.TakeOnset(sounding);
    EXPECT_EQ(first, clock.GetStartFrame());
    EXPECT_EQ(sounding, std::vector<int>{0});
    EXPECT_EQ(clock.GetNextOnset(), 1);
    for (long beat = 1; beat < 2000; ++beat) {
        ASSERT_EQ(clock.TakeOnset(sounding) - first, beat * 11025) << "beat " << beat;
        // The time handed to the sound system comes back to the same frame.
        ASSERT_EQ(ToFrames(clock.TimeOfFrame(first + beat * 11025)), first + beat * 11025);
    }
}

// 3 and 4 steps in 4 beats: one onset list in time order, both wheels on the
// downbeats, and 3 in 4 at 333 ms rounded from the start, not step by step.
TEST(BeatClockTest, OnsetsOfEveryWheelInTimeOrder)
{
    BeatClock clock;
    ASSERT_TRUE(clock.Start(0.0, 0.0, 250, 44100, {WheelSchedule(3, 4), WheelSchedule(4, 4)}));
    const int64_t start = clock.GetStartFrame();
    struct Onset
    {
        int64_t frame;
        std::vector<int> wheels;
    };
    const std::vector<Onset> expected = {
        {0, {0, 1}},     {11025, {1}}, {14700, {0}}, {22050, {1}},    {29400, {0}},
        {33075, {1}},    {44100, {0, 1}}, {55125, {1}}, {58800, {0}},
    };
    std::vector<int> sounding;
    for (const Onset& onset : expected) {
        EXPECT_EQ(clock.TakeOnset(sounding) - start, onset.frame);
        EXPECT_EQ(sounding, onset.wheels) << "at " << onset.frame;
    }
    EXPECT_EQ(clock.GetNextOnset(), 9);
    EXPECT_EQ(clock.GetNextStep(0), 5);
    EXPECT_EQ(clock.GetNextStep(1), 6);

    ASSERT_TRUE(clock.Start(0.0, 0.0, 333, 44100, {WheelSchedule(3, 4)}));
    std::vector<int64_t> frames;
    for (int step = 0; step < 6; ++step) {
        frames.push_back(clock.TakeOnset(sounding) - clock.GetStartFrame());
    }
    EXPECT_EQ(frames, std::vector<int64_t>({0, 19580, 39161, 58741, 78322, 97902}));
}

TEST(BeatClockTest, RefusesAPeriodThatIsNotPositiveAndWaitsForNothingWhenStopped)
{
    BeatClock clock;
    EXPECT_FALSE(clock.Start(0.0, 0.0, 0, 44100, kOneStepABeat));
    EXPECT_FALSE(clock.Start(0.0, 0.0, -250, 44100, kOneStepABeat));
    EXPECT_FALSE(clock.Start(0.0, 0.0, 250, 0, kOneStepABeat));
    EXPECT_FALSE(clock.Start(0.0, 0.0, 250, 44100, {}));
    EXPECT_FALSE(clock.IsRunning());
    EXPECT_EQ(clock.GetWaitMilliseconds(0.0, 0.0), -1);
    ASSERT_TRUE(clock.Start(0.0, 0.0, 250, 44100, kOneStepABeat));
    EXPECT_GE(clock.GetWaitMilliseconds(0.0, 0.0), 0);
    clock.Stop();
    EXPECT_EQ(clock.GetWaitMilliseconds(0.0, 0.0), -1);
}

TEST(BeatClockTest, WaitAimsAtTheIssueTimeBeforeTheNextBeat)
{
    BeatClock clock;
    ASSERT_TRUE(clock.Start(2.0, 0.0, 250, 44100, kOneStepABeat));
    std::vector<int> sounding;
    clock.TakeOnset(sounding); // beat 0 at 2.030; beat 1 at 2.280, to be issued at 2.180
    // Rate not measured yet: the wait errs on the early side.
    // 180 ms of output at 1.25 is 144 ms, a hair under in floating point,
    // and rounded down: never late.
    EXPECT_EQ(clock.GetWaitMilliseconds(2.0, 0.0), 143);
    // Still within the window in which the rate is not trusted.
    clock.GetWaitMilliseconds(2.001, 0.001);
    EXPECT_EQ(clock.GetWaitMilliseconds(2.1016, 0.1016), 62); // 78.4 ms of output at 1.25
    EXPECT_EQ(clock.GetWaitMilliseconds(2.18, 0.18), 0);
    EXPECT_EQ(clock.GetWaitMilliseconds(2.4, 0.4), 0); // already late: at once
}

// Any beat a rhythm file holds plays, up to the largest int of milliseconds:
// its onsets lie on their exact frames and the wait for them, on the slowest
// output clock believed, is one a timer can count.
TEST(BeatClockTest, TheLongestBeatIsScheduledAndWaitedForWithoutOverflow)
{
    BeatClock clock;
    ASSERT_TRUE(clock.Start(0.0, 0.0, INT_MAX, 48000, kOneStepABeat));
    std::vector<int> sounding;
    EXPECT_EQ(clock.TakeOnset(sounding), 1440);
    EXPECT_EQ(clock.GetNextFrame(), 1440 + int64_t{INT_MAX} * 48);
    // The device started at once and runs at half the wall clock's pace.
    clock.GetWaitMilliseconds(0.001, 0.0);
    clock.GetWaitMilliseconds(0.5, 1.0);
    ASSERT_DOUBLE_EQ(clock.GetRate(), BeatClock::kMinRate);
    EXPECT_EQ(clock.GetWaitMilliseconds(0.5, 1.0), INT_MAX);
    // Near its onset the wait is the exact one again: 100.3 ms of output
    // to go at half the pace.
    const double near = clock.TimeOfFrame(clock.GetNextFrame()) - BeatClock::kIssueAheadSeconds - 0.1003;
    EXPECT_EQ(clock.GetWaitMilliseconds(near, 2.0 * near), 200);
}

TEST(BeatClockTest, MeasuresTheRateOfTheOutputClockOnceItMoves)
{
    BeatClock clock;
    ASSERT_TRUE(clock.Start(0.0, 100.0, 250, 44100, kOneStepABeat));
    std::vector<int> sounding;
    clock.TakeOnset(sounding);
    // The device has not started yet: the rate is assumed, not measured.
    clock.GetWaitMilliseconds(0.0, 101.0);
    EXPECT_DOUBLE_EQ(clock.GetRate(), BeatClock::kUnmeasuredRate);
    // Started at wall 101; runs 13 % fast from there.
    clock.GetWaitMilliseconds(0.001, 101.0);
    clock.GetWaitMilliseconds(0.001 + 1.13, 102.0);
    EXPECT_NEAR(clock.GetRate(), 1.13, 1e-9);
    // A faster output clock needs a shorter wall wait for the same distance.
    ASSERT_TRUE(clock.Start(0.0, 0.0, 10000, 44100, kOneStepABeat));
    clock.TakeOnset(sounding); // beat 1 at 10.03, issued at output 9.93
    clock.GetWaitMilliseconds(0.001, 0.0);
    EXPECT_EQ(clock.GetWaitMilliseconds(1.131, 1.0), 7786); // 8.799 s of output at 1.13
    // Far-fetched readings are bounded.
    ASSERT_TRUE(clock.Start(0.0, 0.0, 250, 44100, kOneStepABeat));
    clock.GetWaitMilliseconds(0.001, 0.0);
    clock.GetWaitMilliseconds(50.0, 1.0);
    EXPECT_DOUBLE_EQ(clock.GetRate(), BeatClock::kMaxRate);
}

// Every onset's commands must reach the mixer before the output clock passes
// the onset's time, whatever the rate of the output clock, its block size,
// a late start of the device, late timer ticks, and wheels whose steps are
// shorter than a beat and fall between the beats.
TEST(BeatClockTest, EveryOnsetIsIssuedBeforeItsOutputTime)
{
    const std::vector<WheelSchedule> threeInFour = {WheelSchedule(3, 4), WheelSchedule(4, 4), WheelSchedule(5, 4)};
    struct Case
    {
        const char* name;
        double rate;
        double startWall;
        int blockFrames;
        double lateMs;
        double jitterMs;
        const std::vector<WheelSchedule>& wheels;
    };
    const Case cases[] = {
        {"real time", 1.0, 0.5, 256, 0.0, 0.0, kOneStepABeat},
        {"disk driver 13 % fast", 1.13, 0.5, 256, 1.0, 3.0, kOneStepABeat},
        {"disk driver 4 % fast", 1.04, 0.5, 512, 1.0, 3.0, kOneStepABeat},
        {"slow device", 0.96, 0.5, 1024, 1.0, 3.0, kOneStepABeat},
        {"device opens a second late", 1.0, 1.6, 256, 1.0, 3.0, kOneStepABeat},
        {"late ticks", 1.13, 0.5, 256, 8.0, 8.0, kOneStepABeat},
        {"3, 4 and 5 in 4, late ticks", 1.13, 0.5, 256, 8.0, 8.0, threeInFour},
    };
    for (const Case& c : cases) {
        const OutputClock clock{c.rate, c.startWall, c.blockFrames};
        const auto ticks = PlayOnsets(clock, 250, 240, c.lateMs, c.jitterMs, -1, 0.0, c.wheels);
        int early = 0;
        for (size_t onset = 0; onset < ticks.size(); ++onset) {
            EXPECT_LT(ticks[onset].outputAtTick, ticks[onset].onsetTime) << c.name << ", onset " << onset;
            if (onset > 0) {
                EXPECT_GT(ticks[onset].frame, ticks[onset - 1].frame) << c.name << ", onset " << onset;
            }
            // Not needlessly early either: ticks come about one beat ahead at most.
            if (ticks[onset].onsetTime - ticks[onset].outputAtTick > 0.25 + BeatClock::kIssueAheadSeconds) {
                ++early;
            }
        }
        if (&c.wheels == &kOneStepABeat) {
            for (size_t beat = 0; beat < ticks.size(); ++beat) {
                EXPECT_EQ(ticks[beat].frame - ticks[0].frame, long(beat) * 11025) << c.name << ", beat " << beat;
            }
        }
        // Only while the device has not started are onsets queued far ahead.
        EXPECT_LE(early, c.startWall > 1.0 ? 8 : 1) << c.name;
    }
}

// A stall longer than a beat: the beats it covers still play, at once, one
// tick after the other, and the grid is back in time right after.
TEST(BeatClockTest, AStallDelaysBeatsButDropsNoneAndTheGridRecovers)
{
    const OutputClock clock{1.0, 0.5, 256};
    const auto ticks = PlayOnsets(clock, 250, 60, 0.0, 0.0, 20, 320.0);
    ASSERT_EQ(ticks.size(), 60u);
    int late = 0;
    for (size_t beat = 0; beat < ticks.size(); ++beat) {
        EXPECT_EQ(ticks[beat].frame - ticks[0].frame, long(beat) * 11025);
        if (ticks[beat].outputAtTick >= ticks[beat].onsetTime) {
            ++late;
            EXPECT_GE(beat, 20u);
            EXPECT_LE(beat, 22u);
        }
    }
    EXPECT_GE(late, 1);
}

} // namespace

namespace {

// A tempo change while playing: the onset to come keeps its frame, and from
// it on every onset is the exactly rounded time at the new beat, counted from
// that onset, never a sum of rounded periods.
TEST(BeatClockTest, ATempoChangeMovesEveryLaterOnsetOntoTheExactNewGrid)
{
    BeatClock clock;
    // 3 in 4 against 4 in 4 at 250 ms: onsets 0, 11025 (4), 14700 (3), ...
    ASSERT_TRUE(clock.Start(0.0, 0.0, 250, 44100, {WheelSchedule(3, 4), WheelSchedule(4, 4)}));
    const int64_t start = clock.GetStartFrame();
    std::vector<int> sounding;
    clock.TakeOnset(sounding);
    clock.TakeOnset(sounding);
    // The next onset is the triplet's step 1, beat 4/3 at frame 14700.
    EXPECT_FALSE(clock.ChangePeriod(0));
    ASSERT_TRUE(clock.ChangePeriod(333));
    // From beat 4/3 on at 333 ms a beat (14685.3 frames): beat 2 (4-wheel),
    // beat 8/3, beat 3, beat 4 (both), beat 5, beat 16/3 ...
    const double beat = 0.333 * 44100;
    const struct {
        double beatsAfterChange;
        std::vector<int> wheels;
    } expected[] = {
        {0.0, {0}},         {2.0 / 3, {1}}, {4.0 / 3, {0}}, {5.0 / 3, {1}},
        {8.0 / 3, {0, 1}},  {11.0 / 3, {1}}, {4.0, {0}},   {500.0 - 4.0 / 3, {}},
    };
    for (const auto& onset : expected) {
        if (onset.wheels.empty()) {
            break;
        }
        const int64_t frame = clock.TakeOnset(sounding);
        EXPECT_EQ(frame - start, 14700 + std::llround(onset.beatsAfterChange * beat)) << onset.beatsAfterChange;
        EXPECT_EQ(sounding, onset.wheels) << onset.beatsAfterChange;
    }
    // Far on the grid stays exact: step 3000 of the 4-wheel is beat 3000,
    // 3000 - 4/3 beats after the change.
    for (int i = 0; i < 20000 && clock.GetNextStep(1) < 3000; ++i) {
        clock.TakeOnset(sounding);
    }
    ASSERT_EQ(clock.GetNextStep(1), 3000);
    const int64_t exact = 14700 + (int64_t(3000 * 3 - 4) * 333 * 44100 * 2 + 3 * 1000) / (2 * 3 * 1000);
    EXPECT_EQ(clock.GetNextFrame() - start, exact);
    EXPECT_NEAR(clock.BeatsAt(clock.TimeOfFrame(clock.GetNextFrame())), 3000.0, 1e-3);
}

// Swung and straight wheels merge into one list of onsets in time order, each
// swung slot late by round(0.5 × 11025) = 5513 frames from the start.
TEST(BeatClockTest, SwungOnsetsMergeWithTheOtherWheelsInTimeOrder)
{
    BeatClock clock;
    ASSERT_TRUE(clock.Start(0.0, 0.0, 250, 44100, {WheelSchedule(4, 4, 50), WheelSchedule(4, 4)}));
    const int64_t start = clock.GetStartFrame();
    const struct {
        int64_t frame;
        std::vector<int> wheels;
    } expected[] = {
        {0, {0, 1}},     {11025, {1}}, {16538, {0}}, {22050, {0, 1}}, {33075, {1}},
        {38588, {0}},    {44100, {0, 1}}, {55125, {1}}, {60638, {0}},
    };
    std::vector<int> sounding;
    for (const auto& onset : expected) {
        EXPECT_EQ(clock.TakeOnset(sounding) - start, onset.frame);
        EXPECT_EQ(sounding, onset.wheels) << "at " << onset.frame;
    }
}

// A tempo change on a swung onset: the later onsets follow the new beat from
// that onset's exact beat (3/2), swung steps included, rounded once.
TEST(BeatClockTest, ATempoChangeOnASwungOnsetKeepsTheSwingExact)
{
    BeatClock clock;
    ASSERT_TRUE(clock.Start(0.0, 0.0, 250, 44100, {WheelSchedule(4, 4, 50)}));
    const int64_t start = clock.GetStartFrame();
    std::vector<int> sounding;
    clock.TakeOnset(sounding);
    ASSERT_EQ(clock.GetNextFrame() - start, 16538);
    ASSERT_TRUE(clock.ChangePeriod(333));
    // 14685.3 frames a beat after the change.
    const int64_t after[] = {0, 7343, 29371, 36713, 58741};
    for (int64_t frames : after) {
        EXPECT_EQ(clock.TakeOnset(sounding) - start, 16538 + frames);
    }
    while (clock.GetNextStep(0) < 4001) {
        clock.TakeOnset(sounding);
    }
    // Step 4001 is swung, beat 4001.5: 4000 beats after the change.
    EXPECT_EQ(clock.GetNextFrame() - start, 16538 + 58741200);
}

// A swing set while playing starts with the wheel's next turn: the steps left
// in the turn keep their frames, issued or not.
TEST(BeatClockTest, ASwingChangeTakesEffectAtTheNextTurn)
{
    BeatClock clock;
    EXPECT_FALSE(clock.SetSwing(0, 50));
    ASSERT_TRUE(clock.Start(0.0, 0.0, 250, 44100, {WheelSchedule(4, 4)}));
    const int64_t start = clock.GetStartFrame();
    std::vector<int> sounding;
    clock.TakeOnset(sounding);
    ASSERT_TRUE(clock.SetSwing(0, 50));
    EXPECT_FALSE(clock.SetSwing(1, 50));
    const int64_t firstTurns[] = {11025, 22050, 33075, 44100, 55125 + 5513};
    for (int64_t frame : firstTurns) {
        EXPECT_EQ(clock.TakeOnset(sounding) - start, frame);
    }
    EXPECT_EQ(clock.GetWheel(0).GetSwing(), 50);
    // Mid-turn again: step 7 keeps this turn's swing, step 9 is straight.
    ASSERT_TRUE(clock.SetSwing(0, 0));
    const int64_t nextTurns[] = {66150, 77175 + 5513, 88200, 99225};
    for (int64_t frame : nextTurns) {
        EXPECT_EQ(clock.TakeOnset(sounding) - start, frame);
    }
}

} // namespace

// The practice streams on the clock: the count-in's beats come before the
// wheels' first onset, the click steps on every beat of a cycle of any
// length (turns of 16, 15 and 13 beats line up only after 3120), and a
// manual tempo change is refused while the trainer sets the tempo.
TEST(BeatClockTest, PracticeStreamsStepOnEveryBeatFromTheCountIn)
{
    const std::vector<WheelSchedule> wheels = {WheelSchedule(1, 16), WheelSchedule(1, 15), WheelSchedule(1, 13)};
    PracticeSettings settings;
    settings.m_countInBars = 2;
    settings.m_countInBeats = 3;
    settings.m_click = ClickLevel::kLow;
    BeatClock clock;
    ASSERT_TRUE(clock.Start(0.0, 0.0, PracticePlan(settings, wheels, Tempo::FromMilliseconds(500), 44100, true),
                            wheels));
    EXPECT_EQ(clock.GetWheelCount(), 3);
    EXPECT_EQ(clock.GetClickStream(), 3);
    EXPECT_EQ(clock.GetCountInStream(), 4);
    const int64_t start = clock.GetStartFrame();
    std::vector<int> streams;
    // Six count-in beats, then the wheels together with the click's accent.
    for (int beat = -6; beat < 20; ++beat) {
        const int64_t frame = clock.TakeOnset(streams);
        EXPECT_EQ(frame, start + (beat + 6) * 22050) << beat;
        std::vector<int> expected;
        if (beat == 0) {
            expected = {0, 1, 2};
        } else if (beat == 16) {
            expected = {0};
        } else if (beat == 15) {
            expected = {1};
        } else if (beat == 13) {
            expected = {2};
        }
        expected.push_back(beat < 0 ? 4 : 3);
        EXPECT_EQ(streams, expected) << beat;
        EXPECT_EQ(clock.GetLastCycle(), beat < 0 ? -1 : 0) << beat;
    }
    EXPECT_TRUE(clock.ChangeTempo(Tempo::FromMilliseconds(400)));

    settings.m_trainer = true;
    BeatClock trained;
    ASSERT_TRUE(trained.Start(0.0, 0.0, PracticePlan(settings, wheels, Tempo::FromMilliseconds(500), 44100, true),
                              wheels));
    EXPECT_FALSE(trained.ChangeTempo(Tempo::FromMilliseconds(400)));
}
