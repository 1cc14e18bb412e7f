// SPDX-License-Identifier: MIT
// The output opened on a thread of its own at start-up: what the start came
// to is handed back at the join, the device it opened plays on its frames
// for the thread that joined it, and the thread is waited for even when
// nobody joins it.
#include "AudioStartThread.h"

#include "../media/AudioFixtures.h"
#include "AudioEngine.h"
#include "EngineSoundSystem.h"
#include "UnpluggedDevices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <new>
#include <string>
#include <thread>

using namespace audiotest;

namespace
{
// A dead device or a start that never ends must not hang the run; this is no
// timing check.
constexpr auto kGuard = std::chrono::seconds(20);

AudioOutputSettings Output(const std::string& device)
{
    AudioOutputSettings settings;
    settings.device = device;
    return settings;
}

// Sets an environment variable for its lifetime.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        const char* previous = std::getenv(name);
        m_had = previous != nullptr;
        m_previous = m_had ? previous : "";
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (m_had) {
            setenv(m_name, m_previous.c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_previous;
};

TEST(AudioStartThreadTest, JoinAnswersWhatTheStartCameTo)
{
    struct Case
    {
        const char* what;
        const char* driver;
        const char* remembered;
        bool opened;
        const char* messagePart; // nullptr: no message
        const char* errorText;   // the sound system's error after the join
    };
    const Case cases[] = {
        {"the default output", "dummy", "", true, nullptr, "No errors"},
        // SDL keeps its reason per thread: it is only there on the thread
        // that opened.
        {"an unplugged device, replaced by the default output", "dummy", "Unplugged Headset", true,
         "\"Unplugged Headset\" with the audio driver's buffer size at 44100 Hz could not be opened (No such device).",
         "No errors"},
        {"no driver at all", "no_such_audio_driver", "", false, nullptr, "Error initializing output device."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        UnpluggedDevices engine;
        EngineSoundSystem sounds(engine);

        AudioStartThread start(sounds, engine, Output(c.remembered));
        const AudioPreferences::Outcome outcome = start.Join();

        EXPECT_EQ(outcome.opened, c.opened);
        EXPECT_EQ(engine.IsOpen(), c.opened);
        if (c.messagePart) {
            EXPECT_TRUE(outcome.message.Contains(c.messagePart)) << outcome.message;
        } else {
            EXPECT_EQ(outcome.message, "");
        }
        EXPECT_EQ(sounds.GetErrorText(), c.errorText);
    }
}

TEST(AudioStartThreadTest, TheOutputOpenedOnTheThreadPlaysOnItsExactFrames)
{
    TempFolder folder;
    DiskOutput disk(folder);
    const std::string tone = folder.File("tone.wav");
    constexpr int kToneFrames = 1000;
    ASSERT_TRUE(WriteSound(tone, ConstantFrames(kToneFrames, kAmplitude), 1, kRate));
    AudioEngine engine;
    EngineSoundSystem sounds(engine);
    {
        AudioStartThread start(sounds, engine, Output(""));
        ASSERT_TRUE(start.Join().opened) << engine.GetOpenErrorText();
    }
    // The thread that opened the device has ended.
    const int sample = sounds.LoadSample(wxString::FromUTF8(tone));
    ASSERT_GE(sample, 0);

    // Paused, the commands are all handed over before their frames render;
    // the silence written meanwhile shifts the capture, not the distances.
    ASSERT_TRUE(engine.SetPaused(true));
    const double t0 = std::ceil((sounds.GetOutputTime() + 0.1) * kRate) / kRate;
    const double gap = 0.25; // 11025 frames
    sounds.SetCommandTime(t0);
    EXPECT_GE(sounds.Play(sample), 0);
    sounds.SetCommandTime(t0 + gap);
    EXPECT_GE(sounds.Play(sample), 0);
    sounds.ClearCommandTime();
    ASSERT_TRUE(engine.SetPaused(false));
    const auto guard = std::chrono::steady_clock::now() + kGuard;
    while (sounds.GetOutputTime() < t0 + gap + 0.1) {
        ASSERT_LT(std::chrono::steady_clock::now(), guard) << "the output clock stopped";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    engine.Close();

    const std::vector<int16_t> out = disk.Read();
    const long first = FirstSound(out);
    ASSERT_GE(first, 0);
    EXPECT_EQ(FirstSilence(out, static_cast<std::size_t>(first)), first + kToneFrames);
    EXPECT_EQ(FirstSound(out, static_cast<std::size_t>(first + kToneFrames)), first + 11025);
    EXPECT_EQ(FirstSilence(out, static_cast<std::size_t>(first + 11025)), first + 11025 + kToneFrames);
    EXPECT_EQ(FirstSound(out, static_cast<std::size_t>(first + 11025 + kToneFrames)), -1);
}

// Starts only once the test lets it, then takes a while more: a start that
// ran before its constructor returned would find the gate shut, and a thread
// left to itself would still be running when its owner had gone.
class GatedSoundSystem : public EngineSoundSystem
{
public:
    GatedSoundSystem(AudioEngine& engine, bool fails) : EngineSoundSystem(engine), m_fails(fails) {}

    bool Initialize() override
    {
        m_gateWasOpen = m_gate.wait_for(kGuard) == std::future_status::ready;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_finished = true;
        if (m_fails) {
            throw std::bad_alloc();
        }
        return EngineSoundSystem::Initialize();
    }

    void Open() { m_opener.set_value(); }

    bool m_gateWasOpen = false;
    bool m_finished = false;

private:
    const bool m_fails;
    std::promise<void> m_opener;
    std::shared_future<void> m_gate = m_opener.get_future().share();
};

TEST(AudioStartThreadTest, TheStartRunsBesideItsOwnerAndIsWaitedForOnEveryPath)
{
    struct Case
    {
        const char* what;
        bool joined;
        bool fails;
    };
    const Case cases[] = {
        {"joined", true, false},
        {"left without a join, as an early return leaves it", false, false},
        {"failing with an exception, which the join passes on", true, true},
        {"failing with an exception nobody joins", false, true},
    };
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioEngine engine;
        GatedSoundSystem sounds(engine, c.fails);
        {
            AudioStartThread start(sounds, engine, Output(""));
            sounds.Open();
            if (c.joined) {
                if (c.fails) {
                    EXPECT_THROW(start.Join(), std::bad_alloc);
                } else {
                    EXPECT_TRUE(start.Join().opened);
                }
            }
        }
        EXPECT_TRUE(sounds.m_gateWasOpen);
        EXPECT_TRUE(sounds.m_finished);
        EXPECT_EQ(engine.IsOpen(), !c.fails);
    }
}

} // namespace
