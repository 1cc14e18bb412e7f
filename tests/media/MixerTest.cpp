// SPDX-License-Identifier: MIT
#include "Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kBuffer = 256;
constexpr int kBuffers = 8;
constexpr int kRampFrames = 1000;
constexpr int16_t kRampStart = 100;
constexpr int16_t kLoud = 20000;
constexpr int kFade = Mixer::kFadeFrames;

using Samples = std::shared_ptr<const SampleData>;

// Left rises by one per frame from kRampStart, right is its negative: a
// frame's value tells which frame of the sample is playing, and on which side.
Samples Ramp()
{
    std::vector<int16_t> frames;
    for (int i = 0; i < kRampFrames; ++i) {
        frames.push_back(static_cast<int16_t>(kRampStart + i));
        frames.push_back(static_cast<int16_t>(-(kRampStart + i)));
    }
    return std::make_shared<SampleData>(std::move(frames));
}

Samples Constant(int16_t left, int16_t right, int frames = kRampFrames)
{
    std::vector<int16_t> data;
    for (int i = 0; i < frames; ++i) {
        data.push_back(left);
        data.push_back(right);
    }
    return std::make_shared<SampleData>(std::move(data));
}

// A drum-like hit reaching full scale: a decaying mix of three tones; phase
// shifts the tones, so that voices of it do not simply stack.
Samples Hit(double phase, int frames = 1800)
{
    std::vector<double> values;
    double peak = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = i / 44100.0;
        const double v = std::exp(-t * 30) * (std::sin(2 * M_PI * 97 * t + phase) + 0.6 * std::sin(2 * M_PI * 410 * t + 2 * phase) +
                                              0.3 * std::sin(2 * M_PI * 2300 * t + 3 * phase));
        values.push_back(v);
        peak = std::max(peak, std::fabs(v));
    }
    std::vector<int16_t> data;
    for (double v : values) {
        const auto s = static_cast<int16_t>(std::lrint(v / peak * 32767));
        data.push_back(s);
        data.push_back(s);
    }
    return std::make_shared<SampleData>(std::move(data));
}

struct TimedCommand
{
    int64_t queuedAfter; // frames already rendered when the command arrives
    MixCommand command;
};

MixCommand Play(int64_t frame, int voice, uint32_t generation, Samples sample, int volume = Mixer::kMaxVolume)
{
    MixCommand c;
    c.kind = MixCommand::Kind::Play;
    c.frame = frame;
    c.voice = voice;
    c.generation = generation;
    c.volume = volume;
    c.sample = std::move(sample);
    return c;
}

MixCommand Change(MixCommand::Kind kind, int64_t frame, int voice, uint32_t generation, int volume = 0)
{
    MixCommand c;
    c.kind = kind;
    c.frame = frame;
    c.voice = voice;
    c.generation = generation;
    c.volume = volume;
    return c;
}

struct Expect
{
    int frame;
    int16_t left;
    int16_t right;
};

// A lone voice's output: the sample at volume / 255, times the master gain,
// computed as the mixer computes it.
int16_t Out(int value, int volume = Mixer::kMaxVolume)
{
    const float gain = static_cast<float>(volume) / Mixer::kMaxVolume;
    return static_cast<int16_t>(std::lrint(static_cast<float>(value) * gain * Mixer::kMasterGain));
}

// Two voices of value, one at full volume and one at volume.
int16_t Sum(int value, int volume)
{
    float sum = static_cast<float>(value);
    sum += static_cast<float>(value) * (static_cast<float>(volume) / Mixer::kMaxVolume);
    return static_cast<int16_t>(std::lrint(sum * Mixer::kMasterGain));
}

int16_t RampAt(int position, int volume = Mixer::kMaxVolume)
{
    return Out(kRampStart + position, volume);
}

Expect RampFrame(int frame, int position, int volume = Mixer::kMaxVolume)
{
    return {frame, RampAt(position, volume), static_cast<int16_t>(-RampAt(position, volume))};
}

struct MixCase
{
    std::string name;
    std::vector<TimedCommand> commands;
    std::vector<Expect> expected;
};

