// SPDX-License-Identifier: MIT
// The audio output's choice: remembered in the settings, applied by
// reopening the device, and brought back to the default output when a device
// is gone. SDL's dummy driver stands in for a sound card; it opens whatever
// name it is given, so the engine here refuses the names of unplugged
// devices the way SDL does for a device that is not there.
#include "AudioPreferences.h"

#include "../media/AudioFixtures.h"
#include "AudioEngine.h"
#include "EngineSoundSystem.h"
#include "TempConfig.h"
#include "UnpluggedDevices.h"

#include <gtest/gtest.h>
#include <wx/config.h>

#include <cstdlib>

using audiotest::ConstantFrames;
using audiotest::kAmplitude;
using audiotest::kRate;
using audiotest::WriteSound;

namespace
{
// Builds the settings in one expression so that a test can compare or pass all three fields at
// once. An empty device name stands for the default output, which messages show as "Default
// output".
AudioOutputSettings Output(const std::string& device, int buffer, int rate)
{
    AudioOutputSettings settings;
    settings.device = device;
    settings.bufferFrames = buffer;
    settings.rate = rate;
    return settings;
}

// Gives each test its own settings file, folder and closed engine, so no choice saved by one test
// reaches the next. Members are destroyed in reverse order: the engine goes first, while the
// folder and the settings still exist.
class AudioPreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must run before the engine first opens, since SDL picks its driver when audio is
        // initialised. The last argument replaces a value already set in the environment, so the
        // tests don't end up on a real sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(m_config.IsOk());
        m_tone = m_folder.File("tone.wav");
        ASSERT_TRUE(WriteSound(m_tone, ConstantFrames(1000, kAmplitude), 1, kRate));
    }

    // The engine open at 44.1 kHz and 256 frames with two samples.
    void Open()
    {
        ASSERT_TRUE(m_engine.Init(kRate, AudioEngine::kMaxChannels, 0)) << m_engine.GetOpenErrorText();
        // One file loaded twice counts as two samples; the tests expect a count of 2 after each
        // reopening.
        ASSERT_NE(m_engine.LoadSample(m_tone), nullptr);
        ASSERT_NE(m_engine.LoadSample(m_tone), nullptr);
    }

    // Makes a new object over the current config at each call, so a value read back comes from the
    // config and not from the object that wrote it.
    static AppSettings Settings() { return AppSettings(wxConfigBase::Get()); }

    TempConfig m_config;
    audiotest::TempFolder m_folder;
    std::string m_tone;
    UnpluggedDevices m_engine;
};
} // namespace

TEST_F(AudioPreferencesTest, TheChosenOutputIsRememberedAndHandEditsAreBroughtIntoRange)
{
    // Nothing saved yet: the defaults.
    EXPECT_EQ(Settings().GetAudioOutput(), AudioOutputSettings{});

    // Each choice overwrites the one before, so the empty device name also has to replace a saved
    // name. The last choice stays in the config for the hand edits below.
    for (const AudioOutputSettings& chosen :
         {Output("Built-in Audio Analog Stereo", 64, 48000), Output("", 2048, 44100), Output("USB \u00c4udio", 512, 48000)}) {
        Settings().SetAudioOutput(chosen);
        EXPECT_EQ(Settings().GetAudioOutput(), chosen) << chosen.device;
    }

    // Each number is corrected by itself: 100 frames are read as 128 and 96000 Hz as 48000, while
    // the device name stays as saved.
    wxConfigBase::Get()->Write(AppSettings::kAudioBufferKey, 100);
    wxConfigBase::Get()->Write(AppSettings::kAudioRateKey, 96000);
    EXPECT_EQ(Settings().GetAudioOutput(), Output("USB \u00c4udio", 128, 48000));
    // Text where a number belongs gives the driver's own buffer size.
    wxConfigBase::Get()->Write(AppSettings::kAudioBufferKey, "many");
    EXPECT_EQ(Settings().GetAudioOutput().bufferFrames, AudioOutputSettings::kDriverBufferFrames);
}

TEST_F(AudioPreferencesTest, ApplyRemembersWhatOpenedAndOtherwiseGoesBackToThePreviousOutput)
{
    Open();
    AudioPreferences preferences(m_engine, Settings());

    // Moves the engine from 256 frames at 44100 Hz to other values for both, so the checks below
    // can't pass on the old output.
    const AudioPreferences::Outcome applied = preferences.Apply(Output("", 512, 48000));
    EXPECT_TRUE(applied.opened);
    EXPECT_EQ(applied.message, "");
    EXPECT_EQ(m_engine.GetBufferFrames(), 512);
    EXPECT_EQ(m_engine.GetRate(), 48000);
    EXPECT_EQ(m_engine.GetSampleCount(), 2u);
    EXPECT_EQ(preferences.Current(), Output("", 512, 48000));
    EXPECT_EQ(Settings().GetAudioOutput(), Output("", 512, 48000));

    // Differs from the open output in device, buffer and rate, so going back has to restore all
    // three.
    const AudioPreferences::Outcome refused = preferences.Apply(Output("Unplugged Headset", 1024, 44100));
    EXPECT_FALSE(refused.opened);
    EXPECT_TRUE(refused.message.StartsWith(
        "The sound output \"Unplugged Headset\" with 1024 frames at 44100 Hz could not be opened (No such device)."))
        << refused.message;
    EXPECT_TRUE(refused.message.EndsWith(
        "Drovana plays through \"Default output\" with 512 frames at 48000 Hz as before."))
        << refused.message;
    // A false opened speaks of the requested output only: the engine is open again on the previous
    // one, and the refused choice is not saved.
    EXPECT_TRUE(m_engine.IsOpen());
    EXPECT_EQ(preferences.Current(), Output("", 512, 48000));
    EXPECT_EQ(m_engine.GetSampleCount(), 2u);
    EXPECT_EQ(Settings().GetAudioOutput(), Output("", 512, 48000));
}

