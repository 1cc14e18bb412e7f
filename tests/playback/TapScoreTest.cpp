// SPDX-License-Identifier: MIT
#include "LatencyCalibration.h"
#include "TapScore.h"
#include "WheelSchedule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// At this rate one millisecond is 48 frames, so offsets of whole milliseconds fall on exact frames
// and the thirds used below (32000 and 64000 frames) do too.
constexpr int kRate = 48000;

// Frames of `ms` milliseconds.
int64_t Ms(double ms)
{
    // Rounds to the nearest frame, also below zero: -12 ms gives -576.
    return static_cast<int64_t>(std::llround(ms * kRate / 1000.0));
}

// The onsets of a wheel of n slots in t beats at 500 ms a beat, `turns` turns,
// with swing: the schedule playback uses.
std::vector<int64_t> Onsets(int slots, int turns, int beats, int swing = 0)
{
    const WheelSchedule schedule(slots, beats, swing);
    std::vector<int64_t> frames;
    // The step runs on across turns instead of starting again at each: 4 slots in 4 beats for 2
    // turns give steps 0 to 7, at 0 to 3500 ms.
    for (int64_t step = 0; step < int64_t(slots) * turns; ++step) {
        frames.push_back(schedule.OnsetFrame(0, step, 500, kRate));
    }
    return frames;
}