// Renders kBuffers buffers, handing each command over once its
// frames-rendered mark is reached, as the audio callback does.
std::vector<int16_t> RenderAll(const std::vector<TimedCommand>& commands, Mixer& mixer)
{
    std::vector<int16_t> out;
    std::vector<int16_t> buffer(kBuffer * Mixer::kChannels);
    for (int b = 0; b < kBuffers; ++b) {
        std::vector<MixCommand> batch;
        for (const TimedCommand& timed : commands) {
            if (timed.queuedAfter == mixer.RenderedFrames()) {
                batch.push_back(timed.command);
            }
        }
        mixer.Queue(batch);
        EXPECT_TRUE(batch.empty());
        mixer.Render(buffer.data(), kBuffer);
        out.insert(out.end(), buffer.begin(), buffer.end());
    }
    return out;
}

std::vector<int16_t> RenderAll(const std::vector<TimedCommand>& commands)
{
    Mixer mixer;
    return RenderAll(commands, mixer);
}

int16_t LeftAt(const std::vector<int16_t>& out, int frame)
{
    return out[2 * static_cast<std::size_t>(frame)];
}

int16_t RightAt(const std::vector<int16_t>& out, int frame)
{
    return out[2 * static_cast<std::size_t>(frame) + 1];
}
} // namespace

TEST(MixerTest, CommandsTakeEffectAtTheirFrame)
{
    const auto ramp = Ramp();
    using K = MixCommand::Kind;
    // Commands handed over after the first buffer find the next
    // kLatencyFrames mixed already (the limiter's look-ahead).
    const int firstUnmixed = 512 + Mixer::kLatencyFrames;
    const std::vector<MixCase> cases = {
        {"play inside a buffer", {{0, Play(300, 0, 1, ramp)}}, {{299, 0, 0}, RampFrame(300, 0), RampFrame(511, 211)}},
        {"play on a buffer's first frame", {{0, Play(512, 3, 1, ramp)}}, {{511, 0, 0}, RampFrame(512, 0)}},
        {"play on the stream's first frame", {{0, Play(0, 3, 1, ramp)}}, {RampFrame(0, 0), RampFrame(1, 1)}},
        {"play already mixed past starts on the first frame not mixed",
         {{512, Play(100, 0, 1, ramp)}},
         {{firstUnmixed - 1, 0, 0}, RampFrame(firstUnmixed, 0), RampFrame(firstUnmixed + 1, 1)}},
        {"play queued just in time for the look-ahead", {{256, Play(256 + Mixer::kLatencyFrames, 0, 1, ramp)}},
         {{255 + Mixer::kLatencyFrames, 0, 0}, RampFrame(256 + Mixer::kLatencyFrames, 0)}},
        {"volume given with its play applies from the first frame, without a ramp",
         {{0, Play(50, 0, 1, ramp)}, {0, Change(K::Volume, 50, 0, 1, 65)}},
         {RampFrame(50, 0, 65), RampFrame(51, 1, 65), RampFrame(50 + kFade / 2, kFade / 2, 65)}},
        {"stop given with its play cancels the sound",
         {{0, Play(50, 0, 1, ramp)}, {0, Change(K::Stop, 50, 0, 1)}},
         {{49, 0, 0}, {50, 0, 0}, {51, 0, 0}, {50 + kFade, 0, 0}}},
        {"commands queued out of order",
         {{0, Change(K::Stop, 260, 1, 1)}, {0, Play(10, 1, 1, ramp)}},
         {RampFrame(10, 0), RampFrame(259, 249), {260 + kFade - 1, 0, 0}}},
        {"sound ends with its sample", {{0, Play(0, 2, 1, ramp)}}, {RampFrame(kRampFrames - 1, kRampFrames - 1), {kRampFrames, 0, 0}}},
        {"stop of an earlier sound leaves the voice's new sound alone",
         {{0, Play(0, 0, 1, ramp)}, {0, Play(200, 0, 2, ramp)}, {0, Change(K::Stop, 300, 0, 1)}, {0, Change(K::Volume, 300, 0, 1, 0)}},
         {RampFrame(199, 199), RampFrame(200, 0), RampFrame(300, 100), RampFrame(300 + kFade, 100 + kFade)}},
        {"voices add up",
         {{0, Play(0, 0, 1, ramp)}, {0, Play(0, 5, 1, ramp, 65)}},
         {{10, Sum(kRampStart + 10, 65), static_cast<int16_t>(-Sum(kRampStart + 10, 65))}}},
    };

    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int16_t> out = RenderAll(c.commands);
        for (const Expect& e : c.expected) {
            EXPECT_EQ(LeftAt(out, e.frame), e.left) << "left at frame " << e.frame;
            EXPECT_EQ(RightAt(out, e.frame), e.right) << "right at frame " << e.frame;
        }
    }
}

