// SPDX-License-Identifier: MIT
// The practice aids in the offline render, which plays them through the same
// clock and tracks as playback: the count-in before the wheels (only when
// asked for), the guide click on every beat with its accent where the wheels
// line up, the trainer's tempo changing exactly on cycle boundaries, and the
// drill's silent cycles. Every frame is checked against one worked out here
// beat by beat, independently of the program's arithmetic.
#include "RhythmRenderer.h"

#include "Mixer.h"
#include "RhythmTempo.h"
#include "TempFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace
{

// Every sound is 100 frames of one level, so where each one starts and what
// it adds to the mix show in the output.
constexpr int kSoundFrames = 100;
constexpr int16_t kWheel1 = 8000;
constexpr int16_t kWheel2 = 1000;
constexpr int16_t kAccent = 4000;
constexpr int16_t kNormal = 2000;
constexpr int16_t kCountIn = 6000;
// At full volume a sound comes out at half its level (the master gain).
constexpr int kGainDivisor = 2;

std::string WriteLevel(const TempFolder& folder, const std::string& name, int16_t level)
{
    const std::string path = folder.Path(name);
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = 44100;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr);
    const std::vector<int16_t> frames(kSoundFrames, level);
    sf_writef_short(file, frames.data(), kSoundFrames);
    sf_close(file);
    return path;
}

WheelRhythm Wheel(std::vector<int> samples, int loops, int turn)
{
    WheelRhythm wheel;
    wheel.m_icons.assign(samples.size(), 1);
    wheel.m_volumes.assign(samples.size(), 255);
    wheel.m_samples = std::move(samples);
    wheel.m_loopCount = loops;
    wheel.m_turnBeats = turn;
    return wheel;
}

std::vector<int16_t> RenderAll(RhythmRenderer& renderer)
{
    std::vector<int16_t> out;
    std::vector<int16_t> block(1000 * 2);
    while (int frames = renderer.Render(block.data(), 1000)) {
        out.insert(out.end(), block.begin(), block.begin() + frames * 2);
    }
    return out;
}

// Frames where the left channel turns from silence to sound, with the level
// it starts at.
std::map<int64_t, int> Starts(const std::vector<int16_t>& stereo)
{
    std::map<int64_t, int> starts;
    for (size_t f = 0; 2 * f < stereo.size(); ++f) {
        if (stereo[2 * f] != 0 && (f == 0 || stereo[2 * f - 2] == 0)) {
            starts[static_cast<int64_t>(f)] = stereo[2 * f];
        }
    }
    return starts;
}

__extension__ typedef __int128 Wide;

// The expected timeline: a tempo (hundredths of a BPM) per 4-beat cycle; the
// frame of beat `whole` + num/den of the wheels (the count-in's beats are
// negative), adding the beats one at a time, each at its cycle's tempo, as
// fractions over one denominator, and rounding once.
struct Timeline
{
    std::vector<int> tempos; // cycle k plays tempos[min(k, size - 1)]
    int countInBeats;
    int rate;

    int TempoOf(int64_t beat) const
    {
        const int64_t cycle = beat < 0 ? 0 : beat / 4;
        return tempos[static_cast<size_t>(std::min<int64_t>(cycle, static_cast<int64_t>(tempos.size()) - 1))];
    }

    int64_t Frame(int64_t whole, int num = 0, int den = 1) const
    {
        // A beat at h hundredths of a BPM lasts 6000 / h seconds.
        int64_t common = 1;
        for (int h : tempos) {
            common = std::lcm(common, int64_t(h));
        }
        Wide sum = 0;
        for (int64_t beat = -countInBeats; beat < whole; ++beat) {
            sum += common / TempoOf(beat) * 6000 * rate * den;
        }
        sum += common / TempoOf(whole) * 6000 * rate * num;
        const Wide d = Wide(common) * den;
        return static_cast<int64_t>((2 * sum + d) / (2 * d));
    }
};

class PracticeRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsOk());
        samples = {WriteLevel(folder, "a.wav", kWheel1), WriteLevel(folder, "b.wav", kWheel2)};
        clicks = {WriteLevel(folder, "accent.wav", kAccent), WriteLevel(folder, "click.wav", kNormal),
                  WriteLevel(folder, "count-in.wav", kCountIn)};
    }

    // 3 against 4: one sound a turn of 4 beats on wheel 1, three evenly in
    // the same 4 beats on wheel 2; each turn is a cycle. Four cycles.
    static Rhythm ThreeAgainstFour()
    {
        Rhythm rhythm;
        RhythmTempo::Set(rhythm, Tempo::FromHundredthsBpm(3750));
        rhythm.m_wheels.push_back(Wheel({0, -1, -1, -1}, 4, 4));
        rhythm.m_wheels.push_back(Wheel({1, 1, 1}, 4, 4));
        return rhythm;
    }

    std::vector<int16_t> Render(const Rhythm& rhythm, bool countIn, int rate, int64_t& total)
    {
        RhythmRenderer renderer(rhythm, false, rate, countIn);
        renderer.SetClickPaths(clicks);
        std::string problem;
        EXPECT_TRUE(renderer.Prepare(samples, problem)) << problem;
        total = renderer.GetTotalFrames();
        EXPECT_EQ(total, RhythmRenderer::LengthOf(rhythm, false, rate, countIn));
        return RenderAll(renderer);
    }

    TempFolder folder;
    std::vector<std::string> samples;
    std::vector<std::string> clicks;
};

