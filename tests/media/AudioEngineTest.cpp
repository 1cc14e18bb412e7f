// SPDX-License-Identifier: MIT
#include "AudioEngine.h"

#include "AudioFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace audiotest;

namespace
{
constexpr int kToneFrames = 1000;
constexpr int kLongFrames = 20000;
// How far ahead of the output clock the tests schedule. The device is paused
// while commands are given, so that they are all handed over before their
// frames render however slowly the test runs; paused, the device writes
// silence that shifts the whole capture but no distance inside it.
constexpr double kLead = 0.1;
constexpr int kLow = 65;
constexpr int kMedium = 130;
// A dead device must not hang the run; this is no timing check.
constexpr auto kGuard = std::chrono::seconds(20);

constexpr int kFade = Mixer::kFadeFrames;

// The tone alone at volume: volume / 255 of it, times the mix's master gain.
int16_t AtVolume(int volume)
{
    return static_cast<int16_t>(std::lrint(kAmplitude * (static_cast<float>(volume) / AudioEngine::kMaxVolume) *
                                           Mixer::kMasterGain));
}

const int16_t kFull = AtVolume(AudioEngine::kMaxVolume);

// The layer with every buffer its callback renders kept as well, in the
// frames of the output clock: unlike the disk driver's file, which starts
// afresh with every device opened and takes the silence SDL writes while a
// device is paused, this stream is the clock's own, across reopenings.
class RenderedStream : public AudioEngine
{
public:
    // The device's thread calls Tee until the device is closed: closed here,
    // before the members it writes to go, not by the base after them.
    ~RenderedStream() override { Close(); }

    std::vector<int16_t> Rendered() const
    {
        std::lock_guard<std::mutex> guard(m_renderedLock);
        return m_rendered;
    }
    // Before a device is opened with the clock at 0 (Init).
    void ClearRendered()
    {
        std::lock_guard<std::mutex> guard(m_renderedLock);
        m_rendered.clear();
    }

protected:
    SDL_AudioDeviceID OpenSdlDevice(const char* name, const SDL_AudioSpec& wanted, SDL_AudioSpec& obtained) override
    {
        m_callback = wanted.callback;
        m_userdata = wanted.userdata;
        SDL_AudioSpec teed = wanted;
        teed.callback = &RenderedStream::Tee;
        teed.userdata = this;
        return AudioEngine::OpenSdlDevice(name, teed, obtained);
    }

private:
    static void SDLCALL Tee(void* self, Uint8* stream, int length)
    {
        auto* engine = static_cast<RenderedStream*>(self);
        engine->m_callback(engine->m_userdata, stream, length);
        const auto* samples = reinterpret_cast<const int16_t*>(stream);
        std::lock_guard<std::mutex> guard(engine->m_renderedLock);
        engine->m_rendered.insert(engine->m_rendered.end(), samples,
                                  samples + static_cast<std::size_t>(length) / sizeof(int16_t));
    }

