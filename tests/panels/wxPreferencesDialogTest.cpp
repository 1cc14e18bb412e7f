// SPDX-License-Identifier: MIT
// Edit > Preferences as the user sees it: the real layout, the choices
// picked from the keyboard.
#include "wxPreferencesDialog.h"

#include "GtestDialogHook.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <memory>

namespace
{
// Runs the preferences dialog on its real layout file and checks the choices offered, the latency
// shown and the settings handed back. Show opens a dialog for a list of devices and the current
// settings, Pick then selects items as a user would, and the tests compare the labels and
// GetSettings. What a choice displays can differ from what is stored, as with a device that is not
// connected or a buffer size left to the driver, so both sides are checked.
class wxPreferencesDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReportWxAssertsAsFailures();
        // A static local is set once per process, so the handlers are added and the layout loaded
        // by the first test only; later tests reuse the result.
        static const bool loaded = [] {
            wxXmlResource::Get()->InitAllHandlers();
            return wxXmlResource::Get()->Load(SourceDir() + "/resource/preferences_dialog.xrc");
        }();
        ASSERT_TRUE(loaded);
    }

    // Shown without a modal loop, so the test can type into it.
    static std::unique_ptr<wxPreferencesDialog, void (*)(wxPreferencesDialog*)>
    Show(const std::vector<std::string>& devices, const AudioOutputSettings& current)
    {
        auto* dialog = new wxPreferencesDialog(nullptr, devices, current, "pulseaudio");
        dialog->Show();
        dialog->Raise();
        WaitFor([dialog] { return dialog->IsShownOnScreen(); });
        Settle(150);
        // Top-level windows are to be ended with Destroy, which delays deletion until pending
        // events are handled, so the pointer carries its own deleter instead of using delete.
        return {dialog, [](wxPreferencesDialog* shown) { shown->Destroy(); }};
    }

    static void Pick(wxChoice* choice, const wxString& item)
    {
        // Select acts on the control that has the focus, so the focus must have arrived before it
        // is called.
        choice->SetFocus();
        Settle(50);
        wxUIActionSimulator sim;
        // A fatal failure here leaves only Pick, not the test that called it; the caller's next
        // checks still run.
        ASSERT_TRUE(sim.Select(item));
        WaitFor([&] { return choice->GetStringSelection() == item; }, 1000);
        Settle(50);
    }

    static wxArrayString Items(wxChoice* choice)
    {
        return choice->GetStrings();
    }
};
} // namespace

TEST_F(wxPreferencesDialogTest, ShowsTheCurrentOutputAndTheLatencyOfWhatIsPicked)
{
    AudioOutputSettings current;
    current.device = "USB Headset";
    current.bufferFrames = 512;
    current.rate = 48000;
    auto dialog = Show({"Built-in Audio", "USB Headset"}, current);
    ASSERT_NE(dialog->m_device, nullptr);

    const wxArrayString devices = Items(dialog->m_device);
    EXPECT_EQ(std::vector<wxString>(devices.begin(), devices.end()),
              (std::vector<wxString>{"Default output", "Built-in Audio", "USB Headset"}));
    const wxArrayString sizes = Items(dialog->m_buffer);
    EXPECT_EQ(std::vector<wxString>(sizes.begin(), sizes.end()),
              (std::vector<wxString>{"64 frames", "128 frames", "256 frames", "512 frames", "1024 frames",
                                     "2048 frames"}));
    EXPECT_EQ(dialog->m_device->GetStringSelection(), "USB Headset");
    EXPECT_EQ(dialog->m_buffer->GetStringSelection(), "512 frames");
    EXPECT_EQ(dialog->m_rate->GetStringSelection(), "48000 Hz");
    // The expected frame counts are the buffer size plus 72: 512 + 72 = 584, and 584 / 48000 s is
    // 12.2 ms.
    EXPECT_EQ(dialog->m_latency->GetLabel(), "584 frames (12.2 ms)");
    EXPECT_EQ(dialog->GetSettings(), current);

    struct Step
    {
        wxChoice* choice;
        const char* item;
        const char* latency;
    };
    // The steps build on each other. After the rate changes to 44100 Hz, the same 136 frames take
    // 3.1 ms instead of 2.8, and the last step shows that the device does not alter the figure.
    const Step steps[] = {
        {dialog->m_buffer, "64 frames", "136 frames (2.8 ms)"},
        {dialog->m_rate, "44100 Hz", "136 frames (3.1 ms)"},
        {dialog->m_buffer, "2048 frames", "2120 frames (48.1 ms)"},
        {dialog->m_device, "Default output", "2120 frames (48.1 ms)"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.item);
        Pick(step.choice, step.item);
        EXPECT_EQ(dialog->m_latency->GetLabel(), step.latency);
    }
    // Only the buffer size is set, because picking "Default output" and 44100 Hz must lead back to
    // the default device and rate.
    AudioOutputSettings picked;
    picked.bufferFrames = 2048;
    EXPECT_EQ(dialog->GetSettings(), picked);
    // The note says what the figure leaves out.
    EXPECT_NE(dialog->m_latencyNote->GetLabelText().Find("2048 frames"), wxNOT_FOUND);
    EXPECT_NE(dialog->m_latencyNote->GetLabelText().Find("(pulseaudio)"), wxNOT_FOUND);
    EXPECT_NE(dialog->m_latencyNote->GetLabelText().Find("not report"), wxNOT_FOUND);
}

TEST_F(wxPreferencesDialogTest, AChosenDeviceThatIsNotConnectedStaysChosen)
{
    AudioOutputSettings current;
    current.device = "USB Headset";
    auto dialog = Show({"Built-in Audio"}, current);
    const wxArrayString devices = Items(dialog->m_device);
    EXPECT_EQ(std::vector<wxString>(devices.begin(), devices.end()),
              (std::vector<wxString>{"Default output", "Built-in Audio", "USB Headset (not connected)"}));
    // The note "(not connected)" belongs to the label only; the settings must return the plain
    // device name, or it would no longer match when the device is back.
    EXPECT_EQ(dialog->GetSettings(), current);

    Pick(dialog->m_device, "Built-in Audio");
    EXPECT_EQ(dialog->GetSettings().device, "Built-in Audio");
}

// With no buffer size chosen the dialog shows the driver's (1024 frames
// through PulseAudio) and its latency, and keeps it unchosen until another
// size is picked.
TEST_F(wxPreferencesDialogTest, NoBufferSizeChosenShowsTheDriversAndStaysUnchosen)
{
    const AudioOutputSettings current;
    ASSERT_EQ(current.bufferFrames, AudioOutputSettings::kDriverBufferFrames);
    auto dialog = Show({"Built-in Audio"}, current);
    EXPECT_EQ(dialog->m_buffer->GetStringSelection(), "1024 frames");
    EXPECT_EQ(dialog->m_latency->GetLabel(), "1096 frames (24.9 ms)");
    // The choice shows 1024 frames, yet the settings still hold kDriverBufferFrames: opening the
    // dialog must not turn the driver's size into a chosen one.
    EXPECT_EQ(dialog->GetSettings(), current);

    Pick(dialog->m_buffer, "512 frames");
    EXPECT_EQ(dialog->GetSettings().bufferFrames, 512);
    EXPECT_EQ(dialog->m_latency->GetLabel(), "584 frames (13.2 ms)");
}