TEST_F(PracticeRenderTest, CountInClickTrainerAndDrillOnTheirExactFrames)
{
    Rhythm rhythm = ThreeAgainstFour();
    PracticeSettings& practice = rhythm.m_practice;
    practice.m_countInBars = 1;
    practice.m_click = ClickLevel::kHigh;
    // 37.5, 37.75, 38, 38.25 BPM: beats of no whole number of frames.
    practice.m_trainer = true;
    practice.m_trainerFrom = 3750;
    practice.m_trainerTo = 3825;
    practice.m_trainerStep = 25;
    practice.m_trainerEvery = 1;
    // Cycles 1 and 3 silence wheel 2; the click keeps going.
    practice.m_drill = true;
    practice.m_drillWheels = {1};

    struct Case
    {
        bool countIn;
        int rate;
    };
    for (const Case c : {Case{true, 44100}, Case{false, 44100}, Case{true, 48000}}) {
        SCOPED_TRACE(std::to_string(c.rate) + (c.countIn ? " with count-in" : " without count-in"));
        const Timeline timeline{{3750, 3775, 3800, 3825}, c.countIn ? 4 : 0, c.rate};
        std::map<int64_t, int> expected;
        for (int beat = -timeline.countInBeats; beat < 0; ++beat) {
            expected[timeline.Frame(beat)] = kCountIn / kGainDivisor;
        }
        for (int beat = 0; beat < 16; ++beat) {
            const bool cycleStart = beat % 4 == 0;
            const bool sounding = (beat / 4) % 2 == 0;
            expected[timeline.Frame(beat)] = cycleStart ? (kAccent + kWheel1 + (sounding ? kWheel2 : 0)) / kGainDivisor
                                                        : kNormal / kGainDivisor;
            if (cycleStart && sounding) {
                expected[timeline.Frame(beat, 4, 3)] = kWheel2 / kGainDivisor;
                expected[timeline.Frame(beat, 8, 3)] = kWheel2 / kGainDivisor;
            }
        }
        int64_t total = 0;
        const std::vector<int16_t> out = Render(rhythm, c.countIn, c.rate, total);
        EXPECT_EQ(total, timeline.Frame(16) + Mixer::kFadeFrames);
        EXPECT_EQ(static_cast<int64_t>(out.size() / 2), total);
        const std::map<int64_t, int> starts = Starts(out);
        if (c.rate == 44100) {
            EXPECT_EQ(starts, expected);
        } else {
            // Converted to another rate, a sound's first frame is
            // interpolated: only where each starts is exact.
            std::vector<int64_t> frames;
            std::vector<int64_t> expectedFrames;
            for (const auto& start : starts) {
                frames.push_back(start.first);
            }
            for (const auto& start : expected) {
                expectedFrames.push_back(start.first);
            }
            EXPECT_EQ(frames, expectedFrames);
        }
    }
}

// The teacher's session: 3 against 4 at 40 BPM with a count-in and the
// guide click, 4 BPM faster every 2 cycles up to 80, every second pair of
// cycles silent. Exported under repeat it lasts until the trainer has held
// 80 BPM for one step (22 cycles), rounded up to whole rounds of the drill
// (24), and every sound is where playback puts it.
TEST_F(PracticeRenderTest, TheTeachersSessionExportsAsItPlays)
{
    Rhythm rhythm = ThreeAgainstFour();
    RhythmTempo::Set(rhythm, Tempo::FromHundredthsBpm(4000));
    PracticeSettings& practice = rhythm.m_practice;
    practice.m_countInBars = 1;
    practice.m_click = ClickLevel::kHigh;
    practice.m_trainer = true;
    practice.m_trainerFrom = 4000;
    practice.m_trainerTo = 8000;
    practice.m_trainerEvery = 2;
    practice.m_drill = true;
    practice.m_drillSounding = 2;
    practice.m_drillSilent = 2;

    Timeline timeline{{}, 4, 44100};
    for (int cycle = 0; cycle < 24; ++cycle) {
        timeline.tempos.push_back(std::min(4000 + cycle / 2 * 400, 8000));
    }
    std::map<int64_t, int> expected;
    for (int beat = -4; beat < 0; ++beat) {
        expected[timeline.Frame(beat)] = kCountIn / kGainDivisor;
    }
    for (int beat = 0; beat < 24 * 4; ++beat) {
        const bool cycleStart = beat % 4 == 0;
        const bool sounding = (beat / 4) % 4 < 2;
        const int wheels = sounding && cycleStart ? kWheel1 + kWheel2 : 0;
        expected[timeline.Frame(beat)] = ((cycleStart ? kAccent : kNormal) + wheels) / kGainDivisor;
        if (cycleStart && sounding) {
            expected[timeline.Frame(beat, 4, 3)] = kWheel2 / kGainDivisor;
            expected[timeline.Frame(beat, 8, 3)] = kWheel2 / kGainDivisor;
        }
    }
    RhythmRenderer renderer(rhythm, true, 44100, true);
    renderer.SetClickPaths(clicks);
    std::string problem;
    ASSERT_TRUE(renderer.Prepare(samples, problem)) << problem;
    EXPECT_EQ(renderer.GetTotalFrames(), timeline.Frame(24 * 4) + Mixer::kFadeFrames);
    EXPECT_EQ(Starts(RenderAll(renderer)), expected);
}