TEST(MixerTest, LoneVoiceAtFullVolumeIsTheSampleTimesTheMasterGain)
{
    // Full scale at its peak, yet the limiter leaves it alone: the master
    // gain keeps it under the ceiling.
    const auto hit = Hit(0.5);
    Mixer mixer;
    const std::vector<int16_t> out = RenderAll({{0, Play(0, 0, 1, hit)}}, mixer);
    for (int f = 0; f < static_cast<int>(hit->FrameCount()); ++f) {
        const float exact = hit->Frames()[2 * f] * Mixer::kMasterGain;
        ASSERT_LE(std::fabs(LeftAt(out, f) - exact), 0.5f) << "frame " << f;
    }
    EXPECT_EQ(mixer.GetLimiter().LowestGain(), 1.0f);
}

TEST(MixerTest, LoudVoicesOnOneFrameAreLimitedBelowFullScale)
{
    struct Case
    {
        std::string name;
        std::vector<Samples> voices;
    };
    const std::vector<Case> cases = {
        {"three of one hit", {Hit(0.5), Hit(0.5), Hit(0.5)}},
        {"three different hits", {Hit(0.5), Hit(0.7), Hit(0.9)}},
        {"four constant voices", {Constant(kLoud, -kLoud), Constant(kLoud, -kLoud), Constant(kLoud, -kLoud), Constant(kLoud, -kLoud)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TimedCommand> commands;
        for (std::size_t v = 0; v < c.voices.size(); ++v) {
            commands.push_back({0, Play(100, static_cast<int>(v), 1, c.voices[v])});
        }
        Mixer mixer;
        const std::vector<int16_t> out = RenderAll(commands, mixer);
        int peak = 0;
        for (int16_t sample : out) {
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        // Held under the ceiling, not pumped far below it (a sudden edge
        // rings between samples, which the limiter makes room for).
        EXPECT_LE(peak, std::lrint(Mixer::kCeiling));
        EXPECT_GE(peak, std::lrint(Mixer::kCeiling * 0.85f));
        EXPECT_LT(mixer.GetLimiter().LowestGain(), 1.0f);
        // The onset is still on its frame.
        EXPECT_EQ(LeftAt(out, 99), 0);
        EXPECT_NE(LeftAt(out, 100), 0);
    }
}

TEST(MixerTest, StopFadesFromItsFrameWhileANewSoundStartsOnIt)
{
    // The fading voice is on the left only, the new one on the right only.
    constexpr int kStop = 700;
    using K = MixCommand::Kind;
    const std::vector<int16_t> out =
        RenderAll({{0, Play(0, 0, 1, Constant(kLoud, 0, 1500))},
                   {0, Change(K::Stop, kStop, 0, 1)},
                   {0, Play(kStop, 1, 1, Constant(0, kLoud))}});
    const int16_t full = Out(kLoud);
    for (int f = 0; f < kStop; ++f) {
        ASSERT_EQ(LeftAt(out, f), full) << "frame " << f;
        ASSERT_EQ(RightAt(out, f), 0) << "frame " << f;
    }
    EXPECT_EQ(RightAt(out, kStop), full);
    EXPECT_LT(LeftAt(out, kStop), full);
    // A straight fade: every frame lower than the one before, by no more than
    // an equal share of the level (and rounding).
    for (int f = kStop; f < kStop + kFade; ++f) {
        EXPECT_LT(LeftAt(out, f), LeftAt(out, f - 1)) << "frame " << f;
        EXPECT_LE(LeftAt(out, f - 1) - LeftAt(out, f), full / kFade + 1) << "frame " << f;
    }
    for (int f = kStop + kFade - 1; f < kBuffer * kBuffers; ++f) {
        ASSERT_EQ(LeftAt(out, f), 0) << "frame " << f;
    }
}

TEST(MixerTest, VolumeChangesRampOverTheFadeLength)
{
    constexpr int kAt = 400;
    const std::vector<int16_t> out =
        RenderAll({{0, Play(0, 0, 1, Constant(kLoud, kLoud, 2000))}, {256, Change(MixCommand::Kind::Volume, kAt, 0, 1, 65)}});
    const int16_t from = Out(kLoud);
    const int16_t to = Out(kLoud, 65);
    EXPECT_EQ(LeftAt(out, kAt - 1), from);
    for (int f = kAt; f < kAt + kFade; ++f) {
        EXPECT_LT(LeftAt(out, f), LeftAt(out, f - 1)) << "frame " << f;
        EXPECT_LE(LeftAt(out, f - 1) - LeftAt(out, f), (from - to) / kFade + 1) << "frame " << f;
    }
    EXPECT_EQ(LeftAt(out, kAt + kFade - 1), to);
    EXPECT_EQ(LeftAt(out, kAt + 3 * kFade), to);
}

TEST(MixerTest, CountsRenderedFramesAndResets)
{
    Mixer mixer;
    std::vector<int16_t> buffer(kBuffer * Mixer::kChannels);
    std::vector<MixCommand> batch{Play(0, 4, 1, Ramp())};
    mixer.Queue(batch);
    mixer.Render(buffer.data(), kBuffer);
    mixer.Render(buffer.data(), 100);
    EXPECT_EQ(mixer.RenderedFrames(), kBuffer + 100);
    EXPECT_EQ(mixer.EarliestCommandFrame(), kBuffer + 100 + Mixer::kLatencyFrames);
    EXPECT_TRUE(mixer.IsVoicePlaying(4));

    std::vector<MixCommand> later{Play(5000, 6, 1, Ramp())};
    mixer.Queue(later);
    mixer.Reset();
    EXPECT_EQ(mixer.RenderedFrames(), 0);
    EXPECT_EQ(mixer.EarliestCommandFrame(), 0);
    EXPECT_FALSE(mixer.IsVoicePlaying(4));
    // The command waiting for frame 5000 went with the reset, and so did the
    // sound held in the limiter's look-ahead.
    for (int b = 0; b < 24; ++b) {
        mixer.Render(buffer.data(), kBuffer);
        ASSERT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](int16_t s) { return s == 0; }));
    }
    EXPECT_FALSE(mixer.IsVoicePlaying(6));
}

