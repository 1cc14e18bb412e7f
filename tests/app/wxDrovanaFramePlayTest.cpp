// SPDX-License-Identifier: MIT
// Playing and practising in the main frame, with real keys and clicks: the
// unrolled strip, the lining-up command, and the transport's controls.
#include "wxDrovanaFrame.h"

#include "FrameTestSupport.h"
#include "GtestDialogHook.h"
#include "wxStripWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <wx/numdlg.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

namespace {

class wxDrovanaFramePlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReportWxAssertsAsFailures();
        ASSERT_TRUE(PrepareStartup());
        UseProjectFolders();
    }
};

// Two wheels: 3 slots in 4 beats against 4 in 4, the first slot of each
// filled, many loops.
void ThreeAgainstFour(wxDrovanaFrame* frame, const wxString& loops = "100")
{
    frame->GetSession().SetWheelCount(2);
    ASSERT_EQ(frame->GetSession().GetWheelCount(), 2);
    const int sample = frame->GetPalette()->GetSampleIndex(1);
    FillWheel(frame->GetWheelPanels()[0], Ints({1, 0, 0}), Ints({sample, -1, -1}), loops);
    FillWheel(frame->GetWheelPanels()[1], Ints({2, 0, 0, 0}), Ints({sample, -1, -1, -1}), loops);
    ASSERT_TRUE(frame->GetWheelPanels()[0]->SetTurnBeats(4));
}

// Sends keys to the frame the way a user types them, after giving it the
// keyboard.
void Type(wxWindow* focus, int key, int modifiers = wxMOD_NONE)
{
    focus->SetFocus();
    Settle(50);
    wxUIActionSimulator sim;
    sim.Char(key, modifiers);
    Settle(80);
}

TEST_F(wxDrovanaFramePlayTest, TheStripShowsOneRowPerWheelFollowsThePlayAndHidesFromTheViewMenu)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ThreeAgainstFour(frame);
    wxStripWindow* strip = frame->GetStrip();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(WaitFor([strip] { return strip->GetModel().rows.size() == 2; }));
    EXPECT_TRUE(strip->IsShownOnScreen());
    // Under the wheels, as wide as the frame's rows.
    EXPECT_GT(strip->GetPosition().y, frame->GetWheelPanels()[0]->GetRect().GetBottom());
    const StripModel& model = strip->GetModel();
    EXPECT_EQ(model.CycleBeats(), 4);
    // Icons in play order; volumes as the track holds them.
    EXPECT_EQ(model.rows[0].icons, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(model.rows[1].icons, (std::vector<int>{2, 0, 0, 0}));
    EXPECT_EQ(model.playheadBeats, StripModel::kNoPlayhead);

    // The rims mark where the wheels meet: only the downbeats of 3 against 4.
    ASSERT_TRUE(WaitFor([frame] { return frame->GetWheelPanels()[0]->m_display.IsCoincidentSlot(0); }));
    EXPECT_FALSE(frame->GetWheelPanels()[0]->m_display.IsCoincidentSlot(1));
    EXPECT_TRUE(frame->GetWheelPanels()[1]->m_display.IsCoincidentSlot(0));
    EXPECT_FALSE(frame->GetWheelPanels()[1]->m_display.IsCoincidentSlot(2));

    // An edit shows at once.
    ASSERT_TRUE(frame->GetWheelPanels()[1]->SetTurnBeats(3));
    ASSERT_TRUE(WaitFor([strip] { return strip->GetModel().CycleBeats() == 12; }));

    Click(frame->FindWindow(XRCID("sound_start_button")));
    ASSERT_TRUE(WaitFor([strip] { return strip->GetModel().playheadBeats > 1.0; }));
    const double before = strip->GetModel().playheadBeats;
    ASSERT_TRUE(WaitFor([strip, before] { return strip->GetModel().playheadBeats > before + 0.5; }));
    Click(frame->FindWindow(XRCID("sound_stop_button")));
    EXPECT_EQ(strip->GetModel().playheadBeats, StripModel::kNoPlayhead);

    // View > Strip with the keyboard, as a user does it.
    Click(strip);
    Type(frame, 'v', wxMOD_ALT);
    Type(frame, 's');
    ASSERT_TRUE(WaitFor([strip] { return !strip->IsShown(); }));
    EXPECT_FALSE(frame->GetMenuBar()->IsChecked(XRCID("view_menu_strip")));
    Type(frame, 'v', wxMOD_ALT);
    Type(frame, 's');
    ASSERT_TRUE(WaitFor([strip] { return strip->IsShownOnScreen(); }));
}

