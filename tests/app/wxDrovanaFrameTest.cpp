// SPDX-License-Identifier: MIT
// The main frame in a real window with the shipped layouts and sounds: its
// palette, its wheels, and the start and stop of playback (not heard here;
// wxDrovanaFrameSoundTest listens to the output).
#include "wxDrovanaFrame.h"
#include "wxSoundPanel.h"

#include "AccessibleName.h"
#include "CutSound.h"
#include "FrameTestSupport.h"
#include "GtestDialogHook.h"
#include "ScopedWorkDir.h"
#include "ScreenGrab.h"
#include "SoundCatalogue.h"
#include "TempFolder.h"
#include "wxDVStaticBitmap.h"
#include "wxDragPicture.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/choice.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/slider.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace {

class wxDrovanaFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The file chooser keeps its settings in memory: no session bus here.
        setenv("GSETTINGS_BACKEND", "memory", 0);
        ReportWxAssertsAsFailures();
        ASSERT_TRUE(PrepareStartup());
        UseProjectFolders();
        ASSERT_TRUE(LoadSoundCatalogue(m_catalogue, DataFolderPath("Sounds") + "sounds.xml"));
    }

    wxChoice* FindChoice(wxWindow* frame, const char* name)
    {
        return wxDynamicCast(frame->FindWindow(XRCID(name)), wxChoice);
    }

    SoundSetArray m_catalogue;
};

// The palette of the current set: the rest, then every sound of the set with
// its name and its description, on ids 300 + position.
void ExpectPaletteOf(wxDrovanaFrame* frame, const SoundSet& set)
{
    const size_t positions = set.m_sounds.size() + 1;
    ASSERT_EQ(size_t(frame->GetPalette()->GetCount()), positions);
    EXPECT_EQ(frame->GetPalette()->GetIcon(int(positions)), nullptr);
    EXPECT_EQ(frame->GetPalette()->GetNameLabel(int(positions)), nullptr);
    EXPECT_EQ(frame->GetPalette()->GetNameLabel(0)->GetLabel(), "Rest");
    for (size_t position = 0; position < positions; ++position) {
        wxDVStaticBitmap* icon = frame->GetPalette()->GetIcon(int(position));
        EXPECT_EQ(icon->GetId(), 300 + int(position));
        EXPECT_TRUE(icon->GetBitmap().IsOk()) << "position " << position;
        // One row of icons over one row of names, each name under its icon,
        // left to right in palette order.
        wxStaticText* label = frame->GetPalette()->GetNameLabel(int(position));
        ASSERT_NE(label, nullptr);
        const wxRect iconRect = icon->GetScreenRect();
        const wxRect labelRect = label->GetScreenRect();
        EXPECT_GT(labelRect.GetTop(), iconRect.GetBottom()) << "position " << position;
        EXPECT_LE(std::abs((iconRect.x + iconRect.width / 2) - (labelRect.x + labelRect.width / 2)), 1)
            << "position " << position;
        if (position > 0) {
            const wxRect before = frame->GetPalette()->GetIcon(int(position - 1))->GetScreenRect();
            EXPECT_EQ(iconRect.y + iconRect.height / 2, before.y + before.height / 2) << "position " << position;
            EXPECT_GT(iconRect.GetLeft(), before.GetRight()) << "position " << position;
        }
        if (position == 0) {
            EXPECT_EQ(frame->GetPalette()->GetIconIndex(0), 0);
            EXPECT_EQ(frame->GetPalette()->GetSampleIndex(0), -1);
            continue;
        }
        const Sound& sound = set.m_sounds[position - 1];
        EXPECT_EQ(frame->GetPalette()->GetNameLabel(int(position))->GetLabel(), sound.m_name);
        ASSERT_NE(icon->GetToolTip(), nullptr);
        const wxString tip = icon->GetToolTip()->GetTip();
        EXPECT_TRUE(tip.Contains(sound.m_name)) << tip;
        EXPECT_FALSE(sound.m_description.empty());
        EXPECT_TRUE(tip.Contains(sound.m_description)) << tip;
        EXPECT_GE(frame->GetPalette()->GetSampleIndex(int(position)), 0);
        EXPECT_GT(frame->GetPalette()->GetIconIndex(int(position)), 0);
    }
    EXPECT_EQ(frame->GetPalette()->GetSampleIndex(int(positions)), -1);
    EXPECT_EQ(frame->GetPalette()->GetIconIndex(int(positions)), 0);
    EXPECT_EQ(frame->GetPalette()->GetSampleIndex(-1), -1);
}

// Every palette icon and name lies wholly inside the window, at its full
// size, clear of its neighbours: a set with many sounds must not overlap.
void ExpectPaletteFitsTheWindow(wxDrovanaFrame* frame)
{
    frame->Layout();
    Settle(50);
    const wxRect client(frame->GetClientSize());
    const int display = wxDisplay::GetFromWindow(frame);
    ASSERT_NE(display, wxNOT_FOUND);
    EXPECT_TRUE(wxDisplay(static_cast<unsigned>(display)).GetClientArea().Contains(frame->GetRect()));
    for (size_t position = 0; position < size_t(frame->GetPalette()->GetCount()); ++position) {
        for (wxWindow* control : {static_cast<wxWindow*>(frame->GetPalette()->GetIcon(int(position))),
                                  static_cast<wxWindow*>(frame->GetPalette()->GetNameLabel(int(position)))}) {
            const wxRect rect = control->GetRect();
            EXPECT_TRUE(client.Contains(rect)) << "position " << position;
            EXPECT_GE(rect.width, control->GetBestSize().x) << "position " << position;
        }
        if (position > 0) {
            EXPECT_FALSE(frame->GetPalette()->GetIcon(int(position))->GetRect().Intersects(
                frame->GetPalette()->GetIcon(int(position - 1))->GetRect()))
                << "position " << position;
            EXPECT_FALSE(frame->GetPalette()->GetNameLabel(int(position))->GetRect().Intersects(
                frame->GetPalette()->GetNameLabel(int(position - 1))->GetRect()))
                << "position " << position;
        }
    }
}

