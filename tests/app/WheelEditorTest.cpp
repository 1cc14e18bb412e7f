// SPDX-License-Identifier: MIT
// Editing wheels without the palette: a slot dragged onto another slot
// moves (with Ctrl copies) its sound, the wheel commands of the Edit menu
// and of a wheel's own menu, and the keys of a wheel with the keyboard.
// Each edit is one step that undo takes back.
#include "WheelEditor.h"

#include "AccessibleName.h"
#include "FrameTestSupport.h"
#include "GtestDialogHook.h"
#include "KeySender.h"
#include "wxEuclidDialog.h"

#include <gtest/gtest.h>
#include <wx/numdlg.h>
#include <wx/testing.h>

#include <ostream>
#include <string>

void PrintTo(const WheelSlot& slot, std::ostream* out)
{
    *out << "{icon " << slot.icon << ", sample " << slot.sample << ", volume " << slot.volume << "}";
}

namespace {

class WheelEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReportWxAssertsAsFailures();
        ASSERT_TRUE(PrepareStartup());
        UseProjectFolders();
        frame = new CountingFrame;
        shown = std::make_unique<ShownFrame>(frame);
    }
    void TearDown() override { shown.reset(); }

    // Two wheels of `slots` slots each.
    void TwoWheels(int slots)
    {
        frame->ProcessCommand(XRCID("option_menu_2_wheel"));
        ASSERT_EQ(frame->GetWheelPanels().size(), 2u);
        for (wxWheelPanel* wheel : frame->GetWheelPanels()) {
            ASSERT_TRUE(wheel->SetSlotCount(slots));
        }
        frame->Layout();
        Settle(150);
    }

    // Palette position p as a slot at a volume.
    WheelSlot Palette(int p, int volume = kVolumeHigh)
    {
        return WheelSlot{frame->GetPalette()->GetIconIndex(p), frame->GetPalette()->GetSampleIndex(p), volume};
    }

    wxWheelPanel* Wheel(int index) { return frame->GetWheelPanels().at(index); }

    // Drags slot `from` of one wheel to slot `to` of another with the real
    // mouse, holding Ctrl when asked.
    void DragSlot(wxWheelPanel* source, int from, const wxPoint& target, bool ctrl)
    {
        wxUIActionSimulator sim;
        const wxPoint start = SlotScreenPoint(source, from);
        ASSERT_NE(start, wxDefaultPosition);
        sim.MouseMove(start);
        Settle(30);
        sim.MouseDown();
        Settle(30);
        MoveMouse(sim, start, target, 10);
        EXPECT_TRUE(WaitFor([this] { return FindDragPicture(frame) != nullptr; }, 1000)) << "the drag shows its image";
        if (ctrl) {
            sim.KeyDown(WXK_CONTROL);
            Settle(30);
        }
        sim.MouseUp();
        if (ctrl) {
            Settle(30);
            sim.KeyUp(WXK_CONTROL);
        }
        EXPECT_TRUE(WaitFor([this] { return FindDragPicture(frame) == nullptr; }, 1000));
        Settle(80);
    }

    void PressKey(int key, int modifiers = wxMOD_NONE)
    {
        wxUIActionSimulator().Char(key, modifiers);
        Settle(80);
    }

    CountingFrame* frame = nullptr;
    std::unique_ptr<ShownFrame> shown;
};

const WheelSlot Rest{};