// Answers the cycles prompt with its default, or cancels it.
class AnswerNumber : public wxExpectModalBase<wxNumberEntryDialog, AnswerNumber>
{
public:
    explicit AnswerNumber(int answer)
        : m_answer(answer)
    {
    }

protected:
    int OnInvoked(wxNumberEntryDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetValue(), 1);
        return m_answer;
    }

private:
    int m_answer;
};

TEST_F(wxDrovanaFramePlayTest, LoopUntilTheyLineUpEndsAllWheelsTogether)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ThreeAgainstFour(frame, "1");
    frame->GetSession().SetWheelCount(3);
    ASSERT_EQ(frame->GetSession().GetWheelCount(), 3);
    ASSERT_TRUE(frame->GetWheelPanels()[2]->SetSlotCount(5));
    ASSERT_TRUE(frame->GetWheelPanels()[2]->SetTurnBeats(6));
    frame->GetSession().SetLoops(2, 1);
    ASSERT_EQ(frame->GetSession().GetWheel(2).m_loopCount, 1);

    // Cancelled: nothing changes.
    wxTEST_DIALOG(frame->ProcessCommand(XRCID("option_menu_line_up")), AnswerNumber(wxID_CANCEL));
    for (wxWheelPanel* panel : frame->GetWheelPanels()) {
        EXPECT_EQ(panel->GetLoopCount(), 1);
    }

    // Turns of 4, 4 and 6 beats meet after 12: 3, 3 and 2 turns.
    wxTEST_DIALOG(frame->ProcessCommand(XRCID("option_menu_line_up")), AnswerNumber(wxID_OK));
    EXPECT_EQ(frame->GetWheelPanels()[0]->GetLoopCount(), 3);
    EXPECT_EQ(frame->GetWheelPanels()[1]->GetLoopCount(), 3);
    EXPECT_EQ(frame->GetWheelPanels()[2]->GetLoopCount(), 2);
}

} // namespace