TEST_F(wxDrovanaFrameTest, BuildsThePaletteOfTheFirstSetAndOneEmptyWheel)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ASSERT_TRUE(frame->IsReady());
    ASSERT_EQ(frame->GetSetChooser().GetSets().size(), m_catalogue.size());
    ASSERT_GE(m_catalogue.size(), 3u);
    ExpectPaletteOf(frame, m_catalogue[0]);

    wxChoice* sets = FindChoice(frame, "sound_cat_choice");
    ASSERT_NE(sets, nullptr);
    ASSERT_EQ(sets->GetCount(), m_catalogue.size() + 1);
    for (size_t i = 0; i < m_catalogue.size(); ++i) {
        EXPECT_EQ(sets->GetString(i), m_catalogue[i].m_name);
    }
    EXPECT_EQ(sets->GetString(m_catalogue.size()), wxSoundPanel::AddSetItem());
    EXPECT_EQ(sets->GetSelection(), 0);

    EXPECT_EQ(frame->GetSession().GetWheelCount(), 1);
    ASSERT_EQ(frame->GetWheelPanels().size(), 1u);
    EXPECT_EQ(frame->GetWheelPanels()[0]->GetWheelIndex(), 0);
    EXPECT_EQ(SlotIcons(frame->GetWheelPanels()[0]), std::vector<int>{0});
    EXPECT_EQ(SlotSounds(frame->GetWheelPanels()[0]), std::vector<int>{-1});
    EXPECT_EQ(frame->GetPlayback().GetPlaybackTempo(), 250);
    EXPECT_FALSE(frame->GetTransport().IsBeatTimerRunning());
    EXPECT_FALSE(frame->GetTransport().IsPlaying());
    EXPECT_GE(frame->GetSize().x, 800);
    EXPECT_GE(frame->GetSize().y, 600);
}

TEST_F(wxDrovanaFrameTest, ChoosingAnotherSetRebuildsThePaletteAndKeepsTheWheels)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    wxChoice* sets = FindChoice(frame, "sound_cat_choice");
    ASSERT_NE(sets, nullptr);
    wxWheelPanel* wheel = frame->GetWheelPanels()[0];
    ASSERT_TRUE(wheel->SetSlotCount(2));
    const int icon = frame->GetPalette()->GetIconIndex(2);
    const int sample = frame->GetPalette()->GetSampleIndex(2);
    PutSlots(wheel, Ints({icon, 0}), Ints({sample, -1}));

    // The set shown already: nothing is rebuilt (a mark on the old controls stays).
    frame->GetPalette()->GetIcon(1)->SetName("marked");
    ASSERT_TRUE(SelectItem(sets, m_catalogue[0].m_name));
    Settle(100);
    ASSERT_EQ(frame->GetSetChooser().GetShownIndex(), 0);
    EXPECT_EQ(frame->GetPalette()->GetIcon(1)->GetName(), "marked");

    for (size_t set : {size_t(2), size_t(1)}) {
        ASSERT_TRUE(SelectItem(sets, m_catalogue[set].m_name));
        WaitFor([&] { return frame->GetSetChooser().GetShownIndex() == int(set); });
        ASSERT_EQ(frame->GetSetChooser().GetShownIndex(), int(set));
        ExpectPaletteOf(frame, m_catalogue[set]);
        ExpectPaletteFitsTheWindow(frame);
        EXPECT_EQ(frame->GetPalette()->GetIcon(1)->GetName(), "staticBitmap");
        EXPECT_EQ(SlotIcons(wheel), (std::vector<int>{icon, 0}));
        EXPECT_EQ(SlotSounds(wheel), (std::vector<int>{sample, -1}));
    }
}

// The Options menu's wheel items are radio items, the shown count's ticked:
// "" when they are, else what is wrong.
std::string WheelMenuProblem(wxDrovanaFrame* frame, int shown)
{
    std::string problem;
    const char* const items[] = {"option_menu_1_wheel", "option_menu_2_wheel", "option_menu_3_wheel"};
    for (int count = 1; count <= 3; ++count) {
        wxMenuItem* item = frame->GetMenuBar()->FindItem(XRCID(items[count - 1]));
        if (item == nullptr || !item->IsRadio()) {
            problem += std::string(items[count - 1]) + " is no radio item; ";
        } else if (item->IsChecked() != (count == shown)) {
            problem += std::string(items[count - 1]) + (item->IsChecked() ? " ticked; " : " not ticked; ");
        }
    }
    return problem;
}

// The window shows one to three wheels (a file's further wheels are kept
// unshown, see wxDrovanaFrameFileTest).
TEST_F(wxDrovanaFrameTest, WheelCountStaysBetweenOneAndThree)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    struct Case
    {
        int count;
        bool changed;
        int wheelsAfter;
    };
    const Case cases[] = {{0, false, 1}, {4, false, 1}, {-1, false, 1}, {3, true, 3}, {3, false, 3},
                          {4, false, 3}, {5, false, 3}, {2, true, 2},   {1, true, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(frame->GetSession().SetWheelCount(c.count), c.changed) << c.count;
        EXPECT_EQ(frame->GetSession().GetWheelCount(), c.wheelsAfter) << c.count;
        ASSERT_EQ(frame->GetWheelPanels().size(), size_t(c.wheelsAfter));
        EXPECT_EQ(WheelMenuProblem(frame, c.wheelsAfter), "") << c.count;
        for (int i = 0; i < c.wheelsAfter; ++i) {
            EXPECT_EQ(frame->GetWheelPanels()[i]->GetWheelIndex(), i);
            // The wheels side by side in one row, in their order.
            EXPECT_TRUE(frame->GetWheelPanels()[i]->IsShown());
            // No tooltip covers the wheel's pointer when the window opens
            // under the mouse; the wheel is named for a screen reader.
            EXPECT_EQ(frame->GetWheelPanels()[i]->m_drawWindow->GetToolTipText(), "");
            EXPECT_EQ(GetAccessibleName(*frame->GetWheelPanels()[i]->m_drawWindow), wxString::Format("Wheel %d", i + 1));
            if (i > 0) {
                const wxRect before = frame->GetWheelPanels()[i - 1]->GetRect();
                const wxRect rect = frame->GetWheelPanels()[i]->GetRect();
                EXPECT_EQ(rect.y, before.y);
                EXPECT_GT(rect.x, before.GetRight());
            }
        }
    }
}