TEST_F(WheelEditorTest, DraggingASlotMovesItsSoundAndCtrlCopiesItToAnotherWheel)
{
    TwoWheels(4);
    wxWheelPanel* first = Wheel(0);
    wxWheelPanel* second = Wheel(1);
    const WheelSlot quiet = Palette(2, kVolumeLow);
    ASSERT_TRUE(first->SetSlot(1, quiet));
    const WheelSlot loud = Palette(3);
    ASSERT_TRUE(second->SetSlot(0, loud));
    const int edits = frame->Edits();

    // A move within the wheel: icon, sample and volume travel, the source rests.
    DragSlot(first, 1, SlotScreenPoint(first, 3), false);
    EXPECT_EQ(first->GetSlot(3), quiet);
    EXPECT_EQ(first->GetSlot(1), Rest);
    EXPECT_EQ(frame->Edits(), edits + 1);

    // With Ctrl, a copy onto the other wheel, over the sound there.
    DragSlot(first, 3, SlotScreenPoint(second, 0), true);
    EXPECT_EQ(second->GetSlot(0), quiet);
    EXPECT_EQ(first->GetSlot(3), quiet);
    EXPECT_EQ(frame->Edits(), edits + 2);
    // The track plays what the picture shows.
    EXPECT_EQ(frame->GetSession().GetWheel(1).m_samples[0], quiet.sample);
    EXPECT_EQ(frame->GetSession().GetWheel(1).m_volumes[0], kVolumeLow);

    // Released beside the wheels: nothing moves, nothing is recorded.
    DragSlot(second, 0, ScreenCentre(frame->GetPalette()->GetIcon(1)), false);
    EXPECT_EQ(second->GetSlot(0), quiet);
    EXPECT_EQ(frame->Edits(), edits + 2);

    // One undo takes back the copy only, one more the move.
    frame->SetFocus();
    PressKey('z', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return second->GetSlot(0) == loud; }, 2000));
    EXPECT_EQ(first->GetSlot(3), quiet);
    PressKey('z', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return first->GetSlot(1) == quiet; }, 2000));
    EXPECT_EQ(first->GetSlot(3), Rest);
}

TEST_F(WheelEditorTest, KeysPlaceSoundsStepVolumesAndNameTheSelectedSlot)
{
    TwoWheels(4);
    wxWheelPanel* first = Wheel(0);
    wxDrawWindow* drawing = first->m_drawWindow;
    const wxString snareName = frame->GetSetChooser().GetSampleName(Palette(2).sample);
    const wxString firstName = frame->GetSetChooser().GetSampleName(Palette(1).sample);
    drawing->SetFocus();
    ASSERT_TRUE(WaitFor([drawing] { return drawing->HasFocus(); }, 1000));
    const int edits = frame->Edits();

    const struct
    {
        const char* what;
        int key;
        int step; // the selected slot in play order afterwards
        WheelSlot expected;
        wxString announced;
    } cases[] = {
        {"a digit places that palette sound", '2', 0, Palette(2), "Wheel 1, slot 1 of 4: " + snareName + ", high"},
        {"minus steps the volume down", '-', 0, Palette(2, kVolumeMedium), "Wheel 1, slot 1 of 4: " + snareName + ", medium"},
        {"and down again", '-', 0, Palette(2, kVolumeLow), ""},
        {"not below low", '-', 0, Palette(2, kVolumeLow), ""},
        {"plus steps it up", '+', 0, Palette(2, kVolumeMedium), ""},
        {"right selects the next slot to sound", WXK_RIGHT, 1, Rest, "Wheel 1, slot 2 of 4: Rest"},
        {"Enter places the chosen sound", WXK_RETURN, 1, Palette(1), "Wheel 1, slot 2 of 4: " + firstName + ", high"},
        {"left goes round past the first slot", WXK_LEFT, 0, Palette(2, kVolumeMedium), ""},
        {"and round the other way", WXK_LEFT, 3, Rest, "Wheel 1, slot 4 of 4: Rest"},
        {"0 makes a rest", '0', 3, Rest, ""},
        {"3 places the third sound", '3', 3, Palette(3), ""},
        {"Delete makes it a rest again", WXK_DELETE, 3, Rest, ""},
    };
    int expectedEdits = edits;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int position = ConvertSlotIndex(c.step, 4);
        const bool changes = first->GetSlot(position) != c.expected;
        PressKey(c.key);
        EXPECT_TRUE(WaitFor([&] { return drawing->m_selectedStep == c.step; }, 1000));
        EXPECT_EQ(first->GetSlot(position), c.expected);
        EXPECT_EQ(frame->GetSession().GetWheel(0).m_samples[size_t(c.step)], c.expected.sample);
        expectedEdits += changes ? 1 : 0;
        EXPECT_EQ(frame->Edits(), expectedEdits);
        if (!c.announced.empty()) {
            EXPECT_EQ(GetAccessibleName(*drawing), c.announced);
            // Named for a screen reader, with no tooltip over the wheel.
            EXPECT_EQ(drawing->GetToolTipText(), "");
        }
    }

    // The palette walks with the brackets: Enter then places the next sound.
    PressKey(']');
    EXPECT_EQ(frame->GetPalette()->GetChosen(), 2);
    PressKey(WXK_RETURN);
    EXPECT_EQ(first->GetSlot(ConvertSlotIndex(3, 4)), Palette(2));

    // The controls beside their labels carry names a screen reader announces.
    const struct
    {
        wxWindow* window;
        const char* name;
    } named[] = {
        {frame->GetPalette()->GetIcon(2), "" /* its sound's name, below */},
        {Wheel(1)->FindWindow(XRCID("edit_loop")), "Loops of wheel 2"},
        {Wheel(1)->FindWindow(XRCID("spin_turn_beats")), "Turn length of wheel 2 in beats"},
        {frame->FindWindow(XRCID("sound_tempo_slider")), "Beat in milliseconds"},
        {frame->FindWindow(XRCID("wheel_num_choice")), "Number of wheels"},
    };
    for (const auto& n : named) {
        ASSERT_NE(n.window, nullptr) << n.name;
        EXPECT_EQ(GetAccessibleName(*n.window), *n.name ? wxString(n.name) : snareName);
    }

    // Tab goes to the next wheel; Space still starts and stops.
    PressKey(WXK_TAB);
    EXPECT_TRUE(WaitFor([&] { return Wheel(1)->m_drawWindow->HasFocus(); }, 1000));
    EXPECT_EQ(frame->GetSelectedWheel(), Wheel(1));
    PressKey(WXK_SPACE);
    EXPECT_TRUE(WaitFor([&] { return frame->GetTransport().IsPlaying(); }, 1000));
    PressKey(WXK_SPACE);
    EXPECT_TRUE(WaitFor([&] { return !frame->GetTransport().IsPlaying(); }, 1000));

    // A keyboard edit undoes like any other.
    PressKey('z', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return first->GetSlot(ConvertSlotIndex(3, 4)) == Rest; }, 2000));
}

