// SPDX-License-Identifier: MIT
// Edits of the rhythm in the main frame with the real mouse and keyboard:
// each is one edit of the session, undo and redo take them back and forth, and
// File > New leaves nothing of the old rhythm behind.
#include "wxDrovanaFrame.h"

#include "FrameTestSupport.h"
#include "GtestDialogHook.h"
#include "KeySender.h"
#include "RhythmReader.h"
#include "RhythmWriter.h"
#include "TempFolder.h"
#include "wxStripWindow.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

class wxDrovanaFrameEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReportWxAssertsAsFailures();
        ASSERT_TRUE(PrepareStartup());
        UseProjectFolders();
    }
};

struct Slot
{
    int icon;
    int volume; // as the picture shows it
    int sample;
    int trackVolume;
    bool operator==(const Slot& o) const
    {
        return icon == o.icon && volume == o.volume && sample == o.sample && trackVolume == o.trackVolume;
    }
};

void PrintTo(const Slot& slot, std::ostream* out)
{
    *out << "{icon " << slot.icon << ", volume " << slot.volume << ", sample " << slot.sample << ", track volume "
         << slot.trackVolume << "}";
}

// Every slot shown, from the picture and the track alike.
std::vector<Slot> Slots(wxWheelPanel* wheel)
{
    std::vector<Slot> slots;
    for (int slot = 0; slot < wheel->m_display.GetSlotCount(); ++slot) {
        slots.push_back({wheel->m_display.GetIcon(slot), wheel->m_display.GetVolume(slot),
                         wheel->GetSlot(slot).sample, wheel->GetSlot(slot).volume});
    }
    return slots;
}

std::vector<Slot> Rests(int count)
{
    return std::vector<Slot>(count, Slot{0, 255, -1, 255});
}

void ClickAt(const wxPoint& point, wxMouseButton button = wxMOUSE_BTN_LEFT)
{
    wxUIActionSimulator sim;
    sim.MouseMove(point);
    Settle(30);
    sim.MouseClick(button);
    Settle(60);
}

wxWindow* CountLabel(wxWheelPanel* wheel, int count)
{
    return wheel->FindWindow(XRCID(wxString::Format("static_%d", count)));
}

// A click on a slot-count label, waiting until the wheel shows that count.
void ChooseSlotCount(wxWheelPanel* wheel, int count)
{
    wxWindow* label = CountLabel(wheel, count);
    ASSERT_NE(label, nullptr);
    Click(label);
    ASSERT_TRUE(WaitFor([wheel, count] { return wheel->GetSlotCount() == count; }));
}

// A key with modifiers to the frame, as the user presses it.
void PressKey(wxDrovanaFrame* frame, int key, int modifiers)
{
    frame->Raise();
    frame->SetFocus();
    Settle(30);
    wxUIActionSimulator().Char(key, modifiers);
    Settle(100);
}

wxMenuItem* EditItem(wxDrovanaFrame* frame, int id)
{
    return frame->GetMenuBar()->FindItem(id);
}

// Update-UI events reach only the windows that ask for them; the menus still
// follow the program as they open. Each time the item starts in the wrong
// state, so only the update on opening can put it right.
TEST_F(wxDrovanaFrameEditTest, EditMenuOffersPasteOnceAWheelIsCopied)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    wxMenuItem* paste = EditItem(frame, XRCID("wheel_menu_paste"));
    ASSERT_NE(paste, nullptr);
    auto opensWithPaste = [frame, paste](bool enabled) {
        paste->Enable(!enabled);
        PressKey(frame, 'e', wxMOD_ALT);
        const bool followed = WaitFor([paste, enabled] { return paste->IsEnabled() == enabled; }, 2000);
        wxUIActionSimulator().Char(WXK_ESCAPE);
        Settle(100);
        return followed;
    };
    EXPECT_TRUE(opensWithPaste(false)) << "nothing copied yet";
    frame->ProcessCommand(XRCID("wheel_menu_copy"));
    EXPECT_TRUE(opensWithPaste(true));
}