TEST_F(wxDrovanaFrameTest, FewerWheelsFromTheMenuKeepTheFirstWheelAndNewWheelsAreEmpty)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    wxChoice* wheels = FindChoice(frame, "wheel_num_choice");
    ASSERT_NE(wheels, nullptr);
    ASSERT_EQ(wheels->GetCount(), 3u);

    // Three wheels from the choice, picked with the real keyboard and mouse.
    ASSERT_TRUE(SelectItem(wheels, wheels->GetString(2)));
    WaitFor([frame] { return frame->GetSession().GetWheelCount() == 3; });
    ASSERT_EQ(frame->GetSession().GetWheelCount(), 3);
    EXPECT_EQ(WheelMenuProblem(frame, 3), "");
    for (wxWheelPanel* wheel : frame->GetWheelPanels()) {
        EXPECT_EQ(SlotIcons(wheel), std::vector<int>{0});
        EXPECT_EQ(SlotSounds(wheel), std::vector<int>{-1});
        EXPECT_EQ(wheel->GetSlotCount(), 1);
    }
    const int icon = frame->GetPalette()->GetIconIndex(1);
    const int sample = frame->GetPalette()->GetSampleIndex(1);
    for (wxWheelPanel* wheel : frame->GetWheelPanels()) {
        ASSERT_TRUE(wheel->SetSlotCount(3));
        PutSlots(wheel, Ints({icon, 0, icon}), Ints({sample, sample, -1}));
    }

    frame->ProcessCommand(XRCID("option_menu_1_wheel"));
    Settle(50);
    ASSERT_EQ(frame->GetSession().GetWheelCount(), 1);
    EXPECT_EQ(wheels->GetSelection(), 0);
    ASSERT_EQ(frame->GetWheelPanels().size(), 1u);
    EXPECT_EQ(SlotIcons(frame->GetWheelPanels()[0]), (std::vector<int>{icon, 0, icon}));
    EXPECT_EQ(SlotSounds(frame->GetWheelPanels()[0]), (std::vector<int>{sample, sample, -1}));

    // Back to two: the second wheel comes back empty.
    frame->ProcessCommand(XRCID("option_menu_2_wheel"));
    Settle(50);
    ASSERT_EQ(frame->GetSession().GetWheelCount(), 2);
    EXPECT_EQ(wheels->GetSelection(), 1);
    EXPECT_EQ(SlotIcons(frame->GetWheelPanels()[1]), std::vector<int>{0});
    EXPECT_EQ(SlotSounds(frame->GetWheelPanels()[1]), std::vector<int>{-1});
    EXPECT_EQ(frame->GetSession().GetSlotCount(1), 1);
    frame->ProcessCommand(XRCID("option_menu_3_wheel"));
    Settle(50);
    EXPECT_EQ(frame->GetSession().GetWheelCount(), 3);
    EXPECT_EQ(wheels->GetSelection(), 2);
}

TEST_F(wxDrovanaFrameTest, TempoFollowsTheSliderAndSetTempo)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    auto* slider = wxDynamicCast(frame->FindWindow(XRCID("sound_tempo_slider")), wxSlider);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetValue(), 250);
    frame->GetSession().SetTempo(400);
    EXPECT_EQ(frame->GetSession().GetTempo(), 400);
    EXPECT_EQ(frame->GetPlayback().GetPlaybackTempo(), 400);
    EXPECT_EQ(slider->GetValue(), 400);
    // A value the slider cannot show is still the tempo.
    frame->GetSession().SetTempo(slider->GetMax() + 1000);
    EXPECT_EQ(frame->GetSession().GetTempo(), slider->GetMax() + 1000);
    EXPECT_EQ(frame->GetPlayback().GetPlaybackTempo(), slider->GetMax() + 1000);

    // Dragging the slider's thumb with the mouse sets the tempo to its value.
    frame->GetSession().SetTempo(slider->GetMin());
    Settle(50);
    wxUIActionSimulator sim;
    const wxRect rect = slider->GetScreenRect();
    sim.MouseMove(ScreenCentre(slider));
    Settle(30);
    sim.MouseClick();
    WaitFor([&] { return slider->GetValue() != slider->GetMin(); });
    Settle(50);
    EXPECT_NE(slider->GetValue(), slider->GetMin()) << "slider at " << rect.x << "," << rect.y;
    EXPECT_EQ(frame->GetPlayback().GetPlaybackTempo(), slider->GetValue());
}


wxWindow* StartButton(wxDrovanaFrame* frame) { return frame->FindWindow(XRCID("sound_start_button")); }
wxWindow* StopButton(wxDrovanaFrame* frame) { return frame->FindWindow(XRCID("sound_stop_button")); }

// Start (or Space) with a loop box that holds no count says which wheel and
// why, and starts nothing: no wheel takes a count.
TEST_F(wxDrovanaFrameTest, StartExplainsALoopBoxThatHoldsNoCount)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    frame->GetSession().SetWheelCount(2);
    ASSERT_EQ(frame->GetSession().GetWheelCount(), 2);
    const int sample = frame->GetPalette()->GetSampleIndex(1);
    FillWheel(frame->GetWheelPanels()[0], Ints({1, 1}), Ints({sample, sample}), "1");
    FillWheel(frame->GetWheelPanels()[1], Ints({1, 1}), Ints({sample, sample}), "two");
    ASSERT_NE(StartButton(frame), nullptr);

    SeenMessage message;
    auto clickStart = [&] {
        Click(StartButton(frame));
        WaitFor([&] { return message.shown; }, 2000);
    };
    wxTEST_DIALOG(clickStart(), AnswerMessage(message, wxID_OK));
    EXPECT_EQ(message.parent, frame);
    EXPECT_EQ(message.caption, "Start");
    EXPECT_TRUE(message.message.StartsWith("Playback did not start: the loop count of wheel 2 is wrong.\n\n"
                                           "\"two\" is not a whole number."))
        << message.message;
    // Space starts like the Start button, so it refuses the same way.
    SeenMessage spaceMessage;
    auto pressSpace = [&] {
        StartButton(frame)->SetFocus();
        Settle(50);
        wxUIActionSimulator().Char(WXK_SPACE);
        WaitFor([&] { return spaceMessage.shown; }, 2000);
    };
    wxTEST_DIALOG(pressSpace(), AnswerMessage(spaceMessage, wxID_OK));
    EXPECT_EQ(spaceMessage.caption, "Start");
    EXPECT_EQ(spaceMessage.message, message.message);
    Settle(100);
    EXPECT_FALSE(frame->GetTransport().IsBeatTimerRunning());
    EXPECT_FALSE(frame->GetTransport().IsPlaying());
    for (int wheel = 0; wheel < 2; ++wheel) {
        EXPECT_FALSE(frame->GetTransport().IsWheelSounding(wheel));
    }
    EXPECT_TRUE(frame->GetWheelPanels()[0]->IsFinished());
    EXPECT_TRUE(frame->GetWheelPanels()[1]->IsFinished());
}