namespace {

wxWindow* Find(wxWindow* parent, const char* name)
{
    wxWindow* window = parent->FindWindow(XRCID(name));
    EXPECT_NE(window, nullptr) << name;
    return window;
}

// A tempo typed into the BPM field is taken when the field is left, by Tab,
// Shift+Tab or a click on another control, exactly as Enter takes it: the
// slider and the playing beat follow, one edit each time; a field that holds
// no tempo shows the one playing again. A field passed through without typing
// changes nothing.
TEST_F(wxDrovanaFramePlayTest, ATempoTypedIntoTheBpmFieldIsTakenWhenTheFieldIsLeft)
{
    ShownFrame shown(new CountingFrame);
    auto* frame = static_cast<CountingFrame*>(shown.frame);
    auto* bpm = wxDynamicCast(Find(frame, "sound_bpm_text"), wxTextCtrl);
    auto* slider = wxDynamicCast(Find(frame, "sound_tempo_slider"), wxSlider);
    wxWindow* loopBox = Find(frame->GetWheelPanels()[0], "edit_loop");
    wxWindow* start = Find(frame, "sound_start_button");
    ASSERT_TRUE(bpm && slider && loopBox && start);
    const int sample = frame->GetPalette()->GetSampleIndex(1);
    FillWheel(frame->GetWheelPanels()[0], Ints({1, 1, 1, 1}), Ints({sample, sample, sample, sample}), "1000");
    Click(start);
    ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().IsPlaying(); }));

    enum class Leave { Enter, Tab, ShiftTab, ClickLoopBox, ClickStart };
    const struct
    {
        const char* typed;
        Leave leave;
        int tempo;        // the beat afterwards, in ms
        const char* shown; // the field afterwards
    } cases[] = {
        {"100", Leave::Enter, 600, "100"},
        {"120", Leave::Tab, 500, "120"},
        {"300", Leave::ShiftTab, 200, "300"},
        {"150", Leave::ClickLoopBox, 400, "150"},
        {"75", Leave::ClickStart, 800, "75"},
        // Beyond the fastest tempo a user sets: 400 BPM.
        {"5000", Leave::Tab, 150, "400"},
        // No tempo: the one playing is shown again.
        {"fast", Leave::Tab, 150, "400"},
        {"", Leave::ClickLoopBox, 150, "400"},
        {"0", Leave::Enter, 150, "400"},
        {"97", Leave::Tab, 619, "97"},
        // Slower than the slider reaches: it shows its slow end, and the
        // tempo typed plays.
        {"40", Leave::Enter, 1500, "40"},
        {"37.5", Leave::Tab, 1600, "37.5"},
    };
    wxUIActionSimulator sim;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\", left by " + std::to_string(int(c.leave)));
        const int editsBefore = frame->Edits();
        const int tempoBefore = frame->GetPlayback().GetPlaybackTempo();
        Click(bpm);
        bpm->SelectAll();
        Settle(30);
        if (*c.typed != '\0') {
            sim.Text(c.typed);
        } else {
            sim.Char(WXK_DELETE);
        }
        Settle(50);
        switch (c.leave) {
        case Leave::Enter:
            sim.Char(WXK_RETURN);
            break;
        case Leave::Tab:
            sim.Char(WXK_TAB);
            break;
        case Leave::ShiftTab:
            sim.Char(WXK_TAB, wxMOD_SHIFT);
            break;
        case Leave::ClickLoopBox:
            Click(loopBox);
            break;
        case Leave::ClickStart:
            Click(start);
            break;
        }
        WaitFor([&] { return frame->GetPlayback().GetPlaybackTempo() == c.tempo && bpm->GetValue() == c.shown; }, 2000);
        Settle(100);
        EXPECT_EQ(frame->GetPlayback().GetPlaybackTempo(), c.tempo);
        EXPECT_EQ(slider->GetValue(), std::clamp(c.tempo, slider->GetMin(), slider->GetMax()));
        EXPECT_EQ(bpm->GetValue(), c.shown);
        EXPECT_TRUE(frame->GetTransport().IsPlaying());
        EXPECT_EQ(frame->GetTransport().GetClock().GetPeriodMs(), c.tempo) << "the beat that plays";
        EXPECT_EQ(frame->GetTransport().GetClock().GetTempo().FormatBpm(), c.shown) << "exactly";
        EXPECT_EQ(frame->Edits() - editsBefore, c.tempo == tempoBefore ? 0 : 1);
        if (c.leave != Leave::Enter) {
            EXPECT_NE(wxWindow::FindFocus(), bpm) << "the field was left";
        }
    }

    // Passing through the field, typing nothing, keeps a tempo the field
    // shows rounded (a beat of 2000 ms from a file shows 30 BPM).
    Click(Find(frame, "sound_stop_button"));
    for (int tempo : {333, 2000}) {
        SCOPED_TRACE(tempo);
        frame->GetSession().SetTempo(tempo);
        ASSERT_EQ(frame->GetSession().GetTempo(), tempo);
        const wxString shownBefore = bpm->GetValue();
        const int editsBefore = frame->Edits();
        Click(bpm);
        sim.Char(WXK_TAB);
        Settle(150);
        EXPECT_NE(wxWindow::FindFocus(), bpm);
        EXPECT_EQ(frame->GetPlayback().GetPlaybackTempo(), tempo);
        EXPECT_EQ(bpm->GetValue(), shownBefore);
        EXPECT_EQ(frame->Edits(), editsBefore);
    }
}