TEST_F(wxDrovanaFrameEditTest, EveryEditOfTheUserIsReportedOnceAndTheProgramsOwnChangesNever)
{
    auto* counting = new CountingFrame;
    ShownFrame shown(counting);
    wxDrovanaFrame* frame = shown.frame;
    wxWheelPanel* wheel = frame->GetWheelPanels()[0];
    ASSERT_TRUE(wheel->SetSlotCount(4));
    auto* loops = wxDynamicCast(wheel->FindWindow(XRCID("edit_loop")), wxTextCtrl);
    auto* slider = wxDynamicCast(frame->FindWindow(XRCID("sound_tempo_slider")), wxSlider);
    auto* wheels = wxDynamicCast(frame->FindWindow(XRCID("wheel_num_choice")), wxChoice);
    auto* sets = wxDynamicCast(frame->FindWindow(XRCID("sound_cat_choice")), wxChoice);
    ASSERT_TRUE(loops && slider && wheels && sets);
    ASSERT_GE(frame->GetSetChooser().GetSets().size(), 2u);
    TempFolder folder;
    const wxString file = wxString::FromUTF8(folder.Path("edits.dv"));
    const int tempo = frame->GetPlayback().GetPlaybackTempo();

    struct Case
    {
        const char* what;
        std::function<void()> act;
        std::function<bool()> done;
        int edits;
    };
    const Case cases[] = {
        {"a drop onto a slot", [&] { DragPaletteTo(frame, 2, SlotScreenPoint(wheel, 1)); },
         [&] { return wheel->m_display.GetIcon(1) > 0; }, 1},
        {"a volume click", [&] { ClickAt(SlotScreenPoint(wheel, 1)); },
         [&] { return wheel->m_display.GetVolume(1) == 65; }, 1},
        {"a volume menu choice",
         [&] {
             KeySender keys({WXK_DOWN, WXK_DOWN, WXK_RETURN});
             keys.Start(150);
             ClickAt(SlotScreenPoint(wheel, 2), wxMOUSE_BTN_RIGHT);
             WaitFor([&] { return wheel->m_display.GetVolume(2) == 130; }, 5000);
             keys.Stop();
         },
         [&] { return wheel->m_display.GetVolume(2) == 130; }, 1},
        {"a slot-count label", [&] { Click(CountLabel(wheel, 6)); }, [&] { return wheel->GetSlotCount() == 6; }, 1},
        {"a loop count typed",
         [&] {
             Click(loops);
             wxUIActionSimulator sim;
             sim.Char(WXK_END);
             sim.Char('3');
         },
         [&] { return wheel->GetLoopCount() == 13; }, 1},
        // The keys still reach the Edit menu with the loop box focused.
        {"undo in the loop box", [&] { wxUIActionSimulator().Char('z', wxMOD_CONTROL); },
         [&] { return wheel->GetLoopCount() == 1; }, 0},
        {"redo in the loop box", [&] { wxUIActionSimulator().Char('y', wxMOD_CONTROL); },
         [&] { return wheel->GetLoopCount() == 13; }, 0},
        {"a tempo key on the slider",
         [&] {
             slider->SetFocus();
             Settle(30);
             wxUIActionSimulator().Char(WXK_RIGHT);
         },
         [&] { return frame->GetPlayback().GetPlaybackTempo() != tempo; }, 1},
        {"a tempo drag with the mouse",
         [&] {
             // The press puts the thumb under the pointer; the drag goes on
             // from there, one edit however many values it passes. Leftwards
             // is slower: the slider's right end is the shortest beat.
             wxUIActionSimulator sim;
             const wxPoint from = ScreenCentre(slider);
             sim.MouseMove(from);
             Settle(30);
             sim.MouseDown();
             MoveMouse(sim, from, from - wxPoint(60, 0), 12);
             sim.MouseUp();
         },
         [&] { return frame->GetPlayback().GetPlaybackTempo() > tempo + 100; }, 1},
        {"the wheel choice", [&] { SelectItem(wheels, "2 Wheels"); }, [&] { return frame->GetSession().GetWheelCount() == 2; }, 1},
        {"the Options menu", [&] { frame->ProcessCommand(XRCID("option_menu_3_wheel")); },
         [&] { return frame->GetSession().GetWheelCount() == 3; }, 1},
        {"the same count again", [&] { frame->ProcessCommand(XRCID("option_menu_3_wheel")); },
         [&] { return frame->GetSession().GetWheelCount() == 3; }, 0},
        {"another sound set", [&] { SelectItem(sets, frame->GetSetChooser().GetSets()[1].m_name); },
         [&] { return frame->GetSetChooser().GetShownIndex() == 1; }, 0},
        {"undo", [&] { PressKey(frame, 'z', wxMOD_CONTROL); }, [&] { return frame->GetSession().GetWheelCount() == 2; }, 0},
        {"redo", [&] { PressKey(frame, 'z', wxMOD_CONTROL | wxMOD_SHIFT); },
         [&] { return frame->GetSession().GetWheelCount() == 3; }, 0},
        // Saved and opened as File > Save As and Open do it, so New asks nothing.
        {"a file opened", [&] { ASSERT_TRUE(frame->GetFiles().SaveFile(file) && frame->GetFiles().OpenFile(file)); },
         [&] { return !frame->GetSession().CanUndo(); }, 0},
        {"File > New", [&] { frame->ProcessCommand(XRCID("file_menu_new")); },
         [&] { return frame->GetSession().GetWheelCount() == 1; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = counting->Edits();
        c.act();
        EXPECT_TRUE(WaitFor(c.done, 2000));
        Settle(100);
        EXPECT_EQ(counting->Edits() - before, c.edits);
        if (c.edits > 0) {
            EXPECT_TRUE(frame->GetSession().CanUndo());
        }
    }
}

TEST_F(wxDrovanaFrameEditTest, UndoAndRedoTakeBackADropAVolumeAndAShrinkThenGrow)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    wxWheelPanel* wheel = frame->GetWheelPanels()[0];
    wxMenuItem* undo = EditItem(frame, wxID_UNDO);
    wxMenuItem* redo = EditItem(frame, wxID_REDO);
    ASSERT_TRUE(undo && redo);
    EXPECT_FALSE(undo->IsEnabled());
    EXPECT_FALSE(redo->IsEnabled());

    ChooseSlotCount(wheel, 4);
    const int icon = frame->GetPalette()->GetIconIndex(2);
    const int sample = frame->GetPalette()->GetSampleIndex(2);
    DragPaletteTo(frame, 2, SlotScreenPoint(wheel, 1));
    ASSERT_EQ(wheel->m_display.GetIcon(1), icon);
    ClickAt(SlotScreenPoint(wheel, 1));
    ASSERT_TRUE(WaitFor([wheel] { return wheel->m_display.GetVolume(1) == 65; }));
    const std::vector<Slot> quietSound = {{0, 255, -1, 255}, {icon, 65, sample, 65}, {0, 255, -1, 255},
                                          {0, 255, -1, 255}};
    ASSERT_EQ(Slots(wheel), quietSound);
    ChooseSlotCount(wheel, 1);
    ChooseSlotCount(wheel, 4);
    EXPECT_EQ(Slots(wheel), quietSound) << "growing shows the slots that shrinking hid";
    EXPECT_TRUE(undo->IsEnabled());
    EXPECT_EQ(undo->GetItemLabelText(), "Undo Slot Count");
    EXPECT_FALSE(redo->IsEnabled());

    // Back step by step with Ctrl+Z.
    const struct
    {
        std::vector<Slot> slots;
        const char* undoLabel;
        const char* redoLabel;
    } back[] = {
        {Rests(1), "Undo Slot Count", "Redo Slot Count"},
        {quietSound, "Undo Volume", "Redo Slot Count"},
        {{{0, 255, -1, 255}, {icon, 255, sample, 255}, {0, 255, -1, 255}, {0, 255, -1, 255}}, "Undo Sound",
         "Redo Volume"},
        {Rests(4), "Undo Slot Count", "Redo Sound"},
        {Rests(1), "Undo", "Redo Slot Count"},
    };
    for (const auto& step : back) {
        SCOPED_TRACE(step.undoLabel);
        PressKey(frame, 'z', wxMOD_CONTROL);
        EXPECT_TRUE(WaitFor([&] { return Slots(wheel) == step.slots; }, 2000));
        EXPECT_EQ(Slots(wheel), step.slots);
        EXPECT_EQ(wheel->GetSlotCount(), int(step.slots.size()));
        EXPECT_EQ(undo->GetItemLabelText(), step.undoLabel);
        EXPECT_EQ(redo->GetItemLabelText(), step.redoLabel);
        EXPECT_TRUE(redo->IsEnabled());
    }
    EXPECT_FALSE(undo->IsEnabled());

    // Forward again with both redo keys.
    PressKey(frame, 'z', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(WaitFor([&] { return wheel->GetSlotCount() == 4; }, 2000));
    PressKey(frame, 'y', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return wheel->m_display.GetIcon(1) == icon; }, 2000));
    PressKey(frame, 'y', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return Slots(wheel) == quietSound; }, 2000));
    EXPECT_EQ(Slots(wheel), quietSound);
    EXPECT_EQ(undo->GetItemLabelText(), "Undo Volume");

    // Undo while playing changes the rhythm and leaves the playback running.
    auto* loops = wxDynamicCast(wheel->FindWindow(XRCID("edit_loop")), wxTextCtrl);
    ASSERT_NE(loops, nullptr);
    loops->ChangeValue("100");
    Click(frame->FindWindow(XRCID("sound_start_button")));
    ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().IsBeatTimerRunning(); }));
    PressKey(frame, 'z', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return wheel->m_display.GetVolume(1) == 255; }, 2000));
    EXPECT_TRUE(frame->GetTransport().IsPlaying());
    EXPECT_TRUE(frame->GetTransport().IsWheelSounding(0));
    Click(frame->FindWindow(XRCID("sound_stop_button")));
}