// The line under the wheels follows wheels, slot counts, turn lengths and
// tempo.
TEST_F(wxDrovanaFrameTest, ReadoutSaysWhereTheWheelsLineUp)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ASSERT_NE(frame->GetLineUpText(), nullptr);
    auto shows = [frame](const char* text) {
        return WaitFor([frame, text] { return frame->GetLineUpText()->GetLabel() == text; }, 2000);
    };
    EXPECT_TRUE(shows("")) << "one wheel meets no other";
    frame->GetSession().SetWheelCount(2);
    ASSERT_EQ(frame->GetSession().GetWheelCount(), 2);
    ASSERT_TRUE(frame->GetWheelPanels()[0]->SetSlotCount(3));
    ASSERT_TRUE(frame->GetWheelPanels()[1]->SetSlotCount(4));
    EXPECT_TRUE(shows("The wheels line up every 12 beats (3.0 s)")) << frame->GetLineUpText()->GetLabel();
    ASSERT_TRUE(frame->GetWheelPanels()[0]->SetTurnBeats(4));
    EXPECT_TRUE(shows("The wheels line up every 4 beats (1.0 s)")) << frame->GetLineUpText()->GetLabel();
    frame->GetSession().SetTempo(500);
    ASSERT_EQ(frame->GetSession().GetTempo(), 500);
    EXPECT_TRUE(shows("The wheels line up every 4 beats (2.0 s)")) << frame->GetLineUpText()->GetLabel();
    EXPECT_TRUE(frame->GetLineUpText()->IsShownOnScreen());
    EXPECT_GT(frame->GetLineUpText()->GetPosition().y, frame->GetWheelPanels()[0]->GetRect().GetBottom());
}

TEST_F(wxDrovanaFrameTest, StopEndsPlaybackAndRewindsTheWheels)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const int sample = frame->GetPalette()->GetSampleIndex(1);
    FillWheel(frame->GetWheelPanels()[0], Ints({1, 1, 1, 1}), Ints({sample, sample, sample, sample}), "100");

    Click(StartButton(frame));
    ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().IsBeatTimerRunning(); }));
    EXPECT_TRUE(frame->GetTransport().IsPlaying());
    EXPECT_TRUE(frame->GetTransport().IsWheelSounding(0));
    EXPECT_FALSE(frame->GetWheelPanels()[0]->IsFinished());
    // Let a few beats go by: the timer keeps re-arming itself.
    Settle(700);
    EXPECT_TRUE(frame->GetTransport().IsBeatTimerRunning());
    EXPECT_GE(frame->GetTransport().GetClock().GetNextOnset(), 3);

    Click(StopButton(frame));
    ASSERT_TRUE(WaitFor([frame] { return !frame->GetTransport().IsBeatTimerRunning(); }));
    EXPECT_FALSE(frame->GetTransport().IsPlaying());
    EXPECT_FALSE(frame->GetTransport().IsWheelSounding(0));
    EXPECT_TRUE(frame->GetWheelPanels()[0]->IsFinished());
    EXPECT_EQ(frame->GetWheelPanels()[0]->m_display.GetAngle(), 0.0);
    // And nothing ticks afterwards.
    const long beats = frame->GetTransport().GetClock().GetNextOnset();
    Settle(400);
    EXPECT_EQ(frame->GetTransport().GetClock().GetNextOnset(), beats);
}

// Start while playing begins again: the onsets from the first, the picture
// from its first slot, the sound still playing.
TEST_F(wxDrovanaFrameTest, StartWhilePlayingStartsPictureAndSoundOver)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const int sample = frame->GetPalette()->GetSampleIndex(1);
    wxWheelPanel* wheel = frame->GetWheelPanels()[0];
    FillWheel(wheel, Ints({1, 1, 1, 1}), Ints({sample, sample, sample, sample}), "100");
    Click(StartButton(frame));
    ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().GetClock().GetNextOnset() >= 4; }));
    ASSERT_GT(wheel->m_display.GetAngle(), 180.0);

    const long before = frame->GetTransport().GetClock().GetNextOnset();
    Click(StartButton(frame));
    ASSERT_TRUE(WaitFor([frame, before] { return frame->GetTransport().GetClock().GetNextOnset() < before; }));
    EXPECT_LT(wheel->m_display.GetAngle(), 90.0);
    EXPECT_TRUE(frame->GetTransport().IsPlaying());
    EXPECT_TRUE(frame->GetTransport().IsWheelSounding(0));
    Click(StopButton(frame));
    ASSERT_TRUE(WaitFor([frame] { return !frame->GetTransport().IsPlaying(); }));
}