// Without the count-in asked for, nothing of it is heard and the wheels
// start the render; without any practice setting the render is what it was.
TEST_F(PracticeRenderTest, WithoutPracticeTheRenderIsTheWheelsAlone)
{
    Rhythm rhythm = ThreeAgainstFour();
    rhythm.m_practice.m_countInBars = 2;
    const Timeline timeline{{3750}, 0, 44100};
    std::map<int64_t, int> expected;
    for (int beat = 0; beat < 16; beat += 4) {
        expected[timeline.Frame(beat)] = (kWheel1 + kWheel2) / kGainDivisor;
        expected[timeline.Frame(beat, 4, 3)] = kWheel2 / kGainDivisor;
        expected[timeline.Frame(beat, 8, 3)] = kWheel2 / kGainDivisor;
    }
    for (const bool countIn : {false, true}) {
        SCOPED_TRACE(countIn ? "count-in of two bars" : "no count-in");
        int64_t total = 0;
        const std::vector<int16_t> out = Render(rhythm, countIn, 44100, total);
        const int64_t shift = countIn ? timeline.Frame(8) : 0;
        std::map<int64_t, int> shifted;
        for (const auto& [frame, level] : expected) {
            shifted[frame + shift] = level;
        }
        for (int beat = 0; countIn && beat < 8; ++beat) {
            shifted[timeline.Frame(beat)] = kCountIn / kGainDivisor;
        }
        EXPECT_EQ(Starts(out), shifted);
        EXPECT_EQ(total, timeline.Frame(16) + shift + Mixer::kFadeFrames);
    }
}

// The click sounds shipped in resource/clicks load, and the accent, the
// other beats and the count-in are three different sounds, each over well
// before the next beat.
TEST_F(PracticeRenderTest, TheShippedClicksAreThreeDistinctShortSounds)
{
    wxSetEnv("DROVANA_DATA_DIR", SourceDir());
    Rhythm rhythm = ThreeAgainstFour();
    rhythm.m_wheels[0].m_samples = {-1, -1, -1, -1};
    rhythm.m_wheels[1].m_samples = {-1, -1, -1};
    rhythm.m_practice.m_countInBars = 1;
    rhythm.m_practice.m_click = ClickLevel::kHigh;
    RhythmRenderer renderer(rhythm, false, 44100, true);
    std::string problem;
    const bool prepared = renderer.Prepare(samples, problem);
    wxUnsetEnv("DROVANA_DATA_DIR");
    ASSERT_TRUE(prepared) << problem;
    const std::vector<int16_t> out = RenderAll(renderer);
    const Timeline timeline{{3750}, 4, 44100};
    // The first 20 ms of the sound starting at beat b, left channel.
    const auto sound = [&out, &timeline](int beat) {
        std::vector<int16_t> left;
        const int64_t from = timeline.Frame(beat);
        for (int64_t f = from; f < from + 882; ++f) {
            left.push_back(out[static_cast<size_t>(2 * f)]);
        }
        return left;
    };
    const std::vector<int16_t> countIn = sound(-4);
    const std::vector<int16_t> accent = sound(0);
    const std::vector<int16_t> normal = sound(1);
    EXPECT_NE(countIn, accent);
    EXPECT_NE(accent, normal);
    EXPECT_NE(normal, countIn);
    // Every count-in click alike, every accent alike.
    EXPECT_EQ(sound(-1), countIn);
    EXPECT_EQ(sound(4), accent);
    EXPECT_EQ(sound(2), normal);
    // Each starts on its beat (rising from 0 at its first frame) and is over
    // before the next one.
    for (int beat = -4; beat < 16; ++beat) {
        const int64_t frame = timeline.Frame(beat);
        if (frame > 0) {
            EXPECT_EQ(out[static_cast<size_t>(2 * (frame - 1))], 0) << beat;
        }
        EXPECT_NE(out[static_cast<size_t>(2 * (frame + 1))], 0) << beat;
        EXPECT_EQ(out[static_cast<size_t>(2 * (timeline.Frame(beat + 1) - 1))], 0) << beat;
    }
}

} // namespace