// The slots a smaller wheel hides come back when it grows, also after undo
// and redo took it through other sizes; a file holds only the visible slots,
// and a file opened or New hides nothing.
TEST_F(wxDrovanaFrameEditTest, HiddenSlotsComeBackThroughUndoAndRedoButNotThroughAFile)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    wxWheelPanel* wheel = frame->GetWheelPanels()[0];
    TempFolder folder;
    const wxString file = wxString::FromUTF8(folder.Path("hidden.dv"));
    ChooseSlotCount(wheel, 4);
    const int snare = frame->GetPalette()->GetIconIndex(2);
    const int snareSample = frame->GetPalette()->GetSampleIndex(2);
    const int other = frame->GetPalette()->GetIconIndex(3);
    const int otherSample = frame->GetPalette()->GetSampleIndex(3);
    // Wheel positions 1 and 2 of four are play steps 3 and 2.
    DragPaletteTo(frame, 2, SlotScreenPoint(wheel, 1));
    DragPaletteTo(frame, 3, SlotScreenPoint(wheel, 2));
    const std::vector<Slot> four = {
        {0, 255, -1, 255}, {snare, 255, snareSample, 255}, {other, 255, otherSample, 255}, {0, 255, -1, 255}};
    ASSERT_EQ(Slots(wheel), four);

    ChooseSlotCount(wheel, 2);
    EXPECT_EQ(Slots(wheel), Rests(2));
    ChooseSlotCount(wheel, 4);
    EXPECT_EQ(Slots(wheel), four);
    PressKey(frame, 'z', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([wheel] { return wheel->GetSlotCount() == 2; }, 2000));
    // After the undo the wheel still hides its two sounds: a new size shows
    // the first of them (step 2 of three is wheel position 1).
    ChooseSlotCount(wheel, 3);
    EXPECT_EQ(Slots(wheel), (std::vector<Slot>{{0, 255, -1, 255}, {other, 255, otherSample, 255}, {0, 255, -1, 255}}));
    PressKey(frame, 'z', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([wheel] { return wheel->GetSlotCount() == 2; }, 2000));
    PressKey(frame, 'z', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_TRUE(WaitFor([wheel] { return wheel->GetSlotCount() == 3; }, 2000));
    PressKey(frame, 'z', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([wheel] { return wheel->GetSlotCount() == 2; }, 2000));

    // Saved at two slots, the file has two; opened again, nothing is hidden.
    ASSERT_TRUE(frame->GetFiles().SaveFile(file));
    Rhythm saved;
    ASSERT_TRUE(RhythmReader::Read(folder.Path("hidden.dv"), saved));
    ASSERT_EQ(saved.m_wheels.size(), 1u);
    EXPECT_EQ(saved.m_wheels[0].m_icons.size(), 2u);
    EXPECT_TRUE(saved.m_wheels[0].m_hiddenIcons.empty());
    ASSERT_TRUE(frame->GetFiles().OpenFile(file));
    ChooseSlotCount(wheel, 4);
    EXPECT_EQ(Slots(wheel), Rests(4));

    ChooseSlotCount(wheel, 1);
    ChooseSlotCount(wheel, 2);
    DragPaletteTo(frame, 2, SlotScreenPoint(wheel, 1));
    ChooseSlotCount(wheel, 1);
    EXPECT_FALSE(frame->GetSession().GetWheel(0).m_hiddenIcons.empty());
    SeenMessage question;
    wxTEST_DIALOG(frame->ProcessCommand(XRCID("file_menu_new")), AnswerMessage(question, wxID_NO));
    EXPECT_TRUE(question.shown);
    ASSERT_TRUE(WaitFor([frame] { return frame->GetSession().GetWheel(0).m_hiddenIcons.empty(); }, 2000));
    ChooseSlotCount(wheel, 2);
    EXPECT_EQ(Slots(wheel), Rests(2));
}