TEST_F(wxDrovanaFrameTest, NewDuringPlaybackResetsTheRhythmAndLeavesTheTimersRunning)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    frame->GetSession().SetWheelCount(3);
    ASSERT_EQ(frame->GetSession().GetWheelCount(), 3);
    const int sample = frame->GetPalette()->GetSampleIndex(1);
    for (wxWheelPanel* wheel : frame->GetWheelPanels()) {
        FillWheel(wheel, Ints({1, 1, 1}), Ints({sample, sample, sample}), "100");
    }
    frame->GetSession().SetTempo(300);
    Click(StartButton(frame));
    ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().IsBeatTimerRunning(); }));

    // File > New (the rhythm dropped unsaved) resets the rhythm through
    // ResetRhythm.
    SeenMessage question;
    wxTEST_DIALOG(frame->ProcessCommand(XRCID("file_menu_new")), AnswerMessage(question, wxID_NO));
    EXPECT_TRUE(frame->GetFiles().GetFileName().empty());
    EXPECT_TRUE(frame->GetTransport().IsBeatTimerRunning());
    EXPECT_TRUE(frame->GetTransport().IsPlaying());
    EXPECT_EQ(frame->GetSession().GetWheelCount(), 1);
    EXPECT_EQ(frame->GetPlayback().GetPlaybackTempo(), 250);
    EXPECT_EQ(FindChoice(frame, "wheel_num_choice")->GetSelection(), 0);
    EXPECT_EQ(frame->GetWheelPanels()[0]->GetLoopCount(), 1);
    EXPECT_EQ(SlotIcons(frame->GetWheelPanels()[0]), std::vector<int>{0});
    EXPECT_EQ(SlotSounds(frame->GetWheelPanels()[0]), std::vector<int>{-1});
    // The remaining wheel goes on being ticked.
    const long beats = frame->GetTransport().GetClock().GetNextOnset();
    Settle(700);
    EXPECT_GT(frame->GetTransport().GetClock().GetNextOnset(), beats);
    Click(StopButton(frame));
}

TEST_F(wxDrovanaFrameTest, TheBeatNumberCountsHugeLoopsAndIsClearedByStopNewAndASlotChange)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    wxWheelPanel* wheel = frame->GetWheelPanels()[0];
    const int sample = frame->GetPalette()->GetSampleIndex(1);
    wxArrayInt icons;
    wxArrayInt sounds;
    for (int slot = 0; slot < 16; ++slot) {
        icons.Add(1);
        sounds.Add(sample);
    }
    // 16 slots x 134217728 turns is one beat more than an int counts.
    FillWheel(wheel, icons, sounds, "134217728");
    const auto playAFewBeats = [&] {
        Click(StartButton(frame));
        EXPECT_TRUE(WaitFor([wheel] { return wheel->m_display.GetBeat() >= 3; }));
        EXPECT_GE(wheel->m_display.GetBeat(), 3);
    };

    playAFewBeats();
    Click(StopButton(frame));
    ASSERT_TRUE(WaitFor([frame] { return !frame->GetTransport().IsBeatTimerRunning(); }));
    EXPECT_EQ(wheel->m_display.GetBeat(), 0) << "after Stop";

    playAFewBeats();
    // The filled wheel is dropped unsaved.
    SeenMessage question;
    wxTEST_DIALOG(frame->ProcessCommand(XRCID("file_menu_new")), AnswerMessage(question, wxID_NO));
    EXPECT_EQ(frame->GetWheelPanels()[0]->m_display.GetBeat(), 0) << "after New";
    Click(StopButton(frame));

    FillWheel(wheel, Ints({1, 1, 1, 1}), Ints({sample, sample, sample, sample}), "100");
    playAFewBeats();
    Click(StopButton(frame));
    wheel->m_display.Step(0.3); // a number left showing, as a finished run leaves it
    ASSERT_GT(wheel->m_display.GetBeat(), 0);
    Click(wheel->FindWindow(XRCID("static_1")));
    ASSERT_TRUE(WaitFor([wheel] { return wheel->GetSlotCount() == 1; }));
    EXPECT_EQ(wheel->m_display.GetBeat(), 0) << "after choosing one slot";
}

// A run that plays to its end leaves each wheel's final count (slots times
// loops) on show, until the next Start counts again; Stop takes it away.
TEST_F(wxDrovanaFrameTest, TheFinalBeatNumberStaysOnShowAtTheEndOfARun)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    frame->GetSession().SetWheelCount(2);
    ASSERT_EQ(frame->GetSession().GetWheelCount(), 2);
    const int sample = frame->GetPalette()->GetSampleIndex(1);
    const struct
    {
        wxArrayInt icons;
        wxArrayInt sounds;
        const char* loops;
        long long finalBeat;
    } wheels[] = {
        {Ints({1, 0, 1}), Ints({sample, -1, sample}), "2", 6},
        // Ends first and waits, still showing its count, for the other.
        {Ints({1, 1}), Ints({sample, sample}), "1", 2},
    };
    for (size_t m = 0; m < 2; ++m) {
        FillWheel(frame->GetWheelPanels()[m], wheels[m].icons, wheels[m].sounds, wheels[m].loops);
    }
    frame->GetSession().SetTempo(80);
    ASSERT_EQ(frame->GetSession().GetTempo(), 80);

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        Click(StartButton(frame));
        ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().IsPlaying(); }));
        ASSERT_TRUE(WaitFor([frame] { return !frame->GetTransport().IsPlaying(); }, 5000));
        Settle(100);
        for (size_t m = 0; m < 2; ++m) {
            const WheelDisplay& display = frame->GetWheelPanels()[m]->m_display;
            EXPECT_TRUE(frame->GetWheelPanels()[m]->IsFinished()) << "wheel " << m + 1;
            EXPECT_EQ(frame->GetWheelPanels()[m]->m_display.GetBeat(), wheels[m].finalBeat) << "wheel " << m + 1;
            EXPECT_EQ(display.BeatText(), wxString::Format("%lld", wheels[m].finalBeat)) << "wheel " << m + 1;
        }
    }

    Click(StopButton(frame));
    for (wxWheelPanel* wheel : frame->GetWheelPanels()) {
        EXPECT_EQ(wheel->m_display.GetBeat(), 0) << "after Stop";
    }
}