TEST(TapScore, TapsAgainstOnsets)
{
    struct Case
    {
        const char* what;
        std::vector<int64_t> onsets;
        std::vector<int64_t> taps;
        // Taken off each tap before it is matched: with 30, a tap at 535 ms counts as 505, 5 ms
        // late on the onset at 500.
        double latencyMs;
        // After the taps: hits, misses, extras up to the end, and every hit's
        // offset in ms.
        int hits;
        int misses;
        int extras;
        std::vector<double> offsets;
    };
    // Four beats of 500 ms: onsets at 0, 500, 1000, 1500 ms.
    const std::vector<int64_t> beats = Onsets(4, 1, 4);
    // Three in four beats: 0, 666.67, 1333.33 ms.
    const std::vector<int64_t> three = Onsets(3, 1, 4);
    // Four slots in four beats swung by 50 %: 0, 750, 1000, 1750 ms.
    const std::vector<int64_t> swung = Onsets(4, 1, 4, 50);
    // In each row hits and misses add up to the onsets, and hits and extras to the taps. An onset
    // takes a tap up to half the gap away: at 260 ms the tap is nearer 500 than 0, so it is 240
    // early there and the onset at 0 is missed. Outside the first and last onsets the limit shows
    // too, as 300 ms is more than half of 500.
    const Case cases[] = {
        {"on time", beats, {Ms(0), Ms(500), Ms(1000), Ms(1500)}, 0, 4, 0, 0, {0, 0, 0, 0}},
        {"early and late", beats, {Ms(-12), Ms(510), Ms(975)}, 0, 3, 1, 0, {-12, 10, -25}},
        {"a second tap on one onset is extra", beats, {Ms(495), Ms(505)}, 0, 1, 3, 1, {-5}},
        {"past half the gap it is the next onset's", beats, {Ms(260)}, 0, 1, 3, 0, {-240}},
        {"an onset with no tap is missed", beats, {Ms(0), Ms(1500)}, 0, 2, 2, 0, {0, 0}},
        {"far past the last onset is extra", beats, {Ms(1500), Ms(1800)}, 0, 1, 3, 1, {0}},
        {"far before the first onset is extra", beats, {Ms(-300), Ms(0)}, 0, 1, 3, 1, {0}},
        {"the player's latency is taken off", beats, {Ms(30), Ms(535)}, 30, 2, 2, 0, {0, 5}},
        {"three against four", three, {Ms(670), Ms(1320)}, 0, 2, 1, 0, {3.333, -13.333}},
        {"swung slots", swung, {Ms(740), Ms(1010), Ms(1700)}, 0, 3, 1, 0, {-10, 10, -50}},
        {"no onsets: every tap is extra", {}, {Ms(0)}, 0, 0, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TapScore score(c.onsets, kRate, c.latencyMs);
        std::vector<double> offsets;
        for (const int64_t tap : c.taps) {
            const TapScore::Tap result = score.Add(tap);
            // Extras have no onset to be measured from, so only hits are set against the expected
            // offsets.
            if (result.hit) {
                offsets.push_back(result.offsetMs);
            }
        }
        // 100 s is far past the last onset of every row, so each onset left without a tap counts
        // as missed.
        const TapScore::Summary summary = score.Summarise(Ms(100000));
        EXPECT_EQ(summary.hits, c.hits);
        EXPECT_EQ(summary.misses, c.misses);
        EXPECT_EQ(summary.extras, c.extras);
        // Stops here on a mismatch, since the loop below indexes both lists by the same i.
        ASSERT_EQ(offsets.size(), c.offsets.size());
        for (size_t i = 0; i < offsets.size(); ++i) {
            // The tolerance is under half a frame (a frame is about 0.021 ms), so it forgives the
            // table's three decimals but not a tap matched one frame off.
            EXPECT_NEAR(offsets[i], c.offsets[i], 0.01) << i;
        }
    }
}

TEST(TapScore, SummaryOfARun)
{
    TapScore score(Onsets(4, 2, 4), kRate);
    // Eight onsets 500 ms apart; taps -20, -5, 0, +5, +12, +30 ms on the
    // first six, none on the last two, which lie past the end of the run but
    // one.
    const double offsets[] = {-20, -5, 0, 5, 12, 30};
    for (int i = 0; i < 6; ++i) {
        score.Add(Ms(500.0 * i + offsets[i]));
    }
    EXPECT_EQ(TapScore::OffsetText(score.GetLast().offsetMs), "30 ms late");
    // The end is the seventh onset's own frame: that one already counts as missed.
    const TapScore::Summary summary = score.Summarise(Ms(3000));
    EXPECT_EQ(summary.hits, 6);
    EXPECT_EQ(summary.misses, 1) << "the onset at 3.5 s had not come";
    EXPECT_NEAR(summary.meanMs, 22.0 / 6.0, 1e-9);
    double squares = 0;
    for (const double offset : offsets) {
        squares += (offset - 22.0 / 6.0) * (offset - 22.0 / 6.0);
    }
    // Divided by all six hits, not by five: the deviation of the run itself, not an estimate from
    // a sample.
    EXPECT_NEAR(summary.deviationMs, std::sqrt(squares / 6.0), 1e-9);
    // A share of the hits, not a count: -5, 0 and 5 are within 10 ms; -20 and 12 join them within
    // 25, and 30 stays out.
    EXPECT_NEAR(summary.within10, 3.0 / 6.0, 1e-9);
    EXPECT_NEAR(summary.within25, 5.0 / 6.0, 1e-9);
    // 5 ms bins from -50: -20 in bin 6, -5 in 9, 0 and 5 in 10 and 11, 12 in
    // 12, 30 in 16.
    std::vector<int> histogram(20, 0);
    for (const int bin : {6, 9, 10, 11, 12, 16}) {
        ++histogram[size_t(bin)];
    }
    EXPECT_EQ(summary.histogram, histogram);
    const std::string text = TapScore::SummaryText(summary);
    EXPECT_NE(text.find("Hits: 6\nMissed: 1\nExtra taps: 0\nMean offset: +3.7 ms"), std::string::npos) << text;
    // The tap at +12 ms, in bin 12: (12 + 50) / 5 is 12.4, rounded down.
    EXPECT_NE(text.find("+10 to +15: 1\n"), std::string::npos) << text;

    EXPECT_EQ(TapScore::OffsetText(-3.4), "3 ms early");
    // Offsets are worded in whole milliseconds, so one that rounds to zero is neither early nor
    // late.
    EXPECT_EQ(TapScore::OffsetText(0.4), "on time");
}

TEST(LatencyCalibration, TheMedianOffsetOfEnoughSteadyTaps)
{
    std::vector<int64_t> clicks;
    // A row below may not hold more offsets than there are clicks, as each offset is added to the
    // click of its index.
    for (int i = 0; i < LatencyCalibration::kClicks; ++i) {
        clicks.push_back(Ms(500.0 * i));
    }
    struct Case
    {
        const char* what;
        std::vector<double> offsets; // one per click tapped, in ms
        bool measured;
        double latencyMs;
        const char* reason;
    };
    // The stray tap tells a median from a mean: the fifth of the nine sorted offsets is 30, while
    // their mean would be about 48.9. Three taps that agree exactly are still refused, and the
    // uneven row has eight taps, as many as the early row that is accepted, so its spread alone
    // turns it down.
    const Case cases[] = {
        {"steady taps 40 ms late", {38, 42, 40, 41, 39, 40, 40, 43, 37, 40}, true, 40, ""},
        {"one stray tap does not move it", {30, 30, 31, 29, 30, 200, 30, 30, 30}, true, 30, ""},
        {"early taps give a negative latency", {-10, -12, -8, -10, -10, -9, -11, -10}, true, -10, ""},
        {"too few taps", {40, 40, 40}, false, 0, "Only 3 taps"},
        {"too uneven", {-150, 150, -140, 140, -160, 160, -150, 150}, false, 0, "too uneven"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LatencyCalibration calibration(clicks, kRate);
        for (size_t i = 0; i < c.offsets.size(); ++i) {
            calibration.Add(clicks[i] + Ms(c.offsets[i]));
        }
        // No row expects -1, so a result that was never filled in cannot pass for a measured one.
        double latency = -1;
        std::string reason;
        EXPECT_EQ(calibration.Result(latency, reason), c.measured);
        if (c.measured) {
            EXPECT_NEAR(latency, c.latencyMs, 0.01);
        } else {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }
    }
}

} // namespace
