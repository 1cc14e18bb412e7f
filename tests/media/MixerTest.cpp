#include "Mixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kBuffer = 256;
constexpr int kRampFrames = 1000;
constexpr int16_t kRampStart = 100;
constexpr int16_t kLoud = 20000;

// Left rises by one per frame from kRampStart, right is its negative: a
// frame's value tells which frame of the sample is playing, and on which side.
std::shared_ptr<const SampleData> Ramp()
{
    std::vector<int16_t> frames;
    for (int i = 0; i < kRampFrames; ++i) {
        frames.push_back(static_cast<int16_t>(kRampStart + i));
        frames.push_back(static_cast<int16_t>(-(kRampStart + i)));
    }
    return std::make_shared<SampleData>(std::move(frames));
}

std::shared_ptr<const SampleData> Loud()
{
    std::vector<int16_t> frames;
    for (int i = 0; i < kRampFrames; ++i) {
        frames.push_back(kLoud);
        frames.push_back(static_cast<int16_t>(-kLoud));
    }
    return std::make_shared<SampleData>(std::move(frames));
}

struct TimedCommand
{
    int64_t queuedAfter; // frames already rendered when the command arrives
    MixCommand command;
};

MixCommand Play(int64_t frame, int voice, uint32_t generation, std::shared_ptr<const SampleData> sample,
                int volume = Mixer::kMaxVolume)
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

int16_t RampAt(int position, int volume = Mixer::kMaxVolume)
{
    return static_cast<int16_t>((kRampStart + position) * volume / Mixer::kMaxVolume);
}

struct MixCase
{
    std::string name;
    std::vector<TimedCommand> commands;
    std::vector<Expect> expected;
};

// Renders 8 buffers, handing each command over once its frames-rendered
// mark is reached, as the audio callback does.
std::vector<int16_t> RenderAll(const std::vector<TimedCommand>& commands)
{
    Mixer mixer;
    std::vector<int16_t> out;
    std::vector<int16_t> buffer(kBuffer * Mixer::kChannels);
    for (int b = 0; b < 8; ++b) {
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
} // namespace

TEST(MixerTest, CommandsTakeEffectAtTheirFrame)
{
    const auto ramp = Ramp();
    const auto loud = Loud();
    using K = MixCommand::Kind;
    const std::vector<MixCase> cases = {
        {"play inside a buffer",
         {{0, Play(300, 0, 1, ramp)}},
         {{299, 0, 0}, {300, RampAt(0), static_cast<int16_t>(-RampAt(0))}, {511, RampAt(211), static_cast<int16_t>(-RampAt(211))}}},
        {"play on a buffer's first frame", {{0, Play(512, 3, 1, ramp)}}, {{511, 0, 0}, {512, RampAt(0), static_cast<int16_t>(-RampAt(0))}}},
        {"play already due starts the next buffer",
         {{512, Play(100, 0, 1, ramp)}},
         {{511, 0, 0}, {512, RampAt(0), static_cast<int16_t>(-RampAt(0))}, {513, RampAt(1), static_cast<int16_t>(-RampAt(1))}}},
        {"stop at a frame",
         {{0, Play(0, 0, 1, ramp)}, {0, Change(K::Stop, 700, 0, 1)}},
         {{699, RampAt(699), static_cast<int16_t>(-RampAt(699))}, {700, 0, 0}, {900, 0, 0}}},
        {"volume at a frame",
         {{0, Play(0, 0, 1, ramp)}, {256, Change(K::Volume, 400, 0, 1, 65)}},
         {{399, RampAt(399), static_cast<int16_t>(-RampAt(399))}, {400, RampAt(400, 65), static_cast<int16_t>(-RampAt(400, 65))}}},
        {"volume given with its play applies from the first frame",
         {{0, Play(50, 0, 1, ramp)}, {0, Change(K::Volume, 50, 0, 1, 65)}},
         {{50, RampAt(0, 65), static_cast<int16_t>(-RampAt(0, 65))}}},
        {"commands queued out of order",
         {{0, Change(K::Stop, 260, 1, 1)}, {0, Play(10, 1, 1, ramp)}},
         {{10, RampAt(0), static_cast<int16_t>(-RampAt(0))}, {259, RampAt(249), static_cast<int16_t>(-RampAt(249))}, {260, 0, 0}}},
        {"sound ends with its sample",
         {{0, Play(0, 2, 1, ramp)}},
         {{kRampFrames - 1, RampAt(kRampFrames - 1), static_cast<int16_t>(-RampAt(kRampFrames - 1))}, {kRampFrames, 0, 0}}},
        {"stop of an earlier sound leaves the voice's new sound alone",
         {{0, Play(0, 0, 1, ramp)}, {0, Play(200, 0, 2, ramp)}, {0, Change(K::Stop, 300, 0, 1)}, {0, Change(K::Volume, 300, 0, 1, 0)}},
         {{199, RampAt(199), static_cast<int16_t>(-RampAt(199))}, {200, RampAt(0), static_cast<int16_t>(-RampAt(0))}, {300, RampAt(100), static_cast<int16_t>(-RampAt(100))}}},
        {"voices add up",
         {{0, Play(0, 0, 1, ramp)}, {0, Play(0, 5, 1, ramp, 65)}},
         {{10, static_cast<int16_t>((kRampStart + 10) * (255 + 65) / 255), static_cast<int16_t>(-((kRampStart + 10) * (255 + 65) / 255))}}},
        {"sum saturates instead of wrapping",
         {{0, Play(0, 0, 1, loud)}, {0, Play(0, 1, 1, loud)}},
         {{0, 32767, -32768}, {999, 32767, -32768}, {1000, 0, 0}}},
    };

    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int16_t> out = RenderAll(c.commands);
        for (const Expect& e : c.expected) {
            EXPECT_EQ(out[2 * static_cast<std::size_t>(e.frame)], e.left) << "left at frame " << e.frame;
            EXPECT_EQ(out[2 * static_cast<std::size_t>(e.frame) + 1], e.right) << "right at frame " << e.frame;
        }
    }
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
    EXPECT_TRUE(mixer.IsVoicePlaying(4));

    std::vector<MixCommand> later{Play(5000, 6, 1, Ramp())};
    mixer.Queue(later);
    mixer.Reset();
    EXPECT_EQ(mixer.RenderedFrames(), 0);
    EXPECT_FALSE(mixer.IsVoicePlaying(4));
    // The command waiting for frame 5000 went with the reset.
    for (int b = 0; b < 24; ++b) {
        mixer.Render(buffer.data(), kBuffer);
    }
    EXPECT_FALSE(mixer.IsVoicePlaying(6));
}
