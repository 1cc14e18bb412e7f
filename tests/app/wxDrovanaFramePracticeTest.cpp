// SPDX-License-Identifier: MIT
// Options > Practice in the main frame with the real mouse and keyboard:
// each control is one edit of the session and follows undo; a ratio typed
// there sets the wheels or says why not; and while the rhythm plays, the
// readout beside the line-up text counts the count-in, shows the trainer's
// tempo and says whether the drill has the wheels sounding or silent.
#include "wxDrovanaFrame.h"

#include "FrameTestSupport.h"
#include "GtestDialogHook.h"
#include "PracticeCommands.h"
#include "wxControlPanel.h"
#include "wxPracticeDialog.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <set>

namespace {

class wxDrovanaFramePracticeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReportWxAssertsAsFailures();
        ASSERT_TRUE(PrepareStartup());
        UseProjectFolders();
    }
};

// Ctrl+K on the frame opens the practice dialog.
wxPracticeDialog* OpenPractice(wxDrovanaFrame* frame)
{
    frame->Raise();
    frame->SetFocus();
    Settle(50);
    wxUIActionSimulator().Char('k', wxMOD_CONTROL);
    WaitFor([frame] {
        return frame->GetPractice().GetDialog() != nullptr && frame->GetPractice().GetDialog()->IsShownOnScreen();
    });
    wxPracticeDialog* dialog = frame->GetPractice().GetDialog();
    Settle(150);
    return dialog;
}

template <typename Control> Control* Find(wxWindow* dialog, const char* name)
{
    return wxDynamicCast(dialog->FindWindow(XRCID(name)), Control);
}

TEST_F(wxDrovanaFramePracticeTest, EachControlIsOneEditAndFollowsUndo)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    RhythmSession& session = frame->GetSession();
    wxPracticeDialog* dialog = OpenPractice(frame);
    ASSERT_NE(dialog, nullptr);
    // It fits beside the window on the smallest screen the program is laid
    // out for.
    EXPECT_LE(dialog->GetSize().GetWidth(), 1024);
    EXPECT_LE(dialog->GetSize().GetHeight(), 768 - 60);

    struct Step
    {
        const char* name;
        std::function<void()> act;
        const char* undoLabel;
        std::function<bool(const PracticeSettings&)> holds;
    };
    const Step steps[] = {
        {"trainer ticked", [&] { Click(Find<wxCheckBox>(dialog, "practice_trainer")); }, "&Undo Trainer\tCtrl+Z",
         [](const PracticeSettings& p) { return p.m_trainer; }},
        {"drill ticked", [&] { Click(Find<wxCheckBox>(dialog, "practice_drill")); }, "&Undo Drill\tCtrl+Z",
         [](const PracticeSettings& p) { return p.m_drill && p.m_drillWheels.empty(); }},
        {"click medium", [&] { SelectItem(Find<wxChoice>(dialog, "practice_click"), "Medium"); },
         "&Undo Click\tCtrl+Z", [](const PracticeSettings& p) { return p.m_click == ClickLevel::kMedium; }},
        {"two bars of count-in", [&] { SelectItem(Find<wxChoice>(dialog, "practice_countin"), "2 bars"); },
         "&Undo Count-in\tCtrl+Z", [](const PracticeSettings& p) { return p.m_countInBars == 2; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        ASSERT_TRUE(WaitFor([&] { return step.holds(session.GetPractice()); }));
        EXPECT_EQ(session.GetUndoLabel(), step.undoLabel);
        EXPECT_EQ(dialog->GetSettings(), session.GetPractice());
    }
    // Undo takes each back (a choice stepped by key is an edit per item it
    // passed), and the controls show the settings at every step.
    int undone = 0;
    while (session.CanUndo()) {
        ASSERT_TRUE(session.Undo());
        EXPECT_EQ(dialog->GetSettings(), session.GetPractice()) << "after undo " << ++undone;
    }
    EXPECT_EQ(session.GetPractice(), PracticeSettings());
    EXPECT_FALSE(Find<wxCheckBox>(dialog, "practice_trainer")->GetValue());
    EXPECT_EQ(Find<wxChoice>(dialog, "practice_countin")->GetSelection(), 0);
}

TEST_F(wxDrovanaFramePracticeTest, ARatioTypedSetsTheWheelsOrSaysWhyNot)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    RhythmSession& session = frame->GetSession();
    wxPracticeDialog* dialog = OpenPractice(frame);
    ASSERT_NE(dialog, nullptr);
    auto* field = Find<wxTextCtrl>(dialog, "practice_ratio");
    ASSERT_NE(field, nullptr);

    Click(field);
    wxUIActionSimulator sim;
    sim.Text("3:x");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return !dialog->GetRatioProblem().empty(); }));
    EXPECT_TRUE(dialog->GetRatioProblem().Contains("like 3:4")) << dialog->GetRatioProblem();
    EXPECT_EQ(session.GetWheelCount(), 1);
    EXPECT_FALSE(session.CanUndo());

    sim.Char('a', wxMOD_CONTROL);
    sim.Text("3:4");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return session.GetWheelCount() == 2; }));
    EXPECT_EQ(session.GetSlotCount(0), 3);
    EXPECT_EQ(session.GetSlotCount(1), 4);
    EXPECT_EQ(session.GetTurnBeats(0), 4);
    EXPECT_EQ(session.GetTurnBeats(1), 4);
    EXPECT_EQ(dialog->GetRatioProblem(), "");
    // The wheels were empty: each has the palette's chosen sound on its first slot.
    EXPECT_GE(session.GetSlot(0, 0).sample, 0);
    EXPECT_GE(session.GetSlot(1, 0).sample, 0);
    // The drill can pick from the two wheels now.
    EXPECT_TRUE(Find<wxCheckBox>(dialog, "practice_drill_wheel_2")->IsEnabled() ==
                Find<wxCheckBox>(dialog, "practice_drill")->GetValue());
}