// The palette's icons and names as the screen shows them, in screen
// coordinates: the rows from the first icon's top to the names' bottom.
wxRect PaletteScreenRect(wxDrovanaFrame* frame)
{
    wxSoundPalette* palette = frame->GetPalette();
    wxRect rows = palette->GetIcon(0)->GetScreenRect();
    for (int position = 0; position < palette->GetCount(); ++position) {
        rows.Union(palette->GetIcon(position)->GetScreenRect());
        rows.Union(palette->GetNameLabel(position)->GetScreenRect());
    }
    const wxRect client(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
    return wxRect(client.x, rows.y, client.width, rows.height);
}

// Pixels that differ between two pictures of the same size, and how many of
// those are black in the first.
std::pair<int, int> Differences(const wxImage& shown, const wxImage& painted)
{
    int differing = 0;
    int black = 0;
    for (int y = 0; y < shown.GetHeight(); ++y) {
        for (int x = 0; x < shown.GetWidth(); ++x) {
            if (shown.GetRed(x, y) != painted.GetRed(x, y) || shown.GetGreen(x, y) != painted.GetGreen(x, y) ||
                shown.GetBlue(x, y) != painted.GetBlue(x, y)) {
                ++differing;
                black += shown.GetRed(x, y) == 0 && shown.GetGreen(x, y) == 0 && shown.GetBlue(x, y) == 0;
            }
        }
    }
    return {differing, black};
}

// During a drag from the palette onto a slot and after it, the palette on the
// screen is what the window paints there (the name just chosen in bold), with
// no copy of an earlier picture of it put back and nothing black; the dragged
// picture follows the mouse meanwhile.
TEST_F(wxDrovanaFrameTest, APaletteDragLeavesThePaletteAsItIsPainted)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    wxWheelPanel* wheel = frame->GetWheelPanels()[0];
    ASSERT_TRUE(wheel->SetSlotCount(4));
    // The wheel's tooltip would come up over the picture held still on it.
    wheel->m_drawWindow->UnsetToolTip();
    Settle(200);
    wxUIActionSimulator sim;
    for (const auto& [palette, slot] : {std::pair<int, int>{1, 0}, {2, 1}, {3, 2}, {5, 3}}) {
        SCOPED_TRACE(palette);
        const wxPoint from = ScreenCentre(frame->GetPalette()->GetIcon(palette));
        const wxPoint target = SlotScreenPoint(wheel, slot);
        ASSERT_NE(target, wxDefaultPosition);
        sim.MouseMove(from);
        Settle(30);
        sim.MouseDown();
        ASSERT_TRUE(WaitFor([frame] { return FindDragPicture(frame) != nullptr; }, 1000));
        MoveMouse(sim, from, target);
        Settle(300);

        // Held over the slot: the picture is under the mouse, the palette as
        // the window paints it.
        const wxRect area = PaletteScreenRect(frame);
        const wxImage duringDrag = GrabScreen(area);
        wxDragPicture* dragged = FindDragPicture(frame);
        ASSERT_NE(dragged, nullptr);
        ASSERT_TRUE(dragged->IsShownOnScreen());
        const wxRect picture = dragged->GetScreenRect();
        EXPECT_TRUE(picture.Contains(wxGetMousePosition()));
        ASSERT_FALSE(picture.Intersects(area));
        const wxImage expected = frame->GetPalette()->GetIcon(palette)->GetBitmap().ConvertToImage();
        const wxImage onScreen = GrabScreen(picture);
        ASSERT_EQ(onScreen.GetSize(), expected.GetSize());
        int unlike = 0;
        for (int y = 0; y < expected.GetHeight(); ++y) {
            for (int x = 0; x < expected.GetWidth(); ++x) {
                if (!expected.IsTransparent(x, y)) {
                    unlike += onScreen.GetRed(x, y) != expected.GetRed(x, y) ||
                              onScreen.GetGreen(x, y) != expected.GetGreen(x, y) ||
                              onScreen.GetBlue(x, y) != expected.GetBlue(x, y);
                }
            }
        }
        EXPECT_EQ(unlike, 0) << "the dragged picture";

        sim.MouseUp();
        ASSERT_TRUE(WaitFor([frame] { return FindDragPicture(frame) == nullptr; }, 1000));
        ASSERT_EQ(SlotIcons(wheel)[size_t(slot)], frame->GetPalette()->GetIconIndex(palette));
        Settle(300);
        const wxImage afterDrop = GrabScreen(area);

        // What the window itself paints there, the pointer still on the wheel.
        frame->Refresh();
        frame->Update();
        Settle(300);
        const wxImage painted = GrabScreen(area);
        for (const auto& [what, shownImage] : {std::pair<const char*, const wxImage*>{"during the drag", &duringDrag},
                                               {"after the drop", &afterDrop}}) {
            const auto [differing, black] = Differences(*shownImage, painted);
            EXPECT_EQ(differing, 0) << what << ": " << black << " of them black, in " << area.width << "x"
                                    << area.height;
        }
    }
}

TEST_F(wxDrovanaFrameTest, ADragWhoseMouseIsTakenAwayEndsWithoutADrop)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    wxWheelPanel* wheel = frame->GetWheelPanels()[0];
    const std::vector<int> icons = SlotIcons(wheel);
    wxUIActionSimulator sim;
    sim.MouseMove(ScreenCentre(frame->GetPalette()->GetIcon(1)));
    Settle(30);
    sim.MouseDown();
    ASSERT_TRUE(WaitFor([frame] { return FindDragPicture(frame) != nullptr; }));
    // The palette holds the mouse while its sound is dragged.
    wxSoundPalette* palette = frame->GetPalette();
    EXPECT_TRUE(palette->IsDragging());
    EXPECT_TRUE(palette->HasCapture());

    // What the toolkit does when another window grabs the mouse: the palette
    // no longer holds it, then hears of the loss.
    palette->ReleaseMouse();
    wxMouseCaptureLostEvent lost(palette->GetId());
    lost.SetEventObject(palette);
    palette->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(FindDragPicture(frame), nullptr);
    EXPECT_FALSE(palette->IsDragging());

    MoveMouse(sim, ScreenCentre(frame->GetPalette()->GetIcon(1)), ScreenCentre(wheel->m_drawWindow));
    sim.MouseUp();
    Settle(100);
    EXPECT_EQ(SlotIcons(wheel), icons);
}

// Answers a file dialog with a path, as a user typing it would. GTK's chooser
// takes the path in through its own main loop, so that runs until it has.
class ChooseFile : public wxExpectModalBase<wxFileDialog, ChooseFile>
{
public:
    explicit ChooseFile(const std::string& path, int id = wxID_OK)
        : m_path(wxString::FromUTF8(path)), m_id(id)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        if (m_id == wxID_OK) {
            dialog->SetPath(m_path);
            WaitFor([&] { return dialog->GetPath() == m_path; }, 2000);
            EXPECT_EQ(dialog->GetPath(), m_path);
        }
        return m_id;
    }

private:
    wxString m_path;
    int m_id;
};