// Repeat keeps a wheel of one loop playing until Stop.
TEST_F(wxDrovanaFramePlayTest, RepeatPlaysPastTheLoopCountUntilStop)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const int sample = frame->GetPalette()->GetSampleIndex(1);
    FillWheel(frame->GetWheelPanels()[0], Ints({1, 0}), Ints({sample, -1}), "1");
    frame->GetSession().SetTempo(100);
    ASSERT_EQ(frame->GetSession().GetTempo(), 100);
    Click(Find(frame, "sound_repeat_toggle"));
    ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().IsRepeating(); }));
    Click(Find(frame, "sound_start_button"));
    // One loop is two steps; go well past it.
    ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().GetClock().GetNextOnset() >= 8; }, 5000));
    EXPECT_TRUE(frame->GetTransport().IsPlaying());
    EXPECT_TRUE(frame->GetTransport().IsWheelSounding(0));
    EXPECT_FALSE(frame->GetWheelPanels()[0]->IsFinished());
    // The slot sounding is ringed on its wheel.
    EXPECT_GE(frame->GetWheelPanels()[0]->m_display.GetSoundingSlot(), 0);

    // Off again while playing: the loop count holds and playback ends.
    Click(Find(frame, "sound_repeat_toggle"));
    ASSERT_TRUE(WaitFor([frame] { return !frame->GetTransport().IsPlaying(); }, 3000));
    EXPECT_FALSE(frame->GetTransport().IsWheelSounding(0));
    EXPECT_EQ(frame->GetWheelPanels()[0]->m_display.GetSoundingSlot(), -1);
}

// The tempo in beats per minute beside the slider, typed with the keyboard;
// the slider's Right makes it faster, Left slower; Space in a text field
// types a blank.
TEST_F(wxDrovanaFramePlayTest, TheTempoIsTypedInBeatsPerMinuteAndTheSliderKeysPointTheRightWay)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    auto* bpm = wxDynamicCast(Find(frame, "sound_bpm_text"), wxTextCtrl);
    ASSERT_NE(bpm, nullptr);
    EXPECT_EQ(bpm->GetValue(), "240");

    wxUIActionSimulator sim;
    bpm->SetFocus();
    bpm->SelectAll();
    Settle(50);
    sim.Text("120");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([frame] { return frame->GetPlayback().GetPlaybackTempo() == 500; }));
    EXPECT_EQ(static_cast<wxSlider*>(Find(frame, "sound_tempo_slider"))->GetValue(), 500);

    wxWindow* slider = Find(frame, "sound_tempo_slider");
    // Every key towards the fast end is faster: Right, Up and Page Up.
    for (int key : {WXK_RIGHT, WXK_UP, WXK_PAGEUP}) {
        const int before = frame->GetPlayback().GetPlaybackTempo();
        slider->SetFocus();
        Settle(50);
        sim.Char(key);
        ASSERT_TRUE(WaitFor([frame, before] { return frame->GetPlayback().GetPlaybackTempo() < before; })) << key;
    }
    for (int key : {WXK_LEFT, WXK_DOWN, WXK_PAGEDOWN}) {
        const int before = frame->GetPlayback().GetPlaybackTempo();
        sim.Char(key);
        ASSERT_TRUE(WaitFor([frame, before] { return frame->GetPlayback().GetPlaybackTempo() > before; })) << key;
    }
    EXPECT_EQ(bpm->GetValue(), Tempo::FromMilliseconds(frame->GetPlayback().GetPlaybackTempo()).FormatBpm());

    // A blank in the loop field is typed, and nothing starts.
    auto* loops = wxDynamicCast(Find(frame->GetWheelPanels()[0], "edit_loop"), wxTextCtrl);
    ASSERT_NE(loops, nullptr);
    loops->SetFocus();
    loops->SetInsertionPointEnd();
    Settle(50);
    sim.Char(WXK_SPACE);
    ASSERT_TRUE(WaitFor([loops] { return loops->GetValue() == "1 "; }));
    Settle(100);
    EXPECT_FALSE(frame->GetTransport().IsPlaying());

    // Full stop and comma step a whole BPM from the tempo shown, one edit
    // each, and keep to 20 BPM at the slow end.
    RhythmSession& session = frame->GetSession();
    session.SetTempo(Tempo::FromHundredthsBpm(2150));
    // A control that takes no text has the keyboard.
    Find(frame, "sound_stop_button")->SetFocus();
    Settle(50);
    for (const auto& [key, shown] : std::vector<std::pair<int, const char*>>{
             {'.', "22.5"}, {',', "21.5"}, {',', "20.5"}, {',', "20"}, {',', "20"}}) {
        sim.Char(key);
        ASSERT_TRUE(WaitFor([&, shown = shown] { return bpm->GetValue() == shown; })) << char(key) << " " << shown;
        EXPECT_EQ(session.GetExactTempo().FormatBpm(), shown);
    }
}

} // namespace