// A slot-count change with same span off takes the wheel's turn away from
// the others': the line-up text says so; with same span on the turn stays.
TEST_F(wxDrovanaFramePracticeTest, SameSpanBoxKeepsTheTurnElseTheReadoutSaysSo)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    RhythmSession& session = frame->GetSession();
    ASSERT_TRUE(session.SetWheelCount(2));
    ASSERT_TRUE(session.SetSlotCount(0, 4));
    ASSERT_TRUE(session.SetSlotCount(1, 4));
    ASSERT_TRUE(session.SetSlotCount(1, 5));
    EXPECT_TRUE(frame->GetLineUpText()->GetLabel().Contains("Wheel 2 now turns in 5 beats, no longer with the others"))
        << frame->GetLineUpText()->GetLabel();
    ASSERT_TRUE(session.Undo());
    EXPECT_FALSE(frame->GetLineUpText()->GetLabel().Contains("no longer"));

    wxPracticeDialog* dialog = OpenPractice(frame);
    ASSERT_NE(dialog, nullptr);
    Click(Find<wxCheckBox>(dialog, "practice_same_span"));
    ASSERT_TRUE(WaitFor([&] { return session.IsSameSpan(); }));
    ASSERT_TRUE(session.SetSlotCount(1, 5));
    EXPECT_EQ(session.GetTurnBeats(1), 4);
    EXPECT_FALSE(frame->GetLineUpText()->GetLabel().Contains("no longer"));
}

// One wheel of one slot turns in a beat: a cycle is a beat. A count-in of
// 4 beats, then the drill: one cycle sounding, one silent.
TEST_F(wxDrovanaFramePracticeTest, TheReadoutCountsInAndFollowsTheDrillAndTrainer)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    RhythmSession& session = frame->GetSession();
    ASSERT_TRUE(session.SetCountIn(1, 4));
    ASSERT_TRUE(session.SetDrill(true, 1, 1, {}, true));
    ASSERT_TRUE(session.SetTrainer(true, Tempo::FromBpm(150), Tempo::FromBpm(240), Tempo::FromBpm(30), 1));
    wxStaticText* text = frame->GetPracticeText();
    EXPECT_FALSE(text->IsShown());
    auto* slider = wxDynamicCast(frame->FindWindow(XRCID("sound_tempo_slider")), wxSlider);
    ASSERT_NE(slider, nullptr);

    frame->Raise();
    Click(frame->FindWindow(XRCID("sound_repeat_toggle")));
    Click(frame->FindWindow(XRCID("sound_start_button")));
    std::set<wxString> seen;
    bool sliderRested = false;
    double fastest = 0.0;
    WaitFor(
        [&] {
            if (text->IsShown()) {
                seen.insert(text->GetLabel());
            }
            sliderRested = sliderRested || !slider->IsEnabled();
            fastest = std::max(fastest, frame->GetControlPanel()->GetShownTempo().GetBpm());
            return seen.count("240 BPM   silent: keep time") > 0;
        },
        20000);
    for (const char* expected : {"Count-in: 1", "Count-in: 2", "Count-in: 3", "Count-in: 4", "150 BPM   sounding",
                                 "180 BPM   silent: keep time", "240 BPM   silent: keep time"}) {
        EXPECT_EQ(seen.count(expected), 1U) << expected;
    }
    EXPECT_TRUE(sliderRested);
    EXPECT_DOUBLE_EQ(fastest, 240.0);
    // The tempo keys are off while the trainer holds the tempo, as the
    // controls are: the trainer's tempo plays on and the rhythm's stays.
    const Tempo rhythmTempo = session.GetExactTempo();
    frame->FindWindow(XRCID("sound_stop_button"))->SetFocus();
    Settle(50);
    wxUIActionSimulator keys;
    for (const int key : {'.', ',', 'T'}) {
        keys.Char(key);
        Settle(80);
    }
    EXPECT_EQ(session.GetExactTempo(), rhythmTempo);
    EXPECT_EQ(frame->GetTransport().GetPracticeMoment().m_tempo, Tempo::FromBpm(240));
    Click(frame->FindWindow(XRCID("sound_stop_button")));
    ASSERT_TRUE(WaitFor([&] { return !text->IsShown(); }));
    EXPECT_TRUE(slider->IsEnabled());
    // The rhythm's own tempo is shown again: the trainer did not change it.
    EXPECT_EQ(frame->GetControlPanel()->GetShownTempo(), session.GetExactTempo());
}

} // namespace