// The slots a wheel's picture shows, in play order, with the icon and volume
// it draws; the sample is the session's, which a picture has none of.
SlotPattern Shown(wxWheelPanel* wheel)
{
    SlotPattern pattern;
    const int count = wheel->m_display.GetSlotCount();
    for (int step = 0; step < count; ++step) {
        const int position = ConvertSlotIndex(step, count);
        pattern.push_back({wheel->m_display.GetIcon(position), wheel->GetSlot(position).sample,
                           wheel->m_display.GetVolume(position)});
    }
    return pattern;
}

// Answers the Euclidean dialog with hits and a rotation, noting what the
// wheel's picture showed while it was open.
class AnswerEuclid : public wxExpectModalBase<wxEuclidDialog, AnswerEuclid>
{
public:
    AnswerEuclid(int hits, int rotation, int answer, wxWheelPanel* wheel, SlotPattern* preview)
        : m_hits(hits), m_rotation(rotation), m_answer(answer), m_wheel(wheel), m_preview(preview)
    {
    }

protected:
    int OnInvoked(wxEuclidDialog* dialog) const override
    {
        dialog->SetValues(m_hits, m_rotation);
        *m_preview = Shown(m_wheel);
        return m_answer;
    }

private:
    int m_hits, m_rotation, m_answer;
    wxWheelPanel* m_wheel;
    SlotPattern* m_preview;
};

// Takes the number the prompt offers.
class AcceptNumber : public wxExpectModalBase<wxNumberEntryDialog, AcceptNumber>
{
protected:
    int OnInvoked(wxNumberEntryDialog*) const override { return wxID_OK; }
};

// "x..x..x." of a wheel whose sounds are all `sound`, '?' for anything else.
// A preview shows icons and volumes only: its samples are not compared.
std::string Hits(const SlotPattern& pattern, const WheelSlot& sound, bool picture = false)
{
    std::string text;
    for (const WheelSlot& slot : pattern) {
        const auto same = [&](const WheelSlot& other) {
            return slot.icon == other.icon && slot.volume == other.volume && (picture || slot.sample == other.sample);
        };
        text += same(sound) ? 'x' : same(WheelSlot{}) ? '.' : '?';
    }
    return text;
}

