// SPDX-License-Identifier: MIT
// The offline render and the audio files written from it: frames of every
// onset at both rates, the length, the formats as libsndfile reads them back,
// and what a cancelled or failed export leaves behind.
#include "AudioExporter.h"
#include "RhythmRenderer.h"

#include "Mixer.h"
#include "SmallDisk.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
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

namespace {

// A wheel of `slots` slots (a sound on each) playing `loops` turns.
Rhythm Plain(int tempo, int slots, int loops)
{
    Rhythm rhythm;
    rhythm.m_tempo = tempo;
    rhythm.m_wheels.push_back(Wheel(std::vector<int>(static_cast<size_t>(slots), 0),
                                    std::vector<int>(static_cast<size_t>(slots), 255), loops));
    return rhythm;
}

// The length is worked out from the rhythm before anything is loaded: the
// frames the render then gives, and for rhythms no file should hold (a beat
// of 2147483647 ms, 2147483647 loops) a figure that did not overflow.
TEST_F(RhythmRendererTest, TheLengthIsKnownBeforeAnythingIsLoaded)
{
    struct Case
    {
        const char* name;
        Rhythm rhythm;
        bool repeat;
        int rate;
        int64_t frames; // without the last fade; -1: too long to work out
    };
    const int64_t maxLoops = 2147483647 / 16;
    const Case cases[] = {
        {"4 against 3", FourAgainstThree(), false, 44100, 2 * 44100},
        {"4 against 3 at 48 kHz", FourAgainstThree(), false, 48000, 2 * 48000},
        {"4 against 3 repeated", FourAgainstThree(), true, 44100, 44100},
        {"16 slots, 1600 loops, 1000 ms", Plain(1000, 16, 1600), false, 44100, int64_t{16} * 1600 * 44100},
        // 2147483647 ms is 94704028832.7 frames, rounded up.
        {"a beat of 2147483647 ms", Plain(2147483647, 1, 1), false, 44100, 94704028833},
        // More loops than playback counts play as many as it counts.
        {"2147483647 loops", Plain(250, 16, 2147483647), false, 44100, maxLoops * 16 * 11025},
        {"both", Plain(2147483647, 16, 2147483647), false, 48000, -1},
        {"silent", Plain(250, 4, 0), false, 44100, 0},
    };
    for (const Case& c : cases) {
        const int64_t length = RhythmRenderer::LengthOf(c.rhythm, c.repeat, c.rate);
        if (c.frames < 0) {
            EXPECT_EQ(length, RhythmRenderer::kTooLong) << c.name;
        } else {
            EXPECT_EQ(length, c.frames + Mixer::kFadeFrames) << c.name;
        }
    }
    // The render is as long as that, frame for frame.
    RhythmRenderer renderer(FourAgainstThree(), false, 44100);
    std::string problem;
    ASSERT_TRUE(renderer.Prepare(samples, problem)) << problem;
    EXPECT_EQ(renderer.GetTotalFrames(), RhythmRenderer::LengthOf(FourAgainstThree(), false, 44100));
    EXPECT_EQ(static_cast<int64_t>(RenderAll(renderer).size() / 2), renderer.GetTotalFrames());

    // Too long to work out is refused before a sample is looked at (this
    // one is not there).
    Rhythm endless = Plain(2147483647, 16, 2147483647);
    endless.m_wheels[0].m_samples.assign(16, 1);
    RhythmRenderer refused(endless, false, 44100);
    EXPECT_FALSE(refused.Prepare(samples, problem));
    EXPECT_EQ(problem, "the rhythm lasts too long to be rendered");
}

// What each format is written as for a length: WAV up to what its 32-bit
// sizes hold, RF64 beyond; FLAC up to its 36-bit count; what no format
// holds is refused, saying how long it would last.
TEST(AudioExporterPlanTest, EachFormatHoldsWhatItCanAndALongWavIsRf64)
{
    using Format = AudioExporter::Format;
    const int64_t sevenHours = int64_t{16} * 1600 * 44100 + Mixer::kFadeFrames;
    struct Case
    {
        Format format;
        int64_t frames;
        int sndfileFormat; // 0: refused
        const char* said;  // part of the refusal
    };
    const Case cases[] = {
        {Format::Wav16, 44100, SF_FORMAT_WAV | SF_FORMAT_PCM_16, ""},
        {Format::Wav16, AudioExporter::MaxWavFrames(Format::Wav16), SF_FORMAT_WAV | SF_FORMAT_PCM_16, ""},
        {Format::Wav16, AudioExporter::MaxWavFrames(Format::Wav16) + 1, SF_FORMAT_RF64 | SF_FORMAT_PCM_16, ""},
        {Format::Wav16, sevenHours, SF_FORMAT_RF64 | SF_FORMAT_PCM_16, ""},
        {Format::Wav24, AudioExporter::MaxWavFrames(Format::Wav24) + 1, SF_FORMAT_RF64 | SF_FORMAT_PCM_24, ""},
        {Format::Flac, sevenHours, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, ""},
        {Format::Flac, AudioExporter::kMaxFlacFrames + 1, 0, "a FLAC file holds at most"},
        {Format::OggVorbis, AudioExporter::kMaxFlacFrames + 1, SF_FORMAT_OGG | SF_FORMAT_VORBIS, ""},
        {Format::OggVorbis, RhythmRenderer::kTooLong, 0, "the audio would last longer than any audio file can hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AudioExporter::FormatName(c.format)) + " of " + std::to_string(c.frames));
        AudioExporter::Plan plan;
        std::string problem;
        const bool planned = AudioExporter::PlanFor(c.format, 44100, c.frames, plan, problem);
        EXPECT_EQ(planned, c.sndfileFormat != 0) << problem;
        if (!planned) {
            EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
            continue;
        }
        EXPECT_EQ(plan.sndfileFormat, c.sndfileFormat);
        EXPECT_EQ(plan.rf64, (c.sndfileFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_RF64);
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = plan.sndfileFormat;
        EXPECT_TRUE(sf_format_check(&info)) << "libsndfile writes it";
        // A WAV file's sizes, its 44-byte header included, fit in 32 bits.
        if (plan.sndfileFormat == (SF_FORMAT_WAV | SF_FORMAT_PCM_16)) {
            EXPECT_LE(c.frames * 4 + 44, int64_t{0xFFFFFFFF});
        }
        // Uncompressed, the room asked for is the samples and the header.
        if (c.format == Format::Wav16) {
            EXPECT_GE(plan.bytes, uint64_t(c.frames) * 4 + 44);
            EXPECT_LE(plan.bytes, uint64_t(c.frames) * 4 + 8192);
        }
    }
    // The longest WAV is as long as 32 bits allow, less the header's room.
    EXPECT_GT(AudioExporter::MaxWavFrames(Format::Wav16) * 4, int64_t{0xFFFFFFFF} - 8192);

    EXPECT_FALSE(AudioExporter::IsLong(int64_t{3600} * 44100, 44100));
    EXPECT_TRUE(AudioExporter::IsLong(int64_t{3600} * 44100 + 1, 44100));
    EXPECT_EQ(AudioExporter::DurationText(sevenHours, 44100), "7 h 6 min");
    EXPECT_EQ(AudioExporter::DurationText(int64_t{3125} * 44100, 44100), "52 min 5 s");
    EXPECT_EQ(AudioExporter::DurationText(2 * 44100 + Mixer::kFadeFrames, 44100), "2.0 s");
    EXPECT_EQ(AudioExporter::DurationText(94704028833, 44100), "about 25 days");
    EXPECT_EQ(AudioExporter::SizeText(4515840000), "4.5 GB");
    EXPECT_EQ(AudioExporter::SizeText(812000), "812 kB");
}

// How long a second of the densest sound is as Ogg Vorbis: the room asked
// for an Ogg file is more than that.
TEST_F(RhythmRendererTest, OggRoomCoversWhiteNoise)
{
    const std::string path = folder.Path("noise.ogg");
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::minstd_rand random(1);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    std::vector<int16_t> second(48000 * 2);
    const int seconds = 10;
    for (int s = 0; s < seconds; ++s) {
        for (int16_t& value : second) {
            value = static_cast<int16_t>(sample(random));
        }
        sf_writef_short(file, second.data(), 48000);
    }
    sf_close(file);
    const uint64_t bytes = ReadBytes(path).size();
    EXPECT_LT(bytes, seconds * AudioExporter::kOggBytesPerSecond);
    std::printf("white noise as Ogg Vorbis: %llu bytes a second\n", static_cast<unsigned long long>(bytes / seconds));
}

// Before a sample is written the disk is asked for its room; a disk that
// fills during the export (another program writing) is named as full, for
// every format, and no file is left.
TEST_F(RhythmRendererTest, AFullDiskIsFoundBeforeAndNamedDuringTheExport)
{
    SmallDisk disk(folder.Path("small"), 4096);
    if (!disk.IsOk()) {
        GTEST_SKIP() << disk.Why();
    }
    std::string problem;
    {
        // 30 s of 16-bit stereo: 5.3 MB on a disk of 4 MB.
        Rhythm rhythm = FourAgainstThree();
        for (WheelRhythm& wheel : rhythm.m_wheels) {
            wheel.m_loopCount = 30;
        }
        RhythmRenderer renderer(rhythm, false, 44100);
        ASSERT_TRUE(renderer.Prepare(samples, problem)) << problem;
        bool rendered = false;
        const auto result = AudioExporter::Export(
            renderer, disk.Path("long.wav"), AudioExporter::Format::Wav16,
            [&](int64_t, int64_t) { return rendered = true; }, problem);
        EXPECT_EQ(result, AudioExporter::Result::Failed);
        EXPECT_FALSE(rendered);
        EXPECT_NE(problem.find("not enough room on the disk: 30 s of WAV 16-bit needs up to 5.3 MB, and 4.2 MB is free"),
                  std::string::npos)
            << problem;
        EXPECT_TRUE(folder.Entries(disk.Path("")).empty());
    }
    const struct
    {
        const char* name;
        AudioExporter::Format format;
    } cases[] = {
        {"full.wav", AudioExporter::Format::Wav16},
        {"full.flac", AudioExporter::Format::Flac},
        {"full.ogg", AudioExporter::Format::OggVorbis},
    };
    // 20 s: room enough for each format, and more than the last page of the
    // file can take once the disk is full.
    Rhythm rhythm = FourAgainstThree();
    for (WheelRhythm& wheel : rhythm.m_wheels) {
        wheel.m_loopCount = 20;
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RhythmRenderer renderer(rhythm, false, 44100);
        ASSERT_TRUE(renderer.Prepare(samples, problem)) << problem;
        bool filled = false;
        const auto result = AudioExporter::Export(
            renderer, disk.Path(c.name), c.format,
            [&](int64_t, int64_t) {
                if (!filled) {
                    filled = true;
                    EXPECT_TRUE(SmallDisk::Fill(disk.Path("filler")));
                }
                return true;
            },
            problem);
        EXPECT_TRUE(filled);
        EXPECT_EQ(result, AudioExporter::Result::Failed);
        const std::string ending = "No space left on device";
        EXPECT_TRUE(problem.size() >= ending.size() &&
                    problem.compare(problem.size() - ending.size(), ending.size(), ending) == 0)
            << problem;
        EXPECT_EQ(folder.Entries(disk.Path("")), std::set<std::string>{"filler"});
        std::remove(disk.Path("filler").c_str());
    }
}

} // namespace