// Everything a rhythm file keeps, as the frame shows it.
struct ShownRhythm
{
    int wheels;
    int tempo;
    int choice;
    std::vector<int> loops;
    std::vector<std::vector<int>> icons, sounds, volumes;
    bool operator==(const ShownRhythm& o) const
    {
        return wheels == o.wheels && tempo == o.tempo && choice == o.choice && loops == o.loops &&
               icons == o.icons && sounds == o.sounds && volumes == o.volumes;
    }
};

ShownRhythm Shown(wxDrovanaFrame* frame)
{
    ShownRhythm shown{frame->GetSession().GetWheelCount(), frame->GetPlayback().GetPlaybackTempo(),
                      wxDynamicCast(frame->FindWindow(XRCID("wheel_num_choice")), wxChoice)->GetSelection(),
                      {}, {}, {}, {}};
    for (wxWheelPanel* wheel : frame->GetWheelPanels()) {
        shown.loops.push_back(wheel->GetLoopCount());
        shown.icons.push_back(SlotIcons(wheel));
        shown.sounds.push_back(SlotSounds(wheel));
        wxArrayInt volumes;
        wheel->GetSlotVolumes(volumes);
        shown.volumes.emplace_back(volumes.begin(), volumes.end());
    }
    return shown;
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Two wheels of 4 and 2 slots with sounds, volumes, loops and a tempo.
void ArrangeTwoWheels(wxDrovanaFrame* frame)
{
    frame->ProcessCommand(XRCID("option_menu_2_wheel"));
    const int kick = frame->GetPalette()->GetSampleIndex(1);
    const int snare = frame->GetPalette()->GetSampleIndex(2);
    const int kickIcon = frame->GetPalette()->GetIconIndex(1);
    const int snareIcon = frame->GetPalette()->GetIconIndex(2);
    FillWheel(frame->GetWheelPanels()[0], Ints({kickIcon, snareIcon, 0, 0}), Ints({kick, -1, -1, snare}), "2");
    ASSERT_TRUE(frame->GetWheelPanels()[0]->SetSlotVolume(65, 1));
    FillWheel(frame->GetWheelPanels()[1], Ints({snareIcon, kickIcon}), Ints({snare, kick}), "7");
    frame->GetSession().SetTempo(320);
}

TEST_F(wxDrovanaFrameTest, SaveAsThenOpenGivesBackTheRhythmAndNewClearsIt)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    const std::string path = folder.Path("two wheels.dv");
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ArrangeTwoWheels(frame);
    const ShownRhythm saved = Shown(frame);

    // Save with no file yet asks for one.
    wxTEST_DIALOG(frame->ProcessCommand(XRCID("file_menu_save")), ChooseFile(path));
    EXPECT_EQ(frame->GetFiles().GetFileName(), wxString::FromUTF8(path));
    const std::string text = FileText(path);
    const int volume = saved.volumes[0][3];
    EXPECT_EQ(text.rfind("2\r\n320\r\n4\r\n2\r\n", 0), 0u) << text;
    EXPECT_EQ(volume, 65); // wheel slot 1 is play step 3

    frame->ProcessCommand(XRCID("file_menu_new"));
    EXPECT_TRUE(frame->GetFiles().GetFileName().empty());
    const ShownRhythm fresh = Shown(frame);
    EXPECT_EQ(fresh, (ShownRhythm{1, 250, 0, {1}, {{0}}, {{-1}}, {fresh.volumes[0]}}));

    wxTEST_DIALOG(frame->ProcessCommand(XRCID("file_menu_open")), ChooseFile(path));
    EXPECT_EQ(frame->GetFiles().GetFileName(), wxString::FromUTF8(path));
    EXPECT_EQ(Shown(frame), saved);

    // With a file name, Save writes there without asking.
    frame->GetSession().SetTempo(410);
    frame->ProcessCommand(XRCID("file_menu_save"));
    EXPECT_EQ(FileText(path).rfind("2\r\n410\r\n", 0), 0u);
}

TEST_F(wxDrovanaFrameTest, CancelledDialogsAndUnreadableFilesChangeNothing)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ArrangeTwoWheels(frame);
    const ShownRhythm before = Shown(frame);
    const wxString earlier = wxString::FromUTF8(folder.Path("earlier.dv"));
    ASSERT_TRUE(frame->GetFiles().SaveFile(earlier));

    wxTEST_DIALOG(frame->ProcessCommand(XRCID("file_menu_saveas")), ChooseFile("", wxID_CANCEL));
    wxTEST_DIALOG(frame->ProcessCommand(XRCID("file_menu_open")), ChooseFile("", wxID_CANCEL));
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"earlier.dv"});

    const struct
    {
        const char* name;
        const char* text;
    } refused[] = {
        {"letters.dv", "two\r\n250\r\n1\r\n1\r\n0\r\n-1\r\n255\r\n"},
        {"empty-tempo.dv", "1\r\n\r\n1\r\n1\r\n0\r\n-1\r\n255\r\n"},
        {"cut-short.dv", "1\r\n250\r\n3\r\n1\r\n0\r\n"},
    };
    for (const auto& file : refused) {
        ASSERT_TRUE(WriteBytes(folder.Path(file.name), file.text));
        SeenMessage failure;
        wxTEST_DIALOG(frame->ProcessCommand(XRCID("file_menu_open")), ChooseFile(folder.Path(file.name)),
                      AnswerMessage(failure, wxID_OK));
        EXPECT_EQ(failure.caption, "Open Failed") << file.name;
        EXPECT_EQ(Shown(frame), before) << file.name;
        EXPECT_EQ(frame->GetFiles().GetFileName(), earlier) << file.name;
    }
    // A name that is not there.
    EXPECT_FALSE(OpenCopyQuietly(frame, folder.Path("missing.dv")));
    // A name taken by a folder cannot become the file: Save As fails and
    // keeps the name.
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(folder.Path("taken.dv"))));
    SeenMessage failure;
    wxTEST_DIALOG(frame->ProcessCommand(XRCID("file_menu_saveas")), ChooseFile(folder.Path("taken.dv")),
                  AnswerMessage(failure, wxID_OK));
    EXPECT_EQ(failure.caption, "Save Failed");
    EXPECT_EQ(frame->GetFiles().GetFileName(), earlier);
    EXPECT_EQ(Shown(frame), before);
}

