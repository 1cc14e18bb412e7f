#include "SampleData.h"

#include "AudioFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace audiotest;

namespace
{
// Left and right differ so that a swapped or dropped channel shows.
std::vector<int16_t> TwoLevels(int frames, int channels)
{
    std::vector<int16_t> out;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            out.push_back(static_cast<int16_t>(c == 0 ? kAmplitude : (c == 1 ? -kAmplitude / 2 : 1234)));
        }
    }
    return out;
}
} // namespace

TEST(SampleDataTest, DecodesFormatsIntoDeviceStereo)
{
    struct Case
    {
        std::string file;
        int format;
        int channels;
        bool lossless;
    };
    const Case cases[] = {
        {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, true},
        {"stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, true},
        {"quad.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, true},
        {"stereo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, true},
        {"stereo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, false},
    };
    constexpr int kFrames = 4410;
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = folder.File(c.file);
        ASSERT_TRUE(WriteSound(path, TwoLevels(kFrames, c.channels), c.channels, kRate, c.format));

        SampleData::LoadResult result = SampleData::LoadResult::ReadError;
        const auto sample = SampleData::Load(path, kRate, result);
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(result, SampleData::LoadResult::Ok);
        ASSERT_EQ(sample->FrameCount(), static_cast<std::size_t>(kFrames));

        const int16_t expectedRight = c.channels == 1 ? kAmplitude : static_cast<int16_t>(-kAmplitude / 2);
        const std::size_t middle = kFrames / 2;
        const int16_t left = sample->Frames()[2 * middle];
        const int16_t right = sample->Frames()[2 * middle + 1];
        if (c.lossless) {
            EXPECT_EQ(left, kAmplitude);
            EXPECT_EQ(right, expectedRight);
        } else {
            EXPECT_NEAR(left, kAmplitude, kAmplitude / 20);
            EXPECT_NEAR(right, expectedRight, kAmplitude / 20);
        }
    }
}

TEST(SampleDataTest, ConvertsOtherRatesOnce)
{
    TempFolder folder;
    const std::string path = folder.File("half.wav");
    ASSERT_TRUE(WriteSound(path, ConstantFrames(500, kAmplitude), 1, kRate / 2));

    SampleData::LoadResult result = SampleData::LoadResult::ReadError;
    const auto sample = SampleData::Load(path, kRate, result);
    ASSERT_NE(sample, nullptr);
    // Twice as many frames at the device rate; the resampler may trim a few
    // at the edges but keeps the level in the middle.
    EXPECT_NEAR(static_cast<double>(sample->FrameCount()), 1000.0, 8.0);
    EXPECT_NEAR(sample->Frames()[2 * 500], kAmplitude, 50);
    EXPECT_NEAR(sample->Frames()[2 * 500 + 1], kAmplitude, 50);
}

TEST(SampleDataTest, TellsMissingFilesFromUnreadableOnes)
{
    TempFolder folder;
    ASSERT_TRUE(WriteText(folder.File("notes.wav"), "this is no sound at all\n"));
    struct Case
    {
        std::string file;
        SampleData::LoadResult expected;
    };
    const Case cases[] = {
        {"absent.wav", SampleData::LoadResult::FileNotFound},
        {"notes.wav", SampleData::LoadResult::UnknownFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SampleData::LoadResult result = SampleData::LoadResult::Ok;
        EXPECT_EQ(SampleData::Load(folder.File(c.file), kRate, result), nullptr);
        EXPECT_EQ(result, c.expected);
    }
}
