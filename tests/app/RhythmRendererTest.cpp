// The offline render and the audio files written from it: frames of every
// onset at both rates, the length, the formats as libsndfile reads them back,
// and what a cancelled or failed export leaves behind.
#include "AudioExporter.h"
#include "RhythmRenderer.h"

#include "Mixer.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kClickFrames = 100;
constexpr int16_t kClickLevel = 8000;

// A click: kClickFrames of a constant level at 44.1 kHz, mono.
std::string WriteClick(const TempFolder& folder, const std::string& name)
{
    const std::string path = folder.Path(name);
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = 44100;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr);
    const std::vector<int16_t> frames(kClickFrames, kClickLevel);
    sf_writef_short(file, frames.data(), kClickFrames);
    sf_close(file);
    return path;
}

WheelRhythm Wheel(std::vector<int> samples, std::vector<int> volumes, int loops, int turn = kTurnFollowsSlots)
{
    WheelRhythm wheel;
    wheel.m_icons.assign(samples.size(), 1);
    wheel.m_samples = std::move(samples);
    wheel.m_volumes = std::move(volumes);
    wheel.m_loopCount = loops;
    wheel.m_turnBeats = turn;
    return wheel;
}

// Renders the whole of renderer in blocks of an odd size.
std::vector<int16_t> RenderAll(RhythmRenderer& renderer)
{
    std::vector<int16_t> out;
    std::vector<int16_t> block(777 * 2);
    while (int frames = renderer.Render(block.data(), 777)) {
        out.insert(out.end(), block.begin(), block.begin() + frames * 2);
    }
    return out;
}

// Frames where the left channel turns from silence to sound.
std::vector<int64_t> Onsets(const std::vector<int16_t>& stereo)
{
    std::vector<int64_t> onsets;
    for (size_t f = 0; 2 * f < stereo.size(); ++f) {
        if (stereo[2 * f] != 0 && (f == 0 || stereo[2 * f - 2] == 0)) {
            onsets.push_back(static_cast<int64_t>(f));
        }
    }
    return onsets;
}

class RhythmRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsOk());
        // Sample 1 is left out of every rhythm here: it need not exist.
        samples = {WriteClick(folder, "a.wav"), folder.Path("never-loaded.wav"), WriteClick(folder, "b.wav")};
    }

    // 4 slots against 3 in 4 beats at 250 ms, twice round: onsets on the
    // quarter and the third of a 1 s turn.
    Rhythm FourAgainstThree() const
    {
        Rhythm rhythm;
        rhythm.m_tempo = 250;
        rhythm.m_wheels.push_back(Wheel({0, -1, 0, -1}, {255, 255, 130, 255}, 2));
        rhythm.m_wheels.push_back(Wheel({2, 2, -1}, {65, 255, 255}, 2, 4));
        return rhythm;
    }

    TempFolder folder;
    std::vector<std::string> samples;
};

TEST_F(RhythmRendererTest, EveryOnsetLandsOnItsFrameAndTheRenderEndsWithTheLastFade)
{
    struct Case
    {
        int rate;
        std::vector<int64_t> onsets; // the frames the schedule gives, s·T·period·rate/(N·1000)
    };
    const Case cases[] = {
        // Wheel 1 at 0, 0.5, 1.0, 1.5 s; wheel 2 at 0, 1/3, 1, 4/3 s (sample -1 is a rest).
        {44100, {0, 14700, 22050, 44100, 58800, 66150}},
        {48000, {0, 16000, 24000, 48000, 64000, 72000}},
    };
    for (const Case& c : cases) {
        RhythmRenderer renderer(FourAgainstThree(), false, c.rate);
        std::string problem;
        ASSERT_TRUE(renderer.Prepare(samples, problem)) << problem;
        // Two turns of 1 s, then the stop fade of the last sound.
        EXPECT_EQ(renderer.GetTotalFrames(), 2 * c.rate + Mixer::kFadeFrames) << c.rate;
        const std::vector<int16_t> out = RenderAll(renderer);
        EXPECT_EQ(static_cast<int64_t>(out.size() / 2), renderer.GetTotalFrames());
        EXPECT_TRUE(renderer.IsDone());
        EXPECT_EQ(renderer.Render(nullptr, 10), 0);
        for (int64_t onset : c.onsets) {
            EXPECT_NE(out[2 * onset], 0) << c.rate << " at " << onset;
            if (onset > 0) {
                EXPECT_EQ(out[2 * onset - 2], 0) << c.rate << " before " << onset;
            }
        }
        if (c.rate == 44100) {
            // The clicks are the file's own samples: nothing sounds between them.
            EXPECT_EQ(Onsets(out), c.onsets);
            // Wheel 2 alone at full volume: half the click (the master gain);
            // wheel 1 alone at the middle volume: less.
            EXPECT_EQ(out[2 * 14700], kClickLevel / 2);
            EXPECT_EQ(out[2 * 22050], static_cast<int16_t>(std::lrint(kClickLevel * (130.0f / 255.0f) * 0.5f)));
        }
    }
}

TEST_F(RhythmRendererTest, RepeatRendersOneCycleUntilTheWheelsLineUp)
{
    Rhythm rhythm = FourAgainstThree();
    rhythm.m_wheels[1].m_turnBeats = 3;
    // Turns of 4 and 3 beats meet after 12 beats of 250 ms.
    RhythmRenderer renderer(rhythm, true, 44100);
    std::string problem;
    ASSERT_TRUE(renderer.Prepare(samples, problem)) << problem;
    EXPECT_EQ(renderer.GetTotalFrames(), 3 * 44100 + Mixer::kFadeFrames);
}