    SDL_AudioCallback m_callback = nullptr;
    void* m_userdata = nullptr;
    mutable std::mutex m_renderedLock;
    std::vector<int16_t> m_rendered;
};

class AudioEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tone = m_folder.File("tone.wav");
        m_long = m_folder.File("long.wav");
        ASSERT_TRUE(WriteSound(m_tone, ConstantFrames(kToneFrames, kAmplitude), 1, kRate));
        ASSERT_TRUE(WriteSound(m_long, ConstantFrames(kLongFrames, kAmplitude), 1, kRate));
    }

    // Opens the device with the given number of channels and loads the two
    // samples.
    void Open(int channels = AudioEngine::kMaxChannels)
    {
        ASSERT_TRUE(m_engine.Init(kRate, channels, 0)) << "error " << m_engine.GetError();
        m_toneSample = m_engine.LoadSample(m_tone);
        m_longSample = m_engine.LoadSample(m_long);
        ASSERT_NE(m_toneSample, nullptr);
        ASSERT_NE(m_longSample, nullptr);
    }

    // Pauses the output and answers a time on a frame boundary ahead of the
    // output clock; Resume() lets it render.
    double Hold()
    {
        EXPECT_TRUE(m_engine.SetPaused(true));
        return std::ceil((m_engine.GetOutputTime() + kLead) * kRate) / kRate;
    }

    void Resume()
    {
        m_engine.ClearCommandTime();
        EXPECT_TRUE(m_engine.SetPaused(false));
    }

    static double Frames(int frames) { return static_cast<double>(frames) / kRate; }

    void At(double seconds) { m_engine.SetCommandTime(seconds); }

    void RunUntil(double outputSeconds)
    {
        const auto guard = std::chrono::steady_clock::now() + kGuard;
        while (m_engine.GetOutputTime() < outputSeconds) {
            ASSERT_LT(std::chrono::steady_clock::now(), guard) << "the output clock stopped";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Waits until the idle output has closed its device; answers the
    // highest reading of the output clock taken before it closed.
    double RunUntilSuspended()
    {
        const auto guard = std::chrono::steady_clock::now() + kGuard;
        double highest = 0.0;
        while (!m_engine.IsSuspended()) {
            highest = std::max(highest, m_engine.GetOutputTime());
            if (std::chrono::steady_clock::now() > guard) {
                ADD_FAILURE() << "the idle output was not closed";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return highest;
    }

    std::vector<int16_t> Capture()
    {
        m_engine.Close();
        return m_disk.Read();
    }

    TempFolder m_folder;
    DiskOutput m_disk{m_folder};
    RenderedStream m_engine;
    std::string m_tone;
    std::string m_long;
    SampleData* m_toneSample = nullptr;
    SampleData* m_longSample = nullptr;
};
} // namespace

TEST_F(AudioEngineTest, ScheduledCommandsLandOnTheirFrames)
{
    Open();
    const double t0 = Hold();
    At(t0);
    const int first = m_engine.Play(m_longSample);
    At(t0 + 0.05);
    EXPECT_TRUE(m_engine.SetVolume(first, kLow));
    At(t0 + 0.1);
    EXPECT_TRUE(m_engine.Stop(first));
    At(t0 + 0.25);
    EXPECT_GE(m_engine.Play(m_toneSample), 0);
    // Stopped before its first frame: never heard.
    At(t0 + 0.3);
    const int cancelled = m_engine.Play(m_toneSample);
    At(t0 + 0.29);
    EXPECT_TRUE(m_engine.Stop(cancelled));
    Resume();
    ASSERT_GE(first, 0);
    RunUntil(t0 + 0.4);

    const std::vector<int16_t> out = Capture();
    const long onset = FirstSound(out);
    ASSERT_GE(onset, 0);
    const std::size_t o = static_cast<std::size_t>(onset);
    EXPECT_EQ(Left(out, o), kFull);
    EXPECT_EQ(Left(out, o + 2204), kFull);
    // 0.05 s: the volume ramps down.
    EXPECT_LT(Left(out, o + 2205), kFull);
    EXPECT_GT(Left(out, o + 2205 + kFade - 2), AtVolume(kLow));
    EXPECT_EQ(Left(out, o + 2205 + kFade - 1), AtVolume(kLow));
    EXPECT_EQ(Left(out, o + 4409), AtVolume(kLow));
    // Stopped at 0.1 s: the fade starts on the frame.
    EXPECT_LT(Left(out, o + 4410), AtVolume(kLow));
    EXPECT_EQ(FirstSilence(out, o), onset + 4410 + kFade - 1);
    EXPECT_EQ(FirstSound(out, o + 4410 + kFade), onset + 11025); // 0.25 s
    EXPECT_EQ(FirstSilence(out, o + 11025), onset + 11025 + kToneFrames);
    EXPECT_EQ(FirstSound(out, o + 11025 + kToneFrames), -1);
}

TEST_F(AudioEngineTest, PlaysAtFullAndLowVolumeKeepTheirRatio)
{
    Open();
    const double t0 = Hold();
    At(t0);
    EXPECT_GE(m_engine.Play(m_toneSample), 0);
    At(t0 + 0.1);
    const int low = m_engine.Play(m_toneSample);
    EXPECT_TRUE(m_engine.SetVolume(low, kLow));
    Resume();
    RunUntil(t0 + 0.2);

    const std::vector<int16_t> out = Capture();
    const long loud = FirstSound(out);
    ASSERT_GE(loud, 0);
    const long quiet = FirstSound(out, static_cast<std::size_t>(loud) + kToneFrames);
    ASSERT_EQ(quiet, loud + 4410);
    const double ratio = static_cast<double>(Left(out, static_cast<std::size_t>(quiet) + 10)) /
                         Left(out, static_cast<std::size_t>(loud) + 10);
    EXPECT_NEAR(ratio, static_cast<double>(kLow) / AudioEngine::kMaxVolume, 1.0 / kAmplitude);
}

TEST_F(AudioEngineTest, ImmediatePlayStartsWithinOneBufferOfTheClock)
{
    Open();
    const double t0 = Hold();
    At(t0);
    ASSERT_GE(m_engine.Play(m_toneSample), 0);
    Resume();
    RunUntil(t0 + 0.1);

    const double clock = m_engine.GetOutputTime();
    ASSERT_GE(m_engine.Play(m_toneSample), 0);
    RunUntil(clock + 0.1);

    const std::vector<int16_t> out = Capture();
    const long marker = FirstSound(out);
    ASSERT_GE(marker, 0);
    const long immediate = FirstSound(out, static_cast<std::size_t>(marker) + kToneFrames);
    ASSERT_GE(immediate, 0);
    // Where the immediate play landed, in frames of the output clock.
    const double landed = static_cast<double>(immediate - marker) + std::llround(t0 * kRate);
    EXPECT_LE(std::fabs(landed - clock * kRate), static_cast<double>(AudioEngine::kBufferFrames));
}

TEST_F(AudioEngineTest, ChannelsAreBusyUntilTheirEndOrStop)
{
    Open();
    const double t0 = Hold();
    At(t0);
    std::set<int> channels;
    for (int i = 0; i < AudioEngine::kMaxChannels; ++i) {
        channels.insert(m_engine.Play(m_toneSample));
    }
    EXPECT_EQ(channels.size(), static_cast<std::size_t>(AudioEngine::kMaxChannels));
    EXPECT_EQ(channels.count(-1), 0u);

    EXPECT_EQ(m_engine.Play(m_toneSample), -1);
    EXPECT_EQ(m_engine.GetError(), kAudioErrChannelAlloc);

    // Halfway through the sounds every voice is still busy, until one stops
    // and its fade has ended.
    At(t0 + Frames(kToneFrames / 2));
    EXPECT_EQ(m_engine.Play(m_toneSample), -1);
    EXPECT_TRUE(m_engine.Stop(*channels.rbegin()));
    EXPECT_EQ(m_engine.Play(m_toneSample), -1);
    At(t0 + Frames(kToneFrames / 2 + kFade - 1));
    EXPECT_EQ(m_engine.Play(m_toneSample), -1);
    At(t0 + Frames(kToneFrames / 2 + kFade));
    EXPECT_GE(m_engine.Play(m_toneSample), 0);
    EXPECT_EQ(m_engine.Play(m_toneSample), -1);

    // Once the sample has ended, all voices are free again.
    At(t0 + Frames(kToneFrames));
    for (int i = 0; i < AudioEngine::kMaxChannels - 1; ++i) {
        EXPECT_GE(m_engine.Play(m_toneSample), 0);
    }
}

TEST_F(AudioEngineTest, StaleHandleLeavesTheVoicesNewSoundAlone)
{
    Open(1);
    const double t0 = Hold();
    At(t0);
    const int old = m_engine.Play(m_toneSample);
    At(t0 + Frames(2000));
    const int current = m_engine.Play(m_toneSample);
    ASSERT_GE(old, 0);
    ASSERT_GE(current, 0);
    EXPECT_NE(old, current);

    At(t0 + Frames(2500));
    EXPECT_FALSE(m_engine.Stop(old));
    EXPECT_EQ(m_engine.GetError(), kAudioErrInvalidParam);
    EXPECT_FALSE(m_engine.SetVolume(old, 0));
    EXPECT_EQ(m_engine.GetVolume(old), -1);
    EXPECT_TRUE(m_engine.SetVolume(current, kMedium));
    EXPECT_EQ(m_engine.GetVolume(current), kMedium);
    Resume();
    RunUntil(t0 + Frames(4000));

    const std::vector<int16_t> out = Capture();
    const long first = FirstSound(out);
    ASSERT_GE(first, 0);
    const std::size_t second = static_cast<std::size_t>(first) + 2000;
    EXPECT_EQ(FirstSound(out, static_cast<std::size_t>(first) + kToneFrames), static_cast<long>(second));
    EXPECT_EQ(Left(out, second + 499), kFull);
    EXPECT_EQ(Left(out, second + 500 + kFade - 1), AtVolume(kMedium));
    EXPECT_EQ(FirstSilence(out, second), static_cast<long>(second + kToneFrames));
}

TEST_F(AudioEngineTest, VolumesClampAndInvalidHandlesAreRefused)
{
    Open();
    const int channel = m_engine.Play(m_longSample);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(m_engine.GetVolume(channel), AudioEngine::kDefaultVolume);

    const std::pair<int, int> volumes[] = {{300, 255}, {-5, 0}, {kLow, kLow}, {256, 255}, {0, 0}};
    for (const auto& [asked, kept] : volumes) {
        EXPECT_TRUE(m_engine.SetVolume(channel, asked)) << asked;
        EXPECT_EQ(m_engine.GetVolume(channel), kept) << asked;
    }

    // Handles that never named a sound: none, a voice never used, a use count
    // not reached yet, the right count on another voice.
    const int invalid[] = {-1, 0, 7, channel + (1 << 20), channel + 1};
    for (int handle : invalid) {
        SCOPED_TRACE(handle);
        EXPECT_FALSE(m_engine.Stop(handle));
        EXPECT_FALSE(m_engine.SetVolume(handle, kLow));
        EXPECT_EQ(m_engine.GetVolume(handle), -1);
        EXPECT_EQ(m_engine.GetError(), kAudioErrInvalidParam);
    }
    EXPECT_EQ(m_engine.GetVolume(channel), 0);
}

TEST_F(AudioEngineTest, RefusedCallsLeaveTheirErrorCode)
{
    ASSERT_TRUE(WriteText(m_folder.File("notes.wav"), "no sound here\n"));
    EXPECT_EQ(m_engine.LoadSample(m_tone), nullptr);
    EXPECT_EQ(m_engine.GetError(), kAudioErrUninitialized);
    EXPECT_EQ(m_engine.Play(nullptr), -1);
    EXPECT_EQ(m_engine.GetError(), kAudioErrUninitialized);

    struct Case
    {
        std::string name;
        std::function<bool()> call;
        int error;
    };
    const std::vector<Case> beforeInit = {
        {"unknown output", [&] { return m_engine.SetOutput(5); }, kAudioErrInvalidParam},
        {"negative driver", [&] { return m_engine.SetDriver(-1); }, kAudioErrInvalidParam},
        {"unknown mixer", [&] { return m_engine.SetMixer(3); }, kAudioErrInvalidParam},
        {"no rate", [&] { return m_engine.Init(0, 32, 0); }, kAudioErrInvalidParam},
        {"too many channels", [&] { return m_engine.Init(kRate, 33, 0); }, kAudioErrInvalidParam},
    };
    for (const Case& c : beforeInit) {
        EXPECT_FALSE(c.call()) << c.name;
        EXPECT_EQ(m_engine.GetError(), c.error) << c.name;
        EXPECT_FALSE(m_engine.IsOpen()) << c.name;
    }

    Open();
    const std::vector<Case> afterInit = {
        {"missing file", [&] { return m_engine.LoadSample(m_folder.File("absent.wav")) != nullptr; },
         kAudioErrFileNotFound},
        {"not a sound", [&] { return m_engine.LoadSample(m_folder.File("notes.wav")) != nullptr; },
         kAudioErrFileFormat},
        {"sample not loaded here", [&] { return m_engine.Play(reinterpret_cast<SampleData*>(this)) >= 0; },
         kAudioErrInvalidParam},
        {"output after init", [&] { return m_engine.SetOutput(AudioEngine::kOutputAuto); },
         kAudioErrAlreadyInitialized},
        {"second init", [&] { return m_engine.Init(kRate, 32, 0); }, kAudioErrAlreadyInitialized},
    };
    for (const Case& c : afterInit) {
        EXPECT_FALSE(c.call()) << c.name;
        EXPECT_EQ(m_engine.GetError(), c.error) << c.name;
    }

    // A freed sample no longer plays.
    EXPECT_TRUE(m_engine.FreeSample(m_toneSample));
    EXPECT_EQ(m_engine.Play(m_toneSample), -1);
    EXPECT_FALSE(m_engine.FreeSample(m_toneSample));
}

TEST_F(AudioEngineTest, DeviceThatCannotOpenReportsInitError)
{
    setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    EXPECT_FALSE(m_engine.Init(kRate, AudioEngine::kMaxChannels, 0));
    EXPECT_EQ(m_engine.GetError(), kAudioErrInit);
    EXPECT_FALSE(m_engine.IsOpen());
    EXPECT_EQ(m_engine.GetOutputTime(), 0.0);
}

TEST(AudioEngineVersionTest, ReportsItsOwnVersionUnlessTold)
{
    AudioEngine engine;
    EXPECT_FLOAT_EQ(engine.GetVersion(), AudioEngine::kVersion);
    EXPECT_GE(AudioEngine::kVersion, 3.63f);
    engine.SetReportedVersionForTesting(3.62f);
    EXPECT_FLOAT_EQ(engine.GetVersion(), 3.62f);
}

// A sample's length after Reopen converted it from the 44.1 kHz it was
// loaded at.
long FramesAt(int frames, int rate)
{
    return static_cast<long>(SampleData::ConvertedFrames(frames, kRate, rate));
}

TEST_F(AudioEngineTest, ReopenKeepsEverySampleAndPlaysItTheSameAtAnyBufferAndRate)
{
    Open();
    struct Case
    {
        int buffer;
        int rate;
    };
    // 44.1 -> 48 -> 48 -> 44.1 kHz: a rate changes back and forth.
    const Case cases[] = {{1024, 44100}, {64, 48000}, {2048, 48000}, {256, 44100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.buffer << " frames at " << c.rate << " Hz");
        AudioOutputSettings settings;
        settings.bufferFrames = c.buffer;
        settings.rate = c.rate;
        ASSERT_TRUE(m_engine.Reopen(settings)) << m_engine.GetOpenErrorText();
        EXPECT_TRUE(m_engine.IsOpen());
        EXPECT_EQ(m_engine.GetBufferFrames(), c.buffer);
        EXPECT_EQ(m_engine.GetRate(), c.rate);
        EXPECT_EQ(m_engine.GetOutputSettings(), settings);
        EXPECT_EQ(m_engine.GetSampleCount(), 2u);
        const long tone = FramesAt(kToneFrames, c.rate);
        const long longer = FramesAt(kLongFrames, c.rate);
        EXPECT_EQ(static_cast<long>(m_toneSample->FrameCount()), tone);
        EXPECT_EQ(static_cast<long>(m_longSample->FrameCount()), longer);

        // The handles loaded before play both samples, 50 ms apart.
        ASSERT_TRUE(m_engine.SetPaused(true));
        const double t0 = std::ceil((m_engine.GetOutputTime() + kLead) * c.rate) / c.rate;
        At(t0);
        ASSERT_GE(m_engine.Play(m_toneSample), 0);
        At(t0 + 0.05);
        ASSERT_GE(m_engine.Play(m_longSample), 0);
        Resume();
        RunUntil(t0 + 0.05 + static_cast<double>(longer) / c.rate + 0.02);
        // The disk driver's file starts afresh with every device it opens.
        m_engine.CloseDevice();
        const std::vector<int16_t> out = m_disk.Read();

        const long onset = FirstSound(out);
        ASSERT_GE(onset, 0);
        EXPECT_EQ(FirstSilence(out, static_cast<std::size_t>(onset)), onset + tone);
        // Converted back and forth, the level moves by up to 0.1 %.
        EXPECT_NEAR(Left(out, static_cast<std::size_t>(onset + tone / 2)), kFull, kFull / 500);
        const long second = FirstSound(out, static_cast<std::size_t>(onset + tone));
        EXPECT_EQ(second, onset + std::lround(0.05 * c.rate));
        ASSERT_GE(second, 0);
        EXPECT_EQ(FirstSilence(out, static_cast<std::size_t>(second)), second + longer);
        EXPECT_NEAR(Left(out, static_cast<std::size_t>(second + longer / 2)), kFull, kFull / 500);
    }
}

TEST_F(AudioEngineTest, ADeviceThatDoesNotOpenKeepsTheSamplesForTheNextReopen)
{
    AudioEngine unopened;
    EXPECT_FALSE(unopened.Reopen(AudioOutputSettings{}));
    EXPECT_EQ(unopened.GetError(), kAudioErrUninitialized);

    Open();
    // The disk driver opens any name; it fails when its file cannot be
    // written, here a folder.
    const std::string file = std::getenv("SDL_DISKAUDIOFILE");
    setenv("SDL_DISKAUDIOFILE", m_folder.File("").c_str(), 1);
    AudioOutputSettings missing;
    missing.rate = 48000;
    EXPECT_FALSE(m_engine.Reopen(missing));
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    EXPECT_EQ(m_engine.GetError(), kAudioErrInit);
    EXPECT_FALSE(m_engine.GetOpenErrorText().empty());
    EXPECT_FALSE(m_engine.IsOpen());
    EXPECT_EQ(m_engine.GetSampleCount(), 2u);
    EXPECT_EQ(m_engine.Play(m_toneSample), -1);
    EXPECT_EQ(m_engine.GetError(), kAudioErrUninitialized);
    // Loading still works while no device is open.
    EXPECT_NE(m_engine.LoadSample(m_tone), nullptr);

    ASSERT_TRUE(m_engine.Reopen(AudioOutputSettings{})) << m_engine.GetOpenErrorText();
    EXPECT_TRUE(m_engine.GetOpenErrorText().empty());
    EXPECT_EQ(m_engine.GetSampleCount(), 3u);
    EXPECT_EQ(static_cast<long>(m_toneSample->FrameCount()), kToneFrames);
    const double t0 = Hold();
    At(t0);
    EXPECT_GE(m_engine.Play(m_toneSample), 0);
    Resume();
    RunUntil(t0 + 0.05);
    const std::vector<int16_t> out = Capture();
    const long onset = FirstSound(out);
    ASSERT_GE(onset, 0);
    EXPECT_EQ(FirstSilence(out, static_cast<std::size_t>(onset)), onset + kToneFrames);
}

// Idle for its idle time, the output closes its device, the layer staying
// open; the clock stands still where it had come to. The next sound opens the
// device again, whose stream goes on from the frame the clock stood at, so a
// sound placed on a frame from the clock (a playback's first onset, 30 ms
// ahead) is rendered exactly on it, and one asked for now (a palette press)
// the mixer's look-ahead after it, as on a stream that never stopped. The
// disk driver's file, started afresh by the new device, holds the sound
// whole.
TEST_F(AudioEngineTest, AnIdleOutputClosesAndTheNextSoundOpensItOnItsFrame)
{
    struct Case
    {
        const char* what;
        int leadFrames; // -1: no command time
        long heardAt;   // first frame heard, after the frame the clock stood at
    };
    const Case cases[] = {
        {"a playback's first onset", 1323, 1323},
        {"a sound asked for now", -1, Mixer::kLatencyFrames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_engine.ClearRendered();
        Open();
        m_engine.SetIdleSeconds(0.2);
        ASSERT_GE(m_engine.Play(m_toneSample), 0);
        const SDL_AudioDeviceID device = m_engine.GetDeviceId();
        const unsigned openings = m_engine.GetOpenings();
        ASSERT_NE(device, 0u);
        const double before = RunUntilSuspended();
        EXPECT_TRUE(m_engine.IsOpen());
        EXPECT_EQ(m_engine.GetDeviceId(), 0u);
        EXPECT_EQ(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_STOPPED);
        const double stood = m_engine.GetOutputTime();
        EXPECT_GE(stood, before) << "the clock went back";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(m_engine.GetOutputTime(), stood);

        if (c.leadFrames >= 0) {
            At(stood + Frames(c.leadFrames));
        }
        ASSERT_GE(m_engine.Play(m_toneSample), 0);
        m_engine.ClearCommandTime();
        EXPECT_FALSE(m_engine.IsSuspended());
        EXPECT_EQ(m_engine.GetOpenings(), openings + 1);
        EXPECT_NE(m_engine.GetDeviceId(), 0u);
        RunUntil(stood + 0.1);

        const std::vector<int16_t> rendered = m_engine.Rendered();
        const std::vector<int16_t> out = Capture();
        // The clock's frame, less the buffer of silence the layer renders
        // itself as it closes the device (the clock's readings had run up to
        // one buffer ahead), which no device is given.
        const long first = std::lround(stood * kRate) - m_engine.GetBufferFrames();
        EXPECT_EQ(FirstSound(rendered, static_cast<std::size_t>(first)), first + c.heardAt);
        EXPECT_EQ(FirstSilence(rendered, static_cast<std::size_t>(first + c.heardAt)),
                  first + c.heardAt + kToneFrames);
        const long heard = FirstSound(out);
        ASSERT_GE(heard, c.heardAt);
        EXPECT_EQ(FirstSilence(out, static_cast<std::size_t>(heard)), heard + kToneFrames);
    }
}

// Kept running, a silent output keeps its device however long; let go, it
// closes once idle, and keeping it running again opens it with its clock
// going on from where it stood.
TEST_F(AudioEngineTest, AnOutputKeptRunningStaysOpenUntilLetGo)
{
    Open();
    m_engine.SetIdleSeconds(0.1);
    ASSERT_TRUE(m_engine.KeepRunning(true));
    const SDL_AudioDeviceID device = m_engine.GetDeviceId();
    RunUntil(m_engine.GetOutputTime() + 0.5);
    EXPECT_FALSE(m_engine.IsSuspended());
    EXPECT_EQ(m_engine.GetDeviceId(), device);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_PLAYING);

    ASSERT_TRUE(m_engine.KeepRunning(false));
    RunUntilSuspended();
    const double stood = m_engine.GetOutputTime();
    ASSERT_TRUE(m_engine.KeepRunning(true));
    EXPECT_FALSE(m_engine.IsSuspended());
    EXPECT_NE(m_engine.GetDeviceId(), 0u);
    RunUntil(stood + 0.05);
    EXPECT_GE(m_engine.GetOutputTime(), stood + 0.05);
}

// Opened with no buffer size chosen, the output takes its driver's size and
// reports it; a size chosen is kept.
TEST_F(AudioEngineTest, AnOutputWithNoSizeChosenOpensWithItsDriversSize)
{
    Open();
    EXPECT_EQ(AudioEngine::DriverName(), "disk");
    EXPECT_EQ(m_engine.GetOutputSettings().bufferFrames, AudioOutputSettings::DriverBufferFrames("disk"));
    EXPECT_EQ(m_engine.GetBufferFrames(), AudioOutputSettings::DriverBufferFrames("disk"));
    AudioOutputSettings chosen;
    chosen.bufferFrames = 512;
    ASSERT_TRUE(m_engine.Reopen(chosen));
    EXPECT_EQ(m_engine.GetBufferFrames(), 512);
    ASSERT_TRUE(m_engine.Reopen(AudioOutputSettings{}));
    EXPECT_EQ(m_engine.GetBufferFrames(), AudioOutputSettings::DriverBufferFrames("disk"));
}