namespace
{
// The sums go in the order the sounds started, whatever voices they were
// given: three overlapping hits at odd volumes, on voices 0, 1, 2 in one
// mixer and 30, 7, 19 in another, come out sample for sample the same.
TEST(MixerTest, TheOutputDoesNotDependOnWhichVoicesTheSoundsWereGiven)
{
    const Samples hits[] = {Hit(0.3), Hit(1.1), Hit(2.4)};
    const int64_t frames[] = {10, 37, 38};
    const int volumes[] = {201, 97, 255};
    auto render = [&](const std::vector<int>& voices) {
        Mixer mixer;
        std::vector<MixCommand> batch;
        for (size_t i = 0; i < voices.size(); ++i) {
            batch.push_back(Play(frames[i], voices[i], 1, hits[i], volumes[i]));
            batch.push_back(Change(MixCommand::Kind::Stop, frames[i] + 900, voices[i], 1));
        }
        mixer.Queue(batch);
        std::vector<int16_t> out(2 * 2048);
        mixer.Render(out.data(), 2048);
        return out;
    };
    const std::vector<int16_t> low = render({0, 1, 2});
    const std::vector<int16_t> scattered = render({30, 7, 19});
    EXPECT_TRUE(low == scattered);
    EXPECT_NE(std::count(low.begin(), low.end(), 0), static_cast<long>(low.size()));
}
} // namespace