TEST_F(RhythmRendererTest, ARhythmThatCannotRenderSaysWhy)
{
    std::string problem;
    Rhythm missing = FourAgainstThree();
    missing.m_wheels[0].m_samples[1] = 1;
    RhythmRenderer renderer(missing, false, 44100);
    EXPECT_FALSE(renderer.Prepare(samples, problem));
    EXPECT_NE(problem.find("never-loaded.wav"), std::string::npos) << problem;

    Rhythm noTempo = FourAgainstThree();
    noTempo.m_tempo = 0;
    RhythmRenderer stopped(noTempo, false, 44100);
    EXPECT_FALSE(stopped.Prepare(samples, problem));
    EXPECT_EQ(stopped.Render(nullptr, 10), 0);
}

TEST_F(RhythmRendererTest, EachFormatReadsBackWithItsRateAndLength)
{
    struct Case
    {
        const char* name;
        AudioExporter::Format format;
        int rate;
        int sfFormat;
    };
    const Case cases[] = {
        {"a.wav", AudioExporter::Format::Wav16, 44100, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"b.wav", AudioExporter::Format::Wav24, 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_24},
        {"c.flac", AudioExporter::Format::Flac, 48000, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"d.ogg", AudioExporter::Format::OggVorbis, 44100, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    };
    for (const Case& c : cases) {
        RhythmRenderer renderer(FourAgainstThree(), false, c.rate);
        std::string problem;
        ASSERT_TRUE(renderer.Prepare(samples, problem)) << problem;
        const std::string path = folder.Path(std::string("out-") + c.name);
        int64_t lastDone = 0;
        const auto result = AudioExporter::Export(
            renderer, path, c.format,
            [&](int64_t done, int64_t total) {
                EXPECT_GT(done, lastDone);
                EXPECT_LE(done, total);
                lastDone = done;
                return true;
            },
            problem);
        ASSERT_EQ(result, AudioExporter::Result::Written) << c.name << ": " << problem;
        EXPECT_EQ(lastDone, renderer.GetTotalFrames());

        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr) << c.name << ": " << sf_strerror(nullptr);
        EXPECT_EQ(info.format, c.sfFormat) << c.name;
        EXPECT_EQ(info.samplerate, c.rate) << c.name;
        EXPECT_EQ(info.channels, 2);
        EXPECT_EQ(info.frames, 2 * c.rate + Mixer::kFadeFrames) << c.name;
        // Lossless files hold the render exactly.
        if (c.format != AudioExporter::Format::OggVorbis) {
            RhythmRenderer again(FourAgainstThree(), false, c.rate);
            ASSERT_TRUE(again.Prepare(samples, problem));
            const std::vector<int16_t> expected = RenderAll(again);
            std::vector<int16_t> read(expected.size());
            EXPECT_EQ(sf_readf_short(file, read.data(), info.frames), info.frames);
            EXPECT_TRUE(read == expected) << c.name;
        }
        sf_close(file);
    }
    AudioExporter::Format format = AudioExporter::Format::Wav16;
    EXPECT_TRUE(AudioExporter::FormatOfPath("/x/Y.FLAC", format));
    EXPECT_EQ(format, AudioExporter::Format::Flac);
    EXPECT_FALSE(AudioExporter::FormatOfPath("/x/y.mp3", format));
}

TEST_F(RhythmRendererTest, ACancelledOrFailedExportLeavesNoFileAndAnOldOneAsItWas)
{
    const std::string path = folder.Path("out.wav");
    std::string problem;
    {
        RhythmRenderer renderer(FourAgainstThree(), false, 44100);
        ASSERT_TRUE(renderer.Prepare(samples, problem)) << problem;
        int calls = 0;
        const auto result = AudioExporter::Export(
            renderer, path, AudioExporter::Format::Wav16, [&](int64_t, int64_t) { return ++calls < 3; }, problem);
        EXPECT_EQ(result, AudioExporter::Result::Cancelled);
        EXPECT_EQ(calls, 3);
        EXPECT_FALSE(renderer.IsDone());
    }
    const std::set<std::string> before = {"a.wav", "b.wav"};
    EXPECT_EQ(folder.Entries(), before);

    // An older file of the name stays whole when the new one is cancelled.
    {
        std::ofstream old(path);
        old << "old";
    }
    {
        RhythmRenderer renderer(FourAgainstThree(), false, 44100);
        ASSERT_TRUE(renderer.Prepare(samples, problem));
        EXPECT_EQ(AudioExporter::Export(renderer, path, AudioExporter::Format::Wav16,
                                        [](int64_t, int64_t) { return false; }, problem),
                  AudioExporter::Result::Cancelled);
    }
    std::ifstream old(path);
    std::string text;
    old >> text;
    EXPECT_EQ(text, "old");

    // A folder that is not there: failed, saying why, nothing written.
    RhythmRenderer renderer(FourAgainstThree(), false, 44100);
    ASSERT_TRUE(renderer.Prepare(samples, problem));
    EXPECT_EQ(AudioExporter::Export(renderer, folder.Path("missing/out.wav"), AudioExporter::Format::Wav16, nullptr,
                                    problem),
              AudioExporter::Result::Failed);
    EXPECT_NE(problem.find("No such file or directory"), std::string::npos) << problem;
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"a.wav", "b.wav", "out.wav"}));
}

} // namespace