TEST_F(AudioPreferencesTest, StartOpensTheRememberedOutputOrTheDefaultOneInItsPlace)
{
    {
        // The inner block ends the sound system's life before the second start; the engine is
        // expected to be closed by then.
        EngineSoundSystem sounds(m_engine);
        const AudioPreferences::Outcome started = AudioPreferences::Start(sounds, m_engine, Output("", 128, 48000));
        EXPECT_TRUE(started.opened);
        EXPECT_EQ(started.message, "");
        EXPECT_EQ(m_engine.GetBufferFrames(), 128);
        EXPECT_EQ(m_engine.GetRate(), 48000);
        EXPECT_EQ(sounds.GetOutputRate(), 48000);
    }
    EXPECT_FALSE(m_engine.IsOpen());

    EngineSoundSystem sounds(m_engine);
    const AudioPreferences::Outcome started = AudioPreferences::Start(sounds, m_engine, Output("Unplugged USB", 1024, 48000));
    // Unlike a refused Apply, a start that falls back to the default output reports opened as
    // true; the message alone tells of the replacement.
    EXPECT_TRUE(started.opened);
    EXPECT_TRUE(started.message.StartsWith("The sound output \"Unplugged USB\" with 1024 frames at 48000 Hz could not "
                                           "be opened"))
        << started.message;
    EXPECT_TRUE(started.message.EndsWith("Drovana plays through the default output; choose another in Edit > "
                                         "Preferences."))
        << started.message;
    // Only the device name is dropped; the 1024 frames and 48000 Hz asked for are kept.
    EXPECT_EQ(m_engine.GetOutputSettings(), Output("", 1024, 48000));
}

TEST_F(AudioPreferencesTest, ALostDeviceIsReplacedByTheDefaultOutputWithTheSamplesKept)
{
    // The names are read between Init and Close because SDL lists devices only while its audio is
    // initialised.
    const std::vector<std::string> devices = [this] {
        m_engine.Init(kRate, 1, 0);
        const std::vector<std::string> names = AudioEngine::OutputDeviceNames();
        m_engine.Close();
        return names;
    }();
    ASSERT_FALSE(devices.empty());
    // Set while the engine is closed, so that Open below opens the named device.
    ASSERT_TRUE(m_engine.SetOutputSettings(Output(devices.front(), 256, 44100)));
    Open();
    AudioPreferences preferences(m_engine, Settings());
    // Saves the named device as the user's choice, which the last check compares with after the
    // engine has moved to the default output.
    Settings().SetAudioOutput(preferences.Current());
    const unsigned lostId = m_engine.GetDeviceId();
    const unsigned lostOpening = m_engine.GetOpenings();
    // Both the id and the opening have to match, and id 0 is refused even with the current
    // opening.
    EXPECT_TRUE(preferences.IsOpenDevice(lostId, lostOpening));
    EXPECT_FALSE(preferences.IsOpenDevice(lostId + 1, lostOpening));
    EXPECT_FALSE(preferences.IsOpenDevice(0, lostOpening));

    struct Case
    {
        bool playing;
        const char* stopped;
    };
    // Both passes use the same engine: the first loses the named device, the second the default
    // output that replaced it. The sentence about stopped playback appears only when something was
    // playing.
    for (const Case& c : {Case{true, " Playback has stopped; the rhythm is unchanged."}, Case{false, ""}}) {
        // Read before the reopening, which empties the device name that the message has to show.
        const wxString lost = wxString::FromUTF8(m_engine.GetOutputSettings().device.empty()
                                                     ? std::string("Default output")
                                                     : m_engine.GetOutputSettings().device);
        const AudioPreferences::Outcome outcome = preferences.ReopenAfterRemoval(c.playing);
        EXPECT_TRUE(outcome.opened);
        EXPECT_EQ(outcome.message, "The sound output \"" + lost + "\" was disconnected." + c.stopped +
                                       "\n\nDrovana now plays through the default output.");
        EXPECT_TRUE(m_engine.IsOpen());
        EXPECT_EQ(preferences.Current(), Output("", 256, 44100));
        EXPECT_EQ(m_engine.GetSampleCount(), 2u);
        EXPECT_TRUE(preferences.IsOpenDevice(m_engine.GetDeviceId(), m_engine.GetOpenings()));
        // SDL gives the new device the lost one's id: the opening tells them
        // apart.
        EXPECT_EQ(m_engine.GetDeviceId(), lostId);
        EXPECT_FALSE(preferences.IsOpenDevice(lostId, lostOpening));
    }
    // The device chosen is tried again at the next start.
    EXPECT_EQ(Settings().GetAudioOutput().device, devices.front());
}