// The swing typed on a wheel is one undoable edit named after it; undo puts
// the wheel and its spin back.
TEST_F(wxDrovanaFrameEditTest, ASwingTypedIsOneUndoableEdit)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    wxWheelPanel* wheel = frame->GetWheelPanels()[0];
    auto* spin = wxDynamicCast(wheel->FindWindow(XRCID("spin_swing")), wxSpinCtrl);
    ASSERT_NE(spin, nullptr);
    Click(spin);
    wxUIActionSimulator sim;
    sim.KeyDown(WXK_END);
    sim.KeyUp(WXK_END);
    sim.Char(WXK_BACK);
    sim.Text("40");
    sim.Char(WXK_TAB);
    ASSERT_TRUE(WaitFor([wheel] { return wheel->GetSwing() == 40; }, 2000));
    Settle(100);
    wxMenuItem* undo = EditItem(frame, wxID_UNDO);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->GetItemLabelText(), "Undo Swing");
    EXPECT_EQ(frame->GetSession().GetRhythm().m_wheels[0].m_swing, 40);
    PressKey(frame, 'z', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([wheel] { return wheel->GetSwing() == 0; }, 2000));
    EXPECT_EQ(spin->GetValue(), 0);
    EXPECT_EQ(wheel->m_display.GetSwing(), 0);
    EXPECT_FALSE(undo->IsEnabled()) << "typing 40 was a single step";
}