std::string Hits(wxWheelPanel* wheel, const WheelSlot& sound)
{
    return Hits(wheel->GetPattern(), sound);
}

TEST_F(WheelEditorTest, WheelCommandsActOnTheSelectedWheelAsOneUndoableStepEach)
{
    TwoWheels(8);
    wxWheelPanel* first = Wheel(0);
    wxWheelPanel* second = Wheel(1);
    ASSERT_TRUE(second->SetSlot(0, Palette(3)));
    frame->GetPalette()->Choose(2);
    const WheelSlot hat = Palette(2);
    const SlotPattern secondBefore = second->GetPattern();
    int edits = frame->Edits();

    // Cancelled after a preview: the wheel showed it and is back as it was.
    SlotPattern preview;
    wxTEST_DIALOG(frame->ProcessCommand(XRCID("wheel_menu_euclid")),
                  AnswerEuclid(5, 0, wxID_CANCEL, first, &preview));
    EXPECT_EQ(Hits(preview, hat, true), "x.xx.xx.");
    EXPECT_EQ(Hits(first, hat), "........");
    EXPECT_EQ(frame->Edits(), edits);
    wxTEST_DIALOG(frame->ProcessCommand(XRCID("wheel_menu_euclid")), AnswerEuclid(3, 0, wxID_OK, first, &preview));
    EXPECT_EQ(Hits(first, hat), "x..x..x.") << "the first wheel, as none was chosen";
    EXPECT_EQ(frame->Edits(), ++edits);

    const struct
    {
        const char* command;
        const char* expected;
    } commands[] = {
        {"wheel_menu_rotate_right", ".x..x..x"},
        {"wheel_menu_rotate_right", "x.x..x.."},
        {"wheel_menu_reverse", "x..x..x."},
        {"wheel_menu_rotate_left", "..x..x.x"},
        {"wheel_menu_reverse", ".x.x..x."},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        frame->ProcessCommand(XRCID(c.command));
        EXPECT_EQ(Hits(first, hat), c.expected);
        EXPECT_EQ(frame->Edits(), ++edits);
    }

    // Copied from the first wheel, pasted onto the second once it has the keyboard.
    frame->ProcessCommand(XRCID("wheel_menu_copy"));
    second->m_drawWindow->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return frame->GetSelectedWheel() == second; }, 1000));
    frame->ProcessCommand(XRCID("wheel_menu_paste"));
    EXPECT_EQ(Hits(second, hat), ".x.x..x.");
    EXPECT_EQ(frame->Edits(), ++edits);

    // The wheel's own menu: Wheel > Clear Wheel on the first wheel.
    KeySender keys({WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_RIGHT, WXK_RETURN});
    wxUIActionSimulator sim;
    sim.MouseMove(SlotScreenPoint(first, 2));
    Settle(30);
    // The keys start once the menu had time to open: before that they would
    // move the wheel's selected slot instead.
    keys.Start(300);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(WaitFor([&] { return Hits(first, hat) == "........"; }, 5000));
    keys.Stop();
    EXPECT_EQ(frame->GetSelectedWheel(), first);
    EXPECT_EQ(frame->Edits(), ++edits);

    // Undo, step by step: the clear, then the paste.
    frame->SetFocus();
    PressKey('z', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return Hits(first, hat) == ".x.x..x."; }, 2000));
    EXPECT_EQ(Hits(second, hat), ".x.x..x.");
    PressKey('z', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return second->GetPattern() == secondBefore; }, 2000));
    EXPECT_EQ(Hits(first, hat), ".x.x..x.");

    // Every k-th slot, k as the prompt offers it (2): added to what is there,
    // one step again.
    edits = frame->Edits();
    wxTEST_DIALOG(frame->ProcessCommand(XRCID("wheel_menu_fill")), AcceptNumber());
    EXPECT_EQ(Hits(first, hat), "xxxxx.x.");
    EXPECT_EQ(frame->Edits(), edits + 1);
    PressKey('z', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return Hits(first, hat) == ".x.x..x."; }, 2000));
}

} // namespace
