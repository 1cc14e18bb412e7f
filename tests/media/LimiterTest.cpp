// SPDX-License-Identifier: MIT
#include "Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// The three tests build their limiters from the same three values, and the smoothness check also
// divides by this one, so changing it moves the allowed gain step too.
constexpr int kLookAhead = 64;
constexpr int kRelease = 2646;
constexpr float kCeiling = 29000.0f;

// Interleaved stereo, both sides alike.
std::vector<float> Stereo(const std::vector<float>& mono)
{
    std::vector<float> out;
    for (float v : mono) {
        out.push_back(v);
        out.push_back(v);
    }
    return out;
}

// Frames before from stay zero, but the phase still counts from frame 0. The burst case therefore
// starts at sin(0.5), about 0.48 of 3 x the ceiling, and is over the ceiling on its first sample.
std::vector<float> Tone(int frames, double amplitude, double cyclesPerFrame, double phase, int from = 0)
{
    std::vector<float> mono(static_cast<std::size_t>(frames), 0.0f);
    for (int f = from; f < frames; ++f) {
        mono[static_cast<std::size_t>(f)] = static_cast<float>(amplitude * std::sin(2 * M_PI * cyclesPerFrame * f + phase));
    }
    return mono;
}

// Runs signal through a fresh limiter in uneven blocks, and trails it with
// enough silence to bring out what the look-ahead holds back.
std::vector<float> Limit(std::vector<float> signal, Limiter& limiter)
{
    // The result is longer than the input by the latency, so every in[i] has its counterpart at
    // out[i + delay].
    signal.resize(signal.size() + static_cast<std::size_t>(limiter.Latency()) * Limiter::kChannels, 0.0f);
    const int frames = static_cast<int>(signal.size()) / Limiter::kChannels;
    // Block sizes run 1, 4, 13, 40, 121, 364, 75 and so on. The modulo and the + 1 keep them
    // within 1 to 509, so a block is never empty and the loop always advances.
    for (int done = 0, block = 1; done < frames; block = block * 3 % 509 + 1) {
        const int count = std::min(block, frames - done);
        limiter.Process(signal.data() + static_cast<std::ptrdiff_t>(done) * Limiter::kChannels, count);
        done += count;
    }
    return signal;
}

float Peak(const std::vector<float>& signal)
{
    float peak = 0.0f;
    for (float v : signal) {
        peak = std::max(peak, std::fabs(v));
    }
    return peak;
}
} // namespace

TEST(LimiterTest, BelowTheCeilingTheSignalOnlyComesOutLater)
{
    Limiter limiter(kLookAhead, kRelease, kCeiling);
    const std::vector<float> in = Stereo(Tone(3000, kCeiling * 0.95, 0.013, 0.3));
    const std::vector<float> out = Limit(in, limiter);
    const std::size_t delay = static_cast<std::size_t>(limiter.Latency()) * Limiter::kChannels;
    for (std::size_t i = 0; i < delay; ++i) {
        ASSERT_EQ(out[i], 0.0f);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        // The comparison is exact: a gain even slightly off one would show here.
        ASSERT_EQ(out[i + delay], in[i]) << "sample " << i;
    }
    EXPECT_EQ(limiter.LowestGain(), 1.0f);
}

TEST(LimiterTest, PeaksAreHeldUnderTheCeilingWithSmoothGain)
{
    struct Case
    {
        std::string name;
        std::vector<float> mono;
        // The ceiling divided by the case's true peak, which is the gain needed to just fit. The
        // checks accept from 10 % below it to 1 % above.
        float lowestGainAtMost;
    };
    // The steady 1000 around the spike lies above the 500 threshold used below, so the gain can be
    // read on every frame of this case.
    std::vector<float> spike(4000, 1000.0f);
    spike[2000] = 2 * kCeiling;
    // A quarter-rate tone sampled between its crests: every sample is at
    // 0.71 of the true peak, so only the peak between samples is too loud.
    const double between = 1.2 * kCeiling;
    const std::vector<Case> cases = {
        {"a burst after quiet", Tone(4000, 3.0 * kCeiling, 0.01, 0.5, 1000), 1.0f / 3.0f},
        {"one loud sample", spike, 0.5f},
        {"a peak between samples", Tone(4000, between, 0.25, M_PI / 4), static_cast<float>(kCeiling / between)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Limiter limiter(kLookAhead, kRelease, kCeiling);
        const std::vector<float> in = Stereo(c.mono);
        const std::vector<float> out = Limit(in, limiter);
        EXPECT_LE(Peak(out), kCeiling);
        EXPECT_LE(limiter.LowestGain(), c.lowestGainAtMost * 1.01f);
        EXPECT_GE(limiter.LowestGain(), c.lowestGainAtMost * 0.9f);

        // The gain a frame got, where the input tells: it moves by no more
        // than its whole fall spread over the look-ahead from one frame to
        // the next.
        const std::size_t delay = static_cast<std::size_t>(limiter.Latency()) * Limiter::kChannels;
        // With a lowest gain of 0.5 the fall is 0.5, and a step may be at most 0.5 / 64 x 1.05 +
        // 0.0001, about 0.0083.
        const float fall = 1.0f - limiter.LowestGain();
        // A negative value means there is no gain from the frame just before. Quiet frames restore
        // it, so a step is never measured across a gap.
        float previous = -1.0f;
        for (std::size_t i = 0; i < in.size(); i += Limiter::kChannels) {
            if (std::fabs(in[i]) < 500.0f) {
                previous = -1.0f;
                continue;
            }
            const float gain = out[i + delay] / in[i];
            if (previous >= 0.0f) {
                ASSERT_LE(std::fabs(gain - previous), fall / kLookAhead * 1.05f + 1e-4f) << "frame " << i / 2;
            }
            previous = gain;
        }
    }
}

TEST(LimiterTest, GainReturnsToExactlyOneAfterTheRelease)
{
    Limiter limiter(kLookAhead, kRelease, kCeiling);
    std::vector<float> mono = Tone(2000, 2.0 * kCeiling, 0.01, 0.5);
    // This gives 52920 quiet frames, of which only the last 1000 are compared, leaving 51920 for
    // the gain to recover.
    const std::vector<float> quiet = Tone(20 * kRelease, 0.5 * kCeiling, 0.007, 0.0);
    mono.insert(mono.end(), quiet.begin(), quiet.end());
    const std::vector<float> in = Stereo(mono);
    const std::vector<float> out = Limit(in, limiter);
    EXPECT_LT(limiter.LowestGain(), 0.55f);
    const std::size_t delay = static_cast<std::size_t>(limiter.Latency()) * Limiter::kChannels;
    const std::size_t tail = in.size() - 1000 * Limiter::kChannels;
    for (std::size_t i = tail; i < in.size(); ++i) {
        ASSERT_EQ(out[i + delay], in[i]) << "sample " << i;
    }

    // The lowest gain was below 0.55 until here, so reading one afterwards shows that the reset
    // cleared it.
    limiter.Reset();
    EXPECT_EQ(limiter.LowestGain(), 1.0f);
    std::vector<float> silence(200, 0.0f);
    limiter.Process(silence.data(), 100);
    EXPECT_EQ(Peak(silence), 0.0f);
}