TEST_F(wxDrovanaFrameEditTest, NewPutsEveryVolumeBackToHighAndForgetsTheHistory)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    wxWheelPanel* wheel = frame->GetWheelPanels()[0];
    ChooseSlotCount(wheel, 4);
    ClickAt(SlotScreenPoint(wheel, 0));
    ClickAt(SlotScreenPoint(wheel, 2));
    ClickAt(SlotScreenPoint(wheel, 2));
    ASSERT_TRUE(WaitFor([wheel] { return wheel->m_display.GetVolume(2) == 130; }));
    ASSERT_EQ(wheel->m_display.GetVolume(0), 65);

    // The edited rhythm is dropped unsaved.
    SeenMessage question;
    wxTEST_DIALOG(frame->ProcessCommand(XRCID("file_menu_new")), AnswerMessage(question, wxID_NO));
    EXPECT_TRUE(question.shown);
    EXPECT_EQ(Slots(wheel), Rests(1));
    wxArrayInt volumes;
    wheel->GetSlotVolumes(volumes);
    EXPECT_EQ(std::vector<int>(volumes.begin(), volumes.end()), std::vector<int>{255});
    EXPECT_FALSE(EditItem(frame, wxID_UNDO)->IsEnabled());
    EXPECT_FALSE(EditItem(frame, wxID_REDO)->IsEnabled());

    ChooseSlotCount(wheel, 4);
    EXPECT_EQ(Slots(wheel), Rests(4));
}

