#include "BeatClock.h"

#include <gtest/gtest.h>

#include <cmath>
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
    double beatTime;
    double outputAtTick;
};

// Plays `beats` beats the way the frame does: a beat at Start, then one per
// timer tick; each tick comes `lateMs` (plus up to `jitterMs`) after the wait
// the clock asked for, and `stallAtBeat` makes one tick come `stallMs` late.
std::vector<Tick> PlayBeats(const OutputClock& clock, double period, int beats, double lateMs, double jitterMs,
                      int stallAtBeat = -1, double stallMs = 0.0)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(0.0, jitterMs);
    std::vector<Tick> ticks;
    BeatClock beatClock;
    double wall = 0.5;
    EXPECT_TRUE(beatClock.Start(clock.At(wall), wall, period));
    for (int beat = 0; beat < beats; ++beat) {
        const double output = clock.At(wall);
        ticks.push_back({beatClock.TakeBeat(), output});
        const int wait = beatClock.GetWaitMilliseconds(clock.At(wall), wall);
        EXPECT_GE(wait, 0);
        wall += (wait + lateMs + jitter(random)) * 0.001;
        if (beat + 1 == stallAtBeat) {
            wall += stallMs * 0.001;
        }
    }
    return ticks;
}

TEST(BeatClockTest, BeatsLieOnAnExactGridOfTheOutputClock)
{
    BeatClock clock;
    ASSERT_TRUE(clock.Start(1.25, 10.0, 0.25));
    EXPECT_DOUBLE_EQ(clock.GetBeatTime(0), 1.25 + BeatClock::kLookaheadSeconds);
    const double first = clock.TakeBeat();
    EXPECT_EQ(clock.GetNextBeat(), 1);
    for (long beat = 1; beat < 2000; ++beat) {
        ASSERT_EQ(ToFrames(clock.TakeBeat() - first), beat * 11025) << "beat " << beat;
    }
}

TEST(BeatClockTest, RefusesAPeriodThatIsNotPositiveAndWaitsForNothingWhenStopped)
{
    BeatClock clock;
    EXPECT_FALSE(clock.Start(0.0, 0.0, 0.0));
    EXPECT_FALSE(clock.Start(0.0, 0.0, -0.25));
    EXPECT_FALSE(clock.IsRunning());
    EXPECT_EQ(clock.GetWaitMilliseconds(0.0, 0.0), -1);
    ASSERT_TRUE(clock.Start(0.0, 0.0, 0.25));
    EXPECT_GE(clock.GetWaitMilliseconds(0.0, 0.0), 0);
    clock.Stop();
    EXPECT_EQ(clock.GetWaitMilliseconds(0.0, 0.0), -1);
}

TEST(BeatClockTest, WaitAimsAtTheLookaheadBeforeTheNextBeat)
{
    BeatClock clock;
    ASSERT_TRUE(clock.Start(2.0, 0.0, 0.25));
    clock.TakeBeat(); // beat 0 at 2.030; beat 1 at 2.280, to be issued at 2.250
    // Rate not measured yet: the wait errs on the early side.
    EXPECT_EQ(clock.GetWaitMilliseconds(2.0, 0.0), 200); // 250 ms of output at 1.25
    // Measured as real time from here (anchor at the first move).
    clock.GetWaitMilliseconds(2.001, 0.001);
    EXPECT_EQ(clock.GetWaitMilliseconds(2.2016, 0.2016), 48); // 48.4 rounded down, never late
    EXPECT_EQ(clock.GetWaitMilliseconds(2.25, 0.25), 0);
    EXPECT_EQ(clock.GetWaitMilliseconds(2.4, 0.4), 0); // already late: at once
}

