// SPDX-License-Identifier: MIT
#include "SampleData.h"

#include "AudioFixtures.h"
#include "CutSound.h"
#include "PipeWatchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace audiotest;

namespace
{
// Every channel holds its own constant, a multiple of 256 so that 8-bit files
// carry it exactly: a dropped, swapped or wrongly scaled channel shows.
// In WAV order for six channels: L, R, C, LFE, Ls, Rs.
const int16_t kChannelLevels[] = {16384, -8192, 4096, 24576, 1024, -2048};

std::vector<int16_t> ChannelLevels(int frames, int channels)
{
    std::vector<int16_t> out;
    for (int i = 0; i < frames; ++i) {
        out.insert(out.end(), kChannelLevels, kChannelLevels + channels);
    }
    return out;
}

// A 16-bit mono WAV whose header is then made to claim another rate.
bool WriteWavClaimingRate(const std::string& path, int frames, int claimedRate)
{
    if (!WriteSound(path, ConstantFrames(frames, kAmplitude), 1, kRate)) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (file == nullptr) {
        return false;
    }
    // The "fmt " chunk of a plain PCM header: rate at byte 24, bytes per
    // second at byte 28, both little-endian.
    const auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    const std::string fields = le32(static_cast<uint32_t>(claimedRate)) + le32(static_cast<uint32_t>(claimedRate) * 2);
    const bool ok = std::fseek(file, 24, SEEK_SET) == 0 && std::fwrite(fields.data(), 1, 8, file) == 8;
    return std::fclose(file) == 0 && ok;
}

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
} // namespace