// Edits, undo and redo and the File commands keep one notion of "modified":
// the title marks the rhythm while it differs from the one last saved or
// opened, an undo back to that rhythm takes the mark away, a save is a place
// undo stops at, and opening a file leaves nothing to undo. A loop box that
// holds no count leaves the rhythm as it was, and undo never writes "-1".
TEST_F(wxDrovanaFrameEditTest, TheTitleFollowsEditsUndoAndRedoFromTheSavedRhythm)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    wxWheelPanel* wheel = frame->GetWheelPanels()[0];
    auto* loops = wxDynamicCast(wheel->FindWindow(XRCID("edit_loop")), wxTextCtrl);
    ASSERT_NE(loops, nullptr);
    const wxString dash = wxString::FromUTF8(" \u2014 Drovana");
    TempFolder folder;
    const wxString file = wxString::FromUTF8(folder.Path("marks.dv"));
    EXPECT_EQ(frame->GetTitle(), "Untitled" + dash);

    ChooseSlotCount(wheel, 4);
    EXPECT_EQ(frame->GetTitle(), "*Untitled" + dash);
    PressKey(frame, 'z', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([wheel] { return wheel->GetSlotCount() == 1; }, 2000));
    EXPECT_EQ(frame->GetTitle(), "Untitled" + dash) << "undone back to the new rhythm";
    PressKey(frame, 'y', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([wheel] { return wheel->GetSlotCount() == 4; }, 2000));
    EXPECT_EQ(frame->GetTitle(), "*Untitled" + dash);

    ASSERT_TRUE(frame->GetFiles().SaveFile(file));
    EXPECT_EQ(frame->GetTitle(), "marks.dv" + dash);
    // Typed loops: "7" is a count, "7x" is none and changes nothing more.
    Click(loops);
    wxUIActionSimulator sim;
    sim.Char(WXK_END);
    sim.Char(WXK_BACK);
    sim.Char('7');
    EXPECT_TRUE(WaitFor([wheel] { return wheel->GetLoopCount() == 7; }, 2000));
    EXPECT_EQ(frame->GetTitle(), "*marks.dv" + dash);
    sim.Char('x');
    EXPECT_TRUE(WaitFor([loops] { return loops->GetValue() == "7x"; }, 2000));
    EXPECT_EQ(wheel->GetLoopCount(), 7);
    EXPECT_FALSE(wheel->GetLoopCountProblem().empty());

    // Undo stops at the saved rhythm, whose title has no mark, and shows its
    // count in a box that is no longer marked.
    PressKey(frame, 'z', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([loops] { return loops->GetValue() == "1"; }, 2000)) << loops->GetValue();
    EXPECT_TRUE(wheel->GetLoopCountProblem().empty());
    EXPECT_EQ(wheel->GetSlotCount(), 4);
    EXPECT_EQ(frame->GetTitle(), "marks.dv" + dash);
    PressKey(frame, 'z', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([wheel] { return wheel->GetSlotCount() == 1; }, 2000));
    EXPECT_EQ(frame->GetTitle(), "*marks.dv" + dash);
    PressKey(frame, 'y', wxMOD_CONTROL);
    PressKey(frame, 'y', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([loops] { return loops->GetValue() == "7"; }, 2000)) << loops->GetValue();
    EXPECT_EQ(frame->GetTitle(), "*marks.dv" + dash);

    // Opening the saved file: its rhythm, unmarked, with nothing to undo.
    ASSERT_TRUE(frame->GetFiles().OpenFile(file));
    EXPECT_EQ(loops->GetValue(), "1");
    EXPECT_EQ(frame->GetTitle(), "marks.dv" + dash);
    EXPECT_FALSE(EditItem(frame, wxID_UNDO)->IsEnabled());
    EXPECT_FALSE(EditItem(frame, wxID_REDO)->IsEnabled());
}

} // namespace

namespace {

// Nothing but the session is called: its edits, undo, a file opened and a
// new rhythm show on the wheels, the wheel count choice, the strip, the
// line-up readout, the control panel, the title and the Edit menu.
TEST_F(wxDrovanaFrameEditTest, TheWindowFollowsTheSessionWithNoCallOfItsOwn)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    RhythmSession& session = frame->GetSession();
    const wxString dash = wxString::FromUTF8(" \u2014 Drovana");
    auto* choice = wxDynamicCast(frame->FindWindow(XRCID("wheel_num_choice")), wxChoice);
    ASSERT_NE(choice, nullptr);
    wxStripWindow* strip = frame->GetStrip();
    const int icon = frame->GetPalette()->GetIconIndex(2);
    const int sample = frame->GetPalette()->GetSampleIndex(2);