TEST_F(wxDrovanaFrameTest, OpeningAFileOfTwoWheelsAddsOrRemovesWheels)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    // LF line ends and no ending after the last line read the same.
    const std::string path = folder.Path("two.dv");
    ASSERT_TRUE(WriteBytes(path, "2\n300\n1\n3\n0\n-1\n255\n2\n4\n0\n-1\n255\n0\n-1\n130"));
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    for (const char* option : {"option_menu_3_wheel", "option_menu_1_wheel"}) {
        frame->ProcessCommand(XRCID(option));
        ASSERT_TRUE(OpenCopyQuietly(frame, wxString::FromUTF8(path)));
        EXPECT_EQ(Shown(frame), (ShownRhythm{2, 300, 1, {3, 4}, {{0}, {0, 0}}, {{-1}, {-1, -1}}, {{255}, {255, 130}}}))
            << option;
    }
}

// An error box, answered with OK. (The toolkit gives a box no parent while
// the frame is hidden, so the parent is not checked.)
class ExpectErrorBox : public wxExpectModal<wxMessageDialog>
{
public:
    // line: one line the text must hold, the file that failed.
    ExpectErrorBox(const wxString& caption, const wxString& line)
        : wxExpectModal<wxMessageDialog>(wxID_OK), m_caption(caption), m_line(line)
    {
        Describe(caption);
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetCaption(), m_caption);
        EXPECT_TRUE(dialog->GetMessage().StartsWith("One or more ")) << dialog->GetMessage();
        EXPECT_TRUE(dialog->GetMessage().Contains("\n" + m_line + "\n")) << dialog->GetMessage();
        EXPECT_TRUE(dialog->GetMessage().EndsWith("\nTry moving the Drovana folder to the Desktop."));
        EXPECT_TRUE(dialog->GetMessageDialogStyle() & wxICON_ERROR);
        return wxExpectModal<wxMessageDialog>::OnInvoked(dialog);
    }

private:
    wxString m_caption;
    wxString m_line;
};

// A set "Test" of a Kick and a Snare in dir, with the shipped files but
// missing; empty missing leaves none out.
void PutKickAndSnare(ScopedWorkDir& dir, const wxString& missing)
{
    const wxString sounds = SourceDir() + "/Sounds/";
    ASSERT_TRUE(wxCopyFile(sounds + "rest.bmp", dir.Child("Sounds/rest.bmp")));
    for (const char* file : {"kick.wav", "kick.bmp", "snare.wav", "snare.bmp"}) {
        if (wxString(file) != missing) {
            const wxString from = sounds + "acoustic/" + file;
            ASSERT_TRUE(wxFileExists(from)) << from;
            ASSERT_TRUE(wxCopyFile(from, dir.Child(wxString("Sounds/") + file)));
        }
    }
    wxFile xml(dir.Child("Sounds/sounds.xml"), wxFile::write);
    xml.Write(R"(<?xml version="1.0"?><DROVANASOUNDS><SOUNDSETS>
        <SOUNDSET NAME="Test"><SOUND><NAME>Kick</NAME><ICON>kick.bmp</ICON><FILENAME>kick.wav</FILENAME></SOUND>
        <SOUND><NAME>Snare</NAME><ICON>snare.bmp</ICON><FILENAME>snare.wav</FILENAME></SOUND></SOUNDSET>
        </SOUNDSETS></DROVANASOUNDS>)");
}

// A catalogue whose files are not all there, or whose sample is no sound
// (its header tells), ends the program before the frame shows: the user is
// told, and start-up learns it from IsReady.
TEST_F(wxDrovanaFrameTest, SoundOrIconFilesThatCannotServeAreReportedAndTheFrameIsNotReady)
{
    struct Case
    {
        const char* file;
        const char* text; // nullptr: the file is missing
        const char* caption;
        const char* reason;
    };
    for (const Case& c : {Case{"kick.wav", nullptr, "Error Loading Sounds", " (File not found)"},
                          Case{"kick.wav", "not a sound\n", "Error Loading Sounds", " (Unknown file format)"},
                          Case{"kick.bmp", nullptr, "Error Loading Icons", ""}}) {
        SCOPED_TRACE(c.text ? c.text : c.file);
        ScopedWorkDir dir;
        ASSERT_TRUE(dir.IsOk());
        PutKickAndSnare(dir, c.text ? "" : c.file);
        if (c.text != nullptr) {
            wxFile damaged(dir.Child(wxString("Sounds/") + c.file), wxFile::write);
            ASSERT_TRUE(damaged.Write(c.text));
        }

        wxDrovanaFrame* frame = nullptr;
        // The entry is named by set and sound, then its file and the reason.
        const wxString failed = "Test / Kick: " + dir.Child(wxString("Sounds/") + c.file) + c.reason;
        wxTEST_DIALOG(frame = new wxDrovanaFrame(nullptr), ExpectErrorBox(c.caption, failed));
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->IsReady()) << c.caption;
        EXPECT_FALSE(frame->IsShown());
        frame->Destroy();
        Settle(30);
    }
}

// A sample whose header is whole but whose sound breaks off is found only
// once the frame shows and decodes it: the user is told in the same box,
// naming the file and the reason, and the program ends as it would have at
// start.
TEST_F(wxDrovanaFrameTest, ASampleThatBreaksOffIsReportedOnceShownAndEndsTheProgram)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.IsOk());
    PutKickAndSnare(dir, "");
    // The palette's icons are drawn on it.
    ASSERT_TRUE(wxCopyFile(SourceDir() + "/resource/base_triangle.bmp", dir.Child("resource/base_triangle.bmp")));
    ASSERT_TRUE(WriteCutFlac(std::string(dir.Child("Sounds/kick.wav").utf8_str())));
    auto* frame = new wxDrovanaFrame(nullptr);
    ASSERT_TRUE(frame->IsReady());
    frame->Show(true);
    const wxString failed = "Test / Kick: " + dir.Child("Sounds/kick.wav") + " (Error loading file)";
    wxTEST_DIALOG(WaitFor([frame] { return wxTheApp->IsScheduledForDestruction(frame); }, 5000),
                  ExpectErrorBox("Error Loading Sounds", failed));
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(frame));
    Settle(50);
}

} // namespace