// Lengths: round(frames x 44100 / rate), at least one frame. Levels: mono on
// both sides; stereo and four channels (no layout) as their first two; 5.1 as
// front + centre and surround at -3 dB (LFE left out): 16384 + 0.7071 x (4096 +
// 1024) = 20004 left, -8192 + 0.7071 x (4096 - 2048) = -6744 right.
TEST(SampleDataTest, EveryRateFormatAndLengthLoadsWholeAtItsLevel)
{
    struct Case
    {
        const char* file;
        int format;
        int rate;
        int channels;
        int frames;
        std::size_t expectedFrames;
        int16_t left;
        int16_t right;
    };
    const Case cases[] = {
        {"8k-1-u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 1, 1, 6, 16384, 16384},
        {"8k-512-16.wav", kWav16, 8000, 2, 512, 2822, 16384, -8192},
        {"8k-long-float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 6, 20000, 110250, 20004, -6744},
        {"22k-1-24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 22050, 2, 1, 2, 16384, -8192},
        {"22k-512-32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 22050, 6, 512, 1024, 20004, -6744},
        {"22k-long-16.wav", kWav16, 22050, 1, 55125, 110250, 16384, 16384},
        {"44k-1-float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 6, 1, 1, 20004, -6744},
        {"44k-512-u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 44100, 1, 512, 512, 16384, 16384},
        {"44k-long-24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 2, 110250, 110250, 16384, -8192},
        {"48k-1-32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 48000, 1, 1, 1, 16384, 16384},
        {"48k-512-float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 2, 512, 470, 16384, -8192},
        {"48k-long-u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 48000, 6, 120000, 110250, 20004, -6744},
        {"96k-1-16.wav", kWav16, 96000, 6, 1, 1, 20004, -6744},
        {"96k-512-24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 96000, 1, 512, 235, 16384, 16384},
        {"96k-long-32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 96000, 2, 240000, 110250, 16384, -8192},
        // The ends of the accepted range: the lowest rate at the longest length.
        {"1k-60s.wav", kWav16, 1000, 1, 60000, 2646000, 16384, 16384},
        {"384k.wav", kWav16, 384000, 2, 38400, 4410, 16384, -8192},
        {"quad.wav", kWav16, 44100, 4, 4410, 4410, 16384, -8192},
        {"stereo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 4410, 4410, 16384, -8192},
        {"stereo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 4410, 4410, 16384, -8192},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = folder.File(c.file);
        ASSERT_TRUE(WriteSound(path, ChannelLevels(c.frames, c.channels), c.channels, c.rate, c.format));

        SampleData::LoadError error;
        error.text = "stale";
        const auto sample = SampleData::Load(path, kRate, error);
        ASSERT_NE(sample, nullptr) << error.text;
        EXPECT_EQ(error.result, SampleData::LoadResult::Ok);
        EXPECT_EQ(error.text, "");
        EXPECT_EQ(sample->FrameCount(), c.expectedFrames);
        EXPECT_EQ(SampleData::ConvertedFrames(c.frames, c.rate, kRate), static_cast<int64_t>(c.expectedFrames));

        // Unconverted PCM is exact to the rounding of the downmix. The rate
        // converter's filter ripples a constant by up to 0.3 % (measured) and
        // rings at its first and last few frames; Vorbis moves it by a few percent.
        const bool converted = c.rate != kRate;
        const bool lossy = (c.format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS;
        if (converted && c.frames < 512) {
            continue;
        }
        const std::size_t margin = converted || lossy ? c.expectedFrames / 8 : 0;
        const auto within = [&](int16_t level) {
            return lossy ? std::abs(level) / 20 : (converted ? std::abs(level) / 200 : 1);
        };
        int worstLeft = 0;
        int worstRight = 0;
        for (std::size_t f = margin; f < c.expectedFrames - margin; ++f) {
            worstLeft = std::max(worstLeft, std::abs(sample->Frames()[2 * f] - c.left));
            worstRight = std::max(worstRight, std::abs(sample->Frames()[2 * f + 1] - c.right));
        }
        EXPECT_LE(worstLeft, within(c.left));
        EXPECT_LE(worstRight, within(c.right));
    }
}

// Each refusal comes back at once, with a reason that names the file. Those
// that the file's header gives away the header check finds alone, with the
// same result and text as the load, without decoding; a file that breaks
// off only shows when it is decoded.
TEST(SampleDataTest, RefusesWhatCannotPlayAndSaysWhy)
{
    TempFolder folder;
    PipeWatchdog pipe(folder.File("pipe.wav"));
    ASSERT_TRUE(pipe.IsMade());
    std::filesystem::create_directory(folder.File("folder.wav"));
    ASSERT_TRUE(WriteText(folder.File("notes.wav"), "this is no sound at all\n"));
    // 20 KB claiming 1 Hz would be 441 million frames at the output rate.
    ASSERT_TRUE(WriteWavClaimingRate(folder.File("one-hertz.wav"), 10000, 1));
    ASSERT_TRUE(WriteWavClaimingRate(folder.File("400k.wav"), 1000, 400000));
    ASSERT_TRUE(WriteSound(folder.File("61s.wav"), ConstantFrames(61000, kAmplitude), 1, 1000));
    ASSERT_TRUE(WriteCutFlac(folder.File("cut.flac")));

    using R = SampleData::LoadResult;
    struct Case
    {
        const char* file;
        R expected;
        const char* reason;
        bool headerTells;
    };
    const Case cases[] = {
        {"absent.wav", R::FileNotFound, "No such file", true},
        {"pipe.wav", R::NotRegularFile, "not a regular file", true},
        {"folder.wav", R::NotRegularFile, "not a regular file", true},
        {"notes.wav", R::UnknownFormat, "not a sound file", true},
        {"one-hertz.wav", R::UnsupportedRate, "sample rate of 1 Hz", true},
        {"400k.wav", R::UnsupportedRate, "sample rate of 400000 Hz", true},
        {"61s.wav", R::TooLong, "lasts 61.0 s", true},
        {"cut.flac", R::ReadError, "could not be read", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = folder.File(c.file);
        SampleData::LoadError error;
        pipe.Arm();
        EXPECT_EQ(SampleData::Load(path, kRate, error), nullptr);
        EXPECT_FALSE(pipe.Disarm()) << "the load waited on a pipe";
        EXPECT_EQ(error.result, c.expected);
        EXPECT_EQ(error.text.rfind(path + ": ", 0), 0u) << error.text;
        EXPECT_NE(error.text.find(c.reason), std::string::npos) << error.text;

        SampleData::LoadError headerError;
        headerError.text = "stale";
        pipe.Arm();
        EXPECT_EQ(SampleData::CheckHeader(path, kRate, headerError), !c.headerTells);
        EXPECT_FALSE(pipe.Disarm()) << "the header check waited on a pipe";
        if (c.headerTells) {
            EXPECT_EQ(headerError.result, error.result);
            EXPECT_EQ(headerError.text, error.text);
        } else {
            EXPECT_EQ(headerError.result, R::Ok);
            EXPECT_EQ(headerError.text, "");
        }
    }
    // Every sound that loads passes the check.
    const std::string tone = folder.File("tone.ogg");
    ASSERT_TRUE(WriteSound(tone, ConstantFrames(4410, kAmplitude), 1, 22050, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    SampleData::LoadError error;
    EXPECT_TRUE(SampleData::CheckHeader(tone, kRate, error)) << error.text;
    EXPECT_NE(SampleData::Load(tone, kRate, error), nullptr) << error.text;
}
