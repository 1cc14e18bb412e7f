// SPDX-License-Identifier: MIT
// The MIDI menu of the main frame: with no JACK server it says why MIDI is
// off and the rest works as before; with one (jackd's dummy backend,
// started here) Drovana is "drovana" in JACK, its onsets leave midi_out as
// notes, and the Start/Stop note played into midi_in starts and stops it.
#include "wxDrovanaFrame.h"

#include "FrameTestSupport.h"
#include "GtestDialogHook.h"
#include "JackProbe.h"
#include "JackServer.h"
#include "MidiExport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <wx/choicdlg.h>
#include <wx/config.h>
#include <wx/menu.h>
#include <wx/testing.h>

namespace {

// Picks a line of the Start/Stop note chooser: 0 is "None", n + 1 note n.
class ChooseNote : public wxExpectModalBase<wxSingleChoiceDialog>
{
public:
    // The line is handed over when the expectation is built, because the dialog exists only once
    // the menu command opens it.
    explicit ChooseNote(int line)
        : m_line(line)
    {
    }

protected:
    // Called in place of showing the dialog; the value returned is what the frame's ShowModal()
    // gets, so wxID_OK stands for a user confirming the choice.
    int OnInvoked(wxSingleChoiceDialog* dialog) const override
    {
        dialog->SetSelection(m_line);
        return wxID_OK;
    }

private:
    int m_line;
};

// The tests share one wxConfig, so each starts with the MIDI group removed and writes the settings
// it needs itself.
class wxDrovanaFrameMidiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReportWxAssertsAsFailures();
        ASSERT_TRUE(PrepareStartup());
        UseProjectFolders();
        // Without this, a clock setting or a note saved by an earlier run would break the first
        // test's check that the clock starts unticked.
        wxConfigBase::Get()->DeleteGroup("/MIDI");
    }

    // Gives null when the menu bar has no such item, so callers assert on the result before using
    // it.
    static wxMenuItem* Item(wxDrovanaFrame* frame, const char* name)
    {
        return frame->GetMenuBar()->FindItem(XRCID(name));
    }
};

} // namespace

TEST_F(wxDrovanaFrameMidiTest, WithoutAServerTheMenuSaysWhyAndKeepsItsSettings)
{
    // Set before the frame is built, since the status line is read straight afterwards with no
    // waiting.
    setenv("JACK_DEFAULT_SERVER", "drovana-no-such-server", 1);
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int midi = bar->FindMenu("MIDI");
    ASSERT_NE(midi, wxNOT_FOUND);
    EXPECT_EQ(midi + 1, bar->FindMenu("Help")) << "the MIDI menu stands just before Help";
    wxMenuItem* status = Item(frame, "midi_menu_status");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetItemLabelText(), "JACK: off, no JACK server is running");
    EXPECT_FALSE(status->IsEnabled());

    wxMenuItem* clock = Item(frame, "midi_menu_send_clock");
    ASSERT_NE(clock, nullptr);
    EXPECT_FALSE(clock->IsChecked());
    // ProcessCommand() flips a checkable item before sending its event, as a click would, so both
    // the tick and the saved value must change.
    frame->ProcessCommand(XRCID("midi_menu_send_clock"));
    EXPECT_TRUE(clock->IsChecked());
    EXPECT_TRUE(wxConfigBase::Get()->ReadBool("/MIDI/SendClock", false));
    wxTEST_DIALOG(frame->ProcessCommand(XRCID("midi_menu_start_stop_note")), ChooseNote(61));
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("/MIDI/StartStopNote", -2), 60);

    // Plays as before.
    const int sample = frame->GetPalette()->GetSampleIndex(1);
    FillWheel(frame->GetWheelPanels()[0], Ints({1, 1, 0}), Ints({sample, sample, -1}), "2");
    ASSERT_TRUE(frame->GetPlayback().Start());
    EXPECT_TRUE(frame->GetPlayback().GetTransport().IsPlaying());
    frame->GetPlayback().Stop();
    unsetenv("JACK_DEFAULT_SERVER");
}

TEST_F(wxDrovanaFrameMidiTest, WithAServerOnsetsLeaveAsNotesAndTheStartStopNotePlays)
{
    if (JackServer::FindJackd().empty()) {
        GTEST_SKIP() << "jackd is not installed (Debian package jackd2): the MIDI ports cannot be tested";
    }
    // Declared before the frame and the probes, so it is destroyed after them and outlives its
    // clients.
    JackServer server;
    std::string problem;
    ASSERT_TRUE(server.Start(problem)) << problem;
    // Written before the frame is built, so the note is already there when the frame starts.
    wxConfigBase::Get()->Write("/MIDI/StartStopNote", 60L);
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    wxMenuItem* status = Item(frame, "midi_menu_status");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetItemLabelText(), "JACK: connected as drovana");

    JackProbe probe;
    ASSERT_TRUE(probe.Open("drovana:midi_in", "", problem)) << problem;
    JackProbe listener;
    listener.SetName("listener");
    ASSERT_TRUE(listener.Open("", "drovana:midi_out", problem)) << problem;

    const int sample = frame->GetPalette()->GetSampleIndex(1);
    wxString notesProblem;
    const std::vector<SampleNote> notes = MidiExport::CatalogueNotes(frame->GetSetChooser().GetSets(), notesProblem);
    // The cast turns a sample index of -1 into a huge number, so this one check guards both ends
    // of the lookup below.
    ASSERT_LT(static_cast<size_t>(sample), notes.size());
    const int note = notes[static_cast<size_t>(sample)].note;
    ASSERT_GE(note, 35) << "the palette's first sound has no General MIDI note";
    // A hundred loops keep the wheel going, so that a halt comes from the second note and not from
    // the loop count.
    FillWheel(frame->GetWheelPanels()[0], Ints({1, 0, 1, 0}), Ints({sample, -1, sample, -1}), "100");

    // The Start/Stop note starts the rhythm ...
    probe.SendAt({[&] {
        MidiMessage m = MidiMessage::Note(0, 0x99, 60, 100);
        // Stamped 2400 frames ahead, 50 ms at 48000 frames a second, so its time has not passed
        // when it is sent.
        m.m_frame = probe.FrameNow() + 2400;
        return m;
    }()});
    ASSERT_TRUE(WaitFor([frame] { return frame->GetPlayback().GetTransport().IsPlaying(); }, 5000)) << "the note did not start it";
    // ... whose onsets leave midi_out as the sound's note on channel 10 ...
    ASSERT_TRUE(WaitFor([&listener] { return listener.Received().size() >= 4; }, 5000)) << "no notes on midi_out";
    const std::vector<MidiMessage> out = listener.Received();
    // 0x99 is a note-on (0x90) on channel 10, counted from zero as 9.
    EXPECT_EQ(out[0].m_bytes, (std::array<uint8_t, 3>{0x99, static_cast<uint8_t>(note), 127}));
    // ... and stops it.
    probe.SendAt({[&] {
        MidiMessage m = MidiMessage::Note(0, 0x99, 60, 100);
        m.m_frame = probe.FrameNow() + 2400;
        return m;
    }()});
    // An EXPECT, so that a failure still lets both probes close below.
    EXPECT_TRUE(WaitFor([frame] { return !frame->GetPlayback().GetTransport().IsPlaying(); }, 5000)) << "the note did not stop it";
    listener.Close();
    probe.Close();
}