    ASSERT_TRUE(session.SetWheelCount(2));
    ASSERT_EQ(frame->GetWheelPanels().size(), 2u);
    EXPECT_EQ(choice->GetSelection(), 1);
    wxWheelPanel* second = frame->GetWheelPanels()[1];
    ASSERT_TRUE(session.SetSlotCount(1, 3));
    ASSERT_TRUE(session.DropSound(1, 0, icon, sample));
    ASSERT_TRUE(session.SetTempo(400));
    EXPECT_EQ(second->m_display.GetSlotCount(), 3);
    EXPECT_EQ(second->m_display.GetIcon(0), icon);
    EXPECT_EQ(frame->GetControlPanel()->GetShownTempo().GetMilliseconds(), 400);
    EXPECT_EQ(frame->GetPlayback().GetPlaybackTempo(), 400);
    EXPECT_EQ(frame->GetTitle(), "*Untitled" + dash);
    EXPECT_TRUE(EditItem(frame, wxID_UNDO)->IsEnabled());
    EXPECT_EQ(EditItem(frame, wxID_UNDO)->GetItemLabel(), session.GetUndoLabel());
    ASSERT_TRUE(WaitFor([strip] { return strip->GetModel().rows.size() == 2; }));
    ASSERT_TRUE(WaitFor([strip, icon] { return strip->GetModel().rows[1].icons == std::vector<int>{icon, 0, 0}; }));
    ASSERT_TRUE(WaitFor([frame] { return frame->GetLineUpText()->GetLabel().Contains("3 beats"); }))
        << frame->GetLineUpText()->GetLabel();

    // Undone on the session: the tempo, then the drop.
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(frame->GetControlPanel()->GetShownTempo().GetMilliseconds(), kDefaultTempoMs);
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(second->m_display.GetIcon(0), 0);
    ASSERT_TRUE(WaitFor([strip] { return strip->GetModel().rows[1].icons == std::vector<int>{0, 0, 0}; }));
    EXPECT_EQ(EditItem(frame, wxID_REDO)->GetItemLabel(), session.GetRedoLabel());

    // A file opened on the session: its wheels and tempo, its name.
    TempFolder folder;
    Rhythm three;
    three.m_tempo = 300;
    for (int count : {2, 4, 5}) {
        WheelRhythm wheel;
        wheel.m_icons.assign(size_t(count), 0);
        wheel.m_samples.assign(size_t(count), -1);
        wheel.m_volumes.assign(size_t(count), kVolumeHigh);
        three.m_wheels.push_back(wheel);
    }
    const std::string path = folder.Path("three.dv");
    ASSERT_TRUE(RhythmWriter::Write(path, three));
    wxString problem;
    ASSERT_TRUE(session.Open(wxString::FromUTF8(path), problem)) << problem;
    ASSERT_EQ(frame->GetWheelPanels().size(), 3u);
    EXPECT_EQ(choice->GetSelection(), 2);
    EXPECT_EQ(frame->GetWheelPanels()[2]->m_display.GetSlotCount(), 5);
    EXPECT_EQ(frame->GetControlPanel()->GetShownTempo().GetMilliseconds(), 300);
    EXPECT_EQ(frame->GetTitle(), "three.dv" + dash);
    EXPECT_FALSE(EditItem(frame, wxID_UNDO)->IsEnabled());
    ASSERT_TRUE(WaitFor([strip] { return strip->GetModel().rows.size() == 3; }));

    // A new rhythm: one wheel of one rest at the first tempo, untitled.
    session.New();
    ASSERT_EQ(frame->GetWheelPanels().size(), 1u);
    EXPECT_EQ(choice->GetSelection(), 0);
    EXPECT_EQ(frame->GetWheelPanels()[0]->m_display.GetSlotCount(), 1);
    EXPECT_EQ(frame->GetControlPanel()->GetShownTempo().GetMilliseconds(), kDefaultTempoMs);
    EXPECT_EQ(frame->GetTitle(), "Untitled" + dash);
    ASSERT_TRUE(WaitFor([strip] { return strip->GetModel().rows.size() == 1; }));
}

} // namespace
