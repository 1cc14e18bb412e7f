// SPDX-License-Identifier: MIT
// The main frame's sound output: Edit > Preferences reopens it, and a device
// that disappears stops playback, is reported and replaced by the default
// output. SDL's disk driver writes what was mixed to a file; every device it
// opens starts the file afresh.
#include "wxDrovanaFrame.h"

#include "AudioEngine.h"
#include "FrameTestSupport.h"
#include "GtestDialogHook.h"
#include "TempConfig.h"
#include "TempFolder.h"
#include "wxPreferencesDialog.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace
{

const std::string& DiskPath()
{
    static const std::string path = [] {
        const wxString reserved = wxFileName::CreateTempFileName("drovana-out");
        wxRemoveFile(reserved);
        return (reserved + ".raw").ToStdString();
    }();
    return path;
}

std::vector<int16_t> ReadDisk()
{
    std::ifstream in(DiskPath(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// True once the disk output holds a sound: a frame that is not silent.
bool Heard()
{
    const std::vector<int16_t> out = ReadDisk();
    for (int16_t sample : out) {
        if (sample != 0) {
            return true;
        }
    }
    return false;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Answers the preferences dialog with `answer` after `edit` has changed it.
class AnswerPreferences : public wxExpectModalBase<wxPreferencesDialog, AnswerPreferences>
{
public:
    AnswerPreferences(std::function<void(wxPreferencesDialog&)> edit, int answer)
        : m_edit(std::move(edit)), m_answer(answer)
    {
    }

protected:
    int OnInvoked(wxPreferencesDialog* dialog) const override
    {
        m_edit(*dialog);
        return m_answer;
    }

private:
    std::function<void(wxPreferencesDialog&)> m_edit;
    int m_answer;
};

void ChooseMenu(wxDrovanaFrame* frame, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

void PushDeviceRemoved(SDL_AudioDeviceID device)
{
    SDL_Event event{};
    event.type = SDL_AUDIODEVICEREMOVED;
    event.adevice.which = device;
    event.adevice.iscapture = 0;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Start, as the button starts playback.
void PressStart(wxDrovanaFrame* frame)
{
    wxWindow* button = frame->FindWindow(XRCID("sound_start_button"));
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

class wxDrovanaFrameAudioTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Before the sound system opens its device, in this process only.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", DiskPath().c_str(), 1);
    }

    static void TearDownTestSuite() { std::remove(DiskPath().c_str()); }

    void SetUp() override
    {
        ReportWxAssertsAsFailures();
        ASSERT_TRUE(PrepareStartup());
        // The capture is one stream from the start: the disk driver starts
        // its file afresh whenever the device opens again, so the output
        // does not close when idle here unless a test says so.
        AudioEngine::Default().SetIdleSeconds(0);
        UseProjectFolders();
        ASSERT_TRUE(m_config.IsOk());
    }

    void TearDown() override { AudioEngine::Default().Reopen(AudioOutputSettings{}); }

    // Two wheels with sounds, a tempo and loops: something to play and to
    // keep.
    static void BuildRhythm(wxDrovanaFrame* frame)
    {
        frame->GetSession().SetWheelCount(2);
        ASSERT_EQ(frame->GetSession().GetWheelCount(), 2);
        Settle(50);
        const wxArrayInt icons = Ints({frame->GetPalette()->GetIconIndex(1), 0, frame->GetPalette()->GetIconIndex(2)});
        const wxArrayInt sounds = Ints({frame->GetPalette()->GetSampleIndex(1), -1, frame->GetPalette()->GetSampleIndex(2)});
        FillWheel(frame->GetWheelPanels()[0], icons, sounds, "40");
        FillWheel(frame->GetWheelPanels()[1], Ints({icons[2], icons[0]}), Ints({sounds[2], sounds[0]}), "60");
        frame->GetSession().SetTempo(300);
        ASSERT_EQ(frame->GetSession().GetTempo(), 300);
    }

    // The rhythm as Save writes it.
    std::string Saved(wxDrovanaFrame* frame, const char* name)
    {
        const std::string path = m_folder.Path(name);
        EXPECT_TRUE(SaveCopy(frame, wxString::FromUTF8(path)));
        return ReadBytes(path);
    }

    // A palette sound pressed with the mouse is heard in what the output
    // wrote since it opened.
    static void ExpectPaletteHeard(wxDrovanaFrame* frame)
    {
        Click(frame->GetPalette()->GetIcon(1));
        EXPECT_TRUE(WaitFor(Heard, 3000)) << "a palette press after the output reopened is not heard";
    }

    TempConfig m_config;
    TempFolder m_folder;
};

} // namespace

TEST_F(wxDrovanaFrameAudioTest, ALostDeviceStopsPlaybackIsToldAndTheDefaultOutputTakesOver)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    BuildRhythm(frame);
    const std::string before = Saved(frame, "before.dv");
    const bool modified = frame->GetFiles().IsModified();
    AudioEngine& engine = AudioEngine::Default();
    const std::size_t samples = engine.GetSampleCount();
    ASSERT_GT(samples, 0u);
    PressStart(frame);
    ASSERT_TRUE(frame->GetTransport().IsPlaying());

    // Another device's removal (one closed earlier) changes nothing.
    {
        GtestDialogHook noDialogs(__FILE__, __LINE__, "another device removed");
        PushDeviceRemoved(engine.GetDeviceId() + 7);
        Settle(300);
    }
    EXPECT_TRUE(frame->GetTransport().IsPlaying());

    SeenMessage seen;
    wxTEST_DIALOG(
        {
            PushDeviceRemoved(engine.GetDeviceId());
            WaitFor([&] { return seen.shown; }, 3000);
        },
        AnswerMessage(seen, wxID_OK));
    EXPECT_EQ(seen.parent, frame);
    EXPECT_EQ(seen.caption, "Sound Output");
    EXPECT_TRUE(seen.style & wxICON_WARNING);
    EXPECT_EQ(seen.message, "The sound output \"Default output\" was disconnected. Playback has stopped; the "
                            "rhythm is unchanged.\n\nDrovana now plays through the default output.");
    EXPECT_FALSE(frame->GetTransport().IsPlaying());
    EXPECT_TRUE(engine.IsOpen());
    EXPECT_EQ(engine.GetSampleCount(), samples);
    EXPECT_EQ(Saved(frame, "after.dv"), before);
    EXPECT_EQ(frame->GetFiles().IsModified(), modified);
    ExpectPaletteHeard(frame);
}

// SDL gives the next device it opens the id of one it closed. A removal it
// raised for the device open before, that reaches the window only after the
// output was opened again (SDL's thread reports it as the window is busy),
// names the id of the device open now: it stops nothing and says nothing.
TEST_F(wxDrovanaFrameAudioTest, ARemovalOfAClosedDeviceDoesNotStopTheOneOpenedAfterIt)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    BuildRhythm(frame);
    AudioEngine& engine = AudioEngine::Default();
    const SDL_AudioDeviceID closed = engine.GetDeviceId();
    PushDeviceRemoved(closed);
    ASSERT_TRUE(engine.Reopen(engine.GetOutputSettings())) << engine.GetOpenErrorText();
    ASSERT_EQ(engine.GetDeviceId(), closed) << "SDL gave the device opened after another id";
    PressStart(frame);
    ASSERT_TRUE(frame->GetTransport().IsPlaying());
    {
        GtestDialogHook noDialogs(__FILE__, __LINE__, "a closed device removed");
        Settle(300);
    }
    EXPECT_TRUE(frame->GetTransport().IsPlaying());
    EXPECT_TRUE(engine.IsOpen());
    EXPECT_EQ(engine.GetDeviceId(), closed);
    frame->GetTransport().Stop();
}

TEST_F(wxDrovanaFrameAudioTest, PreferencesReopenTheOutputKeepingTheSoundsAndAreRemembered)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    BuildRhythm(frame);
    const std::string before = Saved(frame, "before.dv");
    AudioEngine& engine = AudioEngine::Default();
    const std::size_t samples = engine.GetSampleCount();

    // Cancel leaves the output alone, even with other values picked.
    const SDL_AudioDeviceID device = engine.GetDeviceId();
    const auto pick = [](int buffer, int rate) {
        return [buffer, rate](wxPreferencesDialog& dialog) {
            ASSERT_TRUE(dialog.m_buffer->SetStringSelection(wxString::Format("%d frames", buffer)));
            ASSERT_TRUE(dialog.m_rate->SetStringSelection(wxString::Format("%d Hz", rate)));
        };
    };
    wxTEST_DIALOG(ChooseMenu(frame, wxID_PREFERENCES), AnswerPreferences(pick(1024, 48000), wxID_CANCEL));
    EXPECT_EQ(engine.GetDeviceId(), device);
    // Nothing chosen yet: the driver's buffer size.
    AudioOutputSettings opened;
    opened.bufferFrames = AudioOutputSettings::DriverBufferFrames(AudioEngine::DriverName());
    EXPECT_EQ(engine.GetOutputSettings(), opened);

    PressStart(frame);
    wxTEST_DIALOG(ChooseMenu(frame, wxID_PREFERENCES), AnswerPreferences(pick(1024, 48000), wxID_OK));
    EXPECT_FALSE(frame->GetTransport().IsPlaying());
    EXPECT_EQ(engine.GetBufferFrames(), 1024);
    EXPECT_EQ(engine.GetRate(), 48000);
    EXPECT_EQ(engine.GetSampleCount(), samples);
    const AudioOutputSettings remembered = AppSettings(wxConfigBase::Get()).GetAudioOutput();
    EXPECT_EQ(remembered.bufferFrames, 1024);
    EXPECT_EQ(remembered.rate, 48000);
    EXPECT_EQ(Saved(frame, "after.dv"), before);
    ExpectPaletteHeard(frame);
}