TEST(BeatClockTest, MeasuresTheRateOfTheOutputClockOnceItMoves)
{
    BeatClock clock;
    ASSERT_TRUE(clock.Start(0.0, 100.0, 0.25));
    clock.TakeBeat();
    // The device has not started yet: the rate is assumed, not measured.
    clock.GetWaitMilliseconds(0.0, 101.0);
    EXPECT_DOUBLE_EQ(clock.GetRate(), BeatClock::kUnmeasuredRate);
    // Started at wall 101; runs 13 % fast from there.
    clock.GetWaitMilliseconds(0.001, 101.0);
    clock.GetWaitMilliseconds(0.001 + 1.13, 102.0);
    EXPECT_NEAR(clock.GetRate(), 1.13, 1e-9);
    // A faster output clock needs a shorter wall wait for the same distance.
    ASSERT_TRUE(clock.Start(0.0, 0.0, 10.0));
    clock.TakeBeat(); // beat 1 at 10.03, issued at output 10.0
    clock.GetWaitMilliseconds(0.001, 0.0);
    EXPECT_EQ(clock.GetWaitMilliseconds(1.131, 1.0), 7848); // 8.869 s of output at 1.13
    // Far-fetched readings are bounded.
    ASSERT_TRUE(clock.Start(0.0, 0.0, 0.25));
    clock.GetWaitMilliseconds(0.001, 0.0);
    clock.GetWaitMilliseconds(50.0, 1.0);
    EXPECT_DOUBLE_EQ(clock.GetRate(), BeatClock::kMaxRate);
}

// Every beat's commands must reach the mixer before the output clock passes
// the beat's time, whatever the rate of the output clock, its block size,
// a late start of the device, and late timer ticks.
TEST(BeatClockTest, EveryBeatIsIssuedBeforeItsOutputTime)
{
    struct Case
    {
        const char* name;
        double rate;
        double startWall;
        int blockFrames;
        double lateMs;
        double jitterMs;
    };
    const Case cases[] = {
        {"real time", 1.0, 0.5, 256, 0.0, 0.0},
        {"disk driver 13 % fast", 1.13, 0.5, 256, 1.0, 3.0},
        {"disk driver 4 % fast", 1.04, 0.5, 512, 1.0, 3.0},
        {"slow device", 0.96, 0.5, 1024, 1.0, 3.0},
        {"device opens a second late", 1.0, 1.6, 256, 1.0, 3.0},
        {"late ticks", 1.13, 0.5, 256, 8.0, 8.0},
    };
    for (const Case& c : cases) {
        const OutputClock clock{c.rate, c.startWall, c.blockFrames};
        const auto ticks = PlayBeats(clock, 0.25, 240, c.lateMs, c.jitterMs);
        int early = 0;
        for (size_t beat = 0; beat < ticks.size(); ++beat) {
            EXPECT_LT(ticks[beat].outputAtTick, ticks[beat].beatTime) << c.name << ", beat " << beat;
            EXPECT_EQ(ToFrames(ticks[beat].beatTime - ticks[0].beatTime), long(beat) * 11025)
                << c.name << ", beat " << beat;
            // Not needlessly early either: ticks come about one beat ahead at most.
            if (ticks[beat].beatTime - ticks[beat].outputAtTick > 0.25 + BeatClock::kLookaheadSeconds) {
                ++early;
            }
        }
        // Only while the device has not started are beats queued far ahead.
        EXPECT_LE(early, c.startWall > 1.0 ? 8 : 1) << c.name;
    }
}

// A stall longer than a beat: the beats it covers still play, at once, one
// tick after the other, and the grid is back in time right after.
TEST(BeatClockTest, AStallDelaysBeatsButDropsNoneAndTheGridRecovers)
{
    const OutputClock clock{1.0, 0.5, 256};
    const auto ticks = PlayBeats(clock, 0.25, 60, 0.0, 0.0, 20, 320.0);
    ASSERT_EQ(ticks.size(), 60u);
    int late = 0;
    for (size_t beat = 0; beat < ticks.size(); ++beat) {
        EXPECT_EQ(ToFrames(ticks[beat].beatTime - ticks[0].beatTime), long(beat) * 11025);
        if (ticks[beat].outputAtTick >= ticks[beat].beatTime) {
            ++late;
            EXPECT_GE(beat, 20u);
            EXPECT_LE(beat, 22u);
        }
    }
    EXPECT_GE(late, 1);
}

} // namespace
