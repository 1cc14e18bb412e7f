// SPDX-License-Identifier: MIT
#include "AudioOutputSettings.h"

#include "Mixer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Checks which buffer sizes and rates an audio output may be set to, how other values are moved
// onto them, and how the latency is worked out from the result. The tests need no audio device:
// they fill a plain settings object and compare what its methods return. They share no state, so
// they can run in any order.
TEST(AudioOutputSettingsTest, OffersPowersOfTwoFrom64To2048AndTwoRates)
{
    EXPECT_EQ(AudioOutputSettings::BufferSizes(), (std::vector<int>{64, 128, 256, 512, 1024, 2048}));
    EXPECT_EQ(AudioOutputSettings::Rates(), (std::vector<int>{44100, 48000}));
    const AudioOutputSettings defaults;
    EXPECT_EQ(defaults.device, "");
    EXPECT_EQ(defaults.bufferFrames, AudioOutputSettings::kDriverBufferFrames);
    EXPECT_EQ(defaults.rate, 44100);
}

TEST(AudioOutputSettingsTest, ValuesOutsideTheOfferedOnesMoveToTheNearest)
{
    struct Case
    {
        int buffer;
        int rate;
        int wantedBuffer;
        int wantedRate;
    };
    // The nearest value wins and a tie goes up: 700 is 188 from 512 and 324 from 1024, so it
    // becomes 512, while 96 is 32 from both 64 and 128 and becomes 128. A buffer of 0 stays 0, but
    // -5 becomes 64.
    const Case cases[] = {
        {256, 44100, 256, 44100}, {2048, 48000, 2048, 48000}, // offered: kept
        {0, 0, 0, 44100},                                     // no size chosen: kept
        {-5, -1, 64, 44100},                                  // nonsense: the smallest
        {100, 22050, 128, 44100}, {96, 46050, 128, 48000},    // halfway: the larger
        {1 << 20, 192000, 2048, 48000},                       // huge: the largest
        {700, 47000, 512, 48000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.buffer << " frames at " << c.rate << " Hz");
        AudioOutputSettings settings;
        // The name is set so that the last check can show it comes through untouched.
        settings.device = "USB Audio";
        settings.bufferFrames = c.buffer;
        settings.rate = c.rate;
        const AudioOutputSettings normalised = settings.Normalised();
        EXPECT_EQ(normalised.bufferFrames, c.wantedBuffer);
        EXPECT_EQ(normalised.rate, c.wantedRate);
        EXPECT_EQ(normalised.device, "USB Audio");
    }
}

TEST(AudioOutputSettingsTest, LatencyIsOneBufferAndTheMixersLookAhead)
{
    struct Case
    {
        int buffer;
        int rate;
        const char* text;
    };
    // The look-ahead is the limiter's: 72 frames whatever the rate.
    ASSERT_EQ(Mixer::kLatencyFrames, 72);
    // The time is the frame sum over the rate, to one decimal: 256 + 72 = 328 frames, and 328 /
    // 44100 s is 7.4 ms.
    const Case cases[] = {
        {64, 44100, "136 frames (3.1 ms)"},
        {256, 44100, "328 frames (7.4 ms)"},
        {256, 48000, "328 frames (6.8 ms)"},
        {2048, 48000, "2120 frames (44.2 ms)"},
    };
    for (const Case& c : cases) {
        AudioOutputSettings settings;
        settings.bufferFrames = c.buffer;
        settings.rate = c.rate;
        EXPECT_EQ(settings.LatencyText(), c.text);
        EXPECT_EQ(settings.LatencyFrames(), c.buffer + 72);
    }
}

// With no size chosen, a sound server gets a buffer it need not wake for
// every 5.8 ms, still inside a playback's first 30 ms; other drivers 256.
TEST(AudioOutputSettingsTest, TheDriversBufferSizeSuitsTheSoundServer)
{
    const std::pair<const char*, int> cases[] = {
        {"pulseaudio", 1024}, {"pipewire", 1024}, {"alsa", 256}, {"disk", 256}, {"dummy", 256}, {"", 256},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AudioOutputSettings::DriverBufferFrames(c.first), c.second) << c.first;
    }
    // 30 ms at 44100 Hz is 1323 frames, so 1024 fits and the next size, 2048, would not.
    EXPECT_LE(AudioOutputSettings::kSoundServerBufferFrames, 0.030 * AudioOutputSettings::kDefaultRate);
}
