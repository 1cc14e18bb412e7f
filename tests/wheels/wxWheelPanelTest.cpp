// SPDX-License-Identifier: MIT
#include "IntLists.h"
#include "ScreenChild.h"
#include "ScreenGrab.h"
#include "KeySender.h"
#include "HiddenSlots.h"
#include "IconEntry.h"
#include "RecordingSessionObserver.h"
#include "RhythmSession.h"
#include "SlotVolume.h"
#include "WheelTestSupport.h"
#include "wxDVStaticText.h"
#include "wxDrawWindow.h"
#include "wxStripWindow.h"
#include "wxWheelPanel.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>
#include <vector>

namespace {

// A wheel panel showing wheel 0 of a session, in a shown frame at a fixed
// place on the screen.
class wxWheelPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadWheelLayouts());
        m_frame = new wxFrame(nullptr, wxID_ANY, "wheel", wxPoint(0, 0), wxSize(560, 520));
        m_panel = new wxWheelPanel(m_frame, m_session, 0);
        m_frame->Show();
        ASSERT_TRUE(WaitFor([&] {
            const wxSize size = m_panel->m_drawWindow->GetClientSize();
            return m_panel->m_drawWindow->IsShownOnScreen() && size.x >= 400 && size.y >= 300;
        }));
        Settle(200);
    }

    void TearDown() override
    {
        // The panels observe the session, which outlives them only so.
        m_frame->DestroyChildren();
        m_frame->Destroy();
        Settle(50);
    }

    wxDrawWindow* Drawing() { return m_panel->m_drawWindow; }

    wxWindow* Label(int n) { return m_panel->FindWindow(XRCID(wxString::Format("static_%d", n))); }

    wxTextCtrl* LoopBox() { return dynamic_cast<wxTextCtrl*>(m_panel->FindWindow(XRCID("edit_loop"))); }

    // Where slot i stands, and the direction (degrees) its marker points to,
    // as the picture in the drawing window has it.
    wxPoint SlotCentre(int slot, double* direction = nullptr)
    {
        WheelDisplay& display = m_panel->m_display;
        const wxSize size = Drawing()->GetClientSize();
        const wxPoint centre = display.CentreOf(size);
        const int d = display.SlotDistance(display.RingRadiusOf(size));
        double phi = display.GetAngle();
        for (int i = 0; i < slot; ++i) {
            phi += 360.0 / display.GetSlotCount();
        }
        if (direction) {
            *direction = phi + 90.0;
        }
        return display.SlotCentre(centre, d, phi);
    }

    // A point inside slot i's marker, between its icon and its tip (client
    // coordinates of the drawing window).
    wxPoint InsideMarker(int slot)
    {
        double direction = 0.0;
        const wxPoint p = SlotCentre(slot, &direction);
        const wxSize size = Drawing()->GetClientSize();
        WheelDisplay& display = m_panel->m_display;
        const double s = display.RingRadiusOf(size) - std::trunc(display.Distance(p, display.CentreOf(size)));
        const double radians = direction * M_PI / 180.0;
        return p + wxPoint(static_cast<int>(0.7 * s * std::cos(radians)), static_cast<int>(0.7 * s * std::sin(radians)));
    }

    Rgb ScreenPixel(wxWindow* window, const wxPoint& client)
    {
        const wxImage grab = GrabScreen(wxRect(window->ClientToScreen(client), wxSize(1, 1)));
        return grab.IsOk() ? PixelAt(grab, 0, 0) : Rgb{-1, -1, -1};
    }

    // Waits until the window shows the colour at the point; answers what it
    // shows in the end.
    Rgb WaitForPixel(wxWindow* window, const wxPoint& client, const Rgb& expected)
    {
        WaitFor([&] { return ScreenPixel(window, client) == expected; }, 2000);
        return ScreenPixel(window, client);
    }

    void ClickAt(wxWindow* window, const wxPoint& client, int button = wxMOUSE_BTN_LEFT)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(window->ClientToScreen(client));
        Settle(30);
        sim.MouseClick(button);
    }

    // Clicks into a spin field, replaces its last digit with `text` and
    // leaves it with Tab.
    void TypeInto(wxSpinCtrl* spin, const char* text)
    {
        ClickAt(spin, wxPoint(10, spin->GetClientSize().y / 2));
        Settle(100);
        wxUIActionSimulator sim;
        sim.KeyDown(WXK_END);
        sim.KeyUp(WXK_END);
        sim.Char(WXK_BACK);
        sim.Text(text);
        sim.Char(WXK_TAB);
    }

    // The volumes the picture shows, in wheel order, and the session's, in
    // play order.
    std::vector<int> DisplayVolumes() { return Collect(m_panel->m_display, &WheelDisplay::GetVolumes); }
    std::vector<int> PlayVolumes() { return PlayList(&WheelRhythm::m_volumes); }
    std::vector<int> PlaySounds() { return PlayList(&WheelRhythm::m_samples); }
    std::vector<int> PlayList(std::vector<int> WheelRhythm::*list)
    {
        const WheelRhythm& wheel = m_session.GetWheel(0);
        const std::vector<int>& all = wheel.*list;
        return std::vector<int>(all.begin(), all.begin() + static_cast<long>(wheel.m_icons.size()));
    }
    // The slots the wheel hides, play order.
    std::vector<SlotContent> Hidden()
    {
        const WheelRhythm& wheel = m_session.GetWheel(0);
        std::vector<SlotContent> hidden;
        for (size_t h = 0; h < wheel.m_hiddenIcons.size(); ++h) {
            hidden.push_back({wheel.m_hiddenIcons[h], wheel.m_hiddenSamples[h], wheel.m_hiddenVolumes[h]});
        }
        return hidden;
    }

    // Puts a wheel of icons (wheel order), sounds and volumes (play order,
    // high when not given) in the session, as a file would.
    void Fill(const std::vector<int>& icons, std::vector<int> sounds = {}, std::vector<int> volumes = {})
    {
        const int count = static_cast<int>(icons.size());
        sounds.resize(icons.size(), -1);
        volumes.resize(icons.size(), kVolumeHigh);
        m_session.SetSlotCount(0, count);
        for (int step = 0; step < count; ++step) {
            const int position = ConvertSlotIndex(step, count);
            m_session.SetSlot(0, position, {icons[position], sounds[step], volumes[step]});
        }
        ASSERT_EQ(Collect(m_panel->m_display, &WheelDisplay::GetIcons), icons);
    }

    ScopedRecordingSound m_sound;
    ScopedTestIcons m_icons;
    RhythmSession m_session;
    wxFrame* m_frame = nullptr;
    wxWheelPanel* m_panel = nullptr;
};

// --- Real mouse on the wheel -------------------------------------------------

TEST_F(wxWheelPanelTest, LeftClicksStepASlotHighLowMediumHighAndItsMarkerFollows)
{
    Fill({1, 2, 3, 4});
    const int slot = 1; // on the left; played last
    const wxPoint marker = InsideMarker(slot);
    EXPECT_EQ(WaitForPixel(Drawing(), marker, kBlack), kBlack);

    const struct {
        int volume;
        Rgb fill;
    } steps[] = {{kVolumeLow, kLowFill}, {kVolumeMedium, kMediumFill}, {kVolumeHigh, kBlack}};
    RecordingSessionObserver told;
    m_session.AddObserver(told);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.volume);
        told.m_told.clear();
        ClickAt(Drawing(), SlotCentre(slot));
        ASSERT_TRUE(WaitFor([&] { return m_panel->m_display.GetVolume(slot) == step.volume; }));
        EXPECT_EQ(m_session.GetSlot(0, slot).volume, step.volume);
        EXPECT_EQ(PlayVolumes()[3], step.volume);
        // One click, one edit of the session's wheel.
        ASSERT_FALSE(told.m_told.empty());
        EXPECT_EQ(told.m_told.front(), "wheel 0");
        EXPECT_EQ(std::count(told.m_told.begin(), told.m_told.end(), "wheel 0"), 1);
        EXPECT_EQ(WaitForPixel(Drawing(), marker, step.fill), step.fill);
        EXPECT_EQ(ScreenPixel(Drawing(), InsideMarker(0)), kBlack) << "slot 0 keeps its marker";
    }
    m_session.RemoveObserver(told);
    EXPECT_EQ(DisplayVolumes(), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_TRUE(m_sound.m_sound.m_calls.empty()) << "clicks play nothing";
    // Each click undoes on its own: high, medium, low, then the fill's high.
    for (int volume : {kVolumeMedium, kVolumeLow, kVolumeHigh}) {
        ASSERT_TRUE(m_session.Undo());
        EXPECT_EQ(m_panel->m_display.GetVolume(slot), volume);
    }
}

TEST_F(wxWheelPanelTest, RightPressOpensTheVolumeMenuAndMediumSetsBothModels)
{
    ASSERT_TRUE(m_panel->SetSlotCount(4));
    const int slot = 2;
    // Start at low, so no menu item but "Medium" could give 130.
    ASSERT_TRUE(m_panel->SetSlotVolume(kVolumeLow, slot));
    // The menu is made by the first right press on a slot, not before.
    ASSERT_EQ(Drawing()->m_volumeMenu, nullptr);

    // The keys go only once the menu is on the screen: sent earlier, on a
    // busy machine, they reach the wheel instead.
    KeySender keys({WXK_DOWN, WXK_DOWN, WXK_RETURN});
    const auto opened = [&keys](wxMenuEvent& event) {
        keys.Start(150);
        event.Skip();
    };
    Drawing()->Bind(wxEVT_MENU_OPEN, opened);
    wxUIActionSimulator sim;
    sim.MouseMove(Drawing()->ClientToScreen(SlotCentre(slot)));
    Settle(30);
    sim.MouseDown(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(WaitFor([&] { return m_panel->m_display.GetVolume(slot) != kVolumeLow; }, 5000));
    sim.MouseUp(wxMOUSE_BTN_RIGHT);
    Settle(50);
    keys.Stop();
    Drawing()->Unbind(wxEVT_MENU_OPEN, opened);

    EXPECT_EQ(Drawing()->m_hitSlot, slot);
    EXPECT_NE(Drawing()->m_volumeMenu, nullptr);
    EXPECT_EQ(m_panel->m_display.GetVolume(slot), kVolumeMedium);
    EXPECT_EQ(m_session.GetSlot(0, slot).volume, kVolumeMedium);
    EXPECT_EQ(DisplayVolumes(), (std::vector<int>{255, 255, 130, 255}));
    EXPECT_EQ(PlayVolumes(), (std::vector<int>{255, 255, 130, 255}));
    EXPECT_EQ(WaitForPixel(Drawing(), InsideMarker(slot), kMediumFill), kMediumFill);
}

// The keyboard's selected slot is ringed in orange while the wheel has the
// keyboard, and nowhere else; the ring goes with the focus.
TEST_F(wxWheelPanelTest, TheSelectedSlotIsRingedWhileTheWheelHasTheKeyboard)
{
    ASSERT_TRUE(m_panel->SetSlotCount(4));
    Drawing()->m_selectedStep = 3; // wheel position 1
    // The orange ring's pixels: how many, and their mean place (client coordinates).
    auto ring = [&](wxPoint& mean) {
        const wxImage grab = GrabScreen(wxRect(Drawing()->GetScreenPosition(), Drawing()->GetClientSize()));
        long count = 0, sumX = 0, sumY = 0;
        for (int y = 0; grab.IsOk() && y < grab.GetHeight(); ++y) {
            for (int x = 0; x < grab.GetWidth(); ++x) {
                if (PixelAt(grab, x, y) == Rgb{255, 120, 0}) {
                    ++count;
                    sumX += x;
                    sumY += y;
                }
            }
        }
        mean = count ? wxPoint(int(sumX / count), int(sumY / count)) : wxDefaultPosition;
        return count;
    };
    wxPoint mean;
    Drawing()->SetFocus();
    EXPECT_TRUE(WaitFor([&] { return ring(mean) > 20; }, 2000));
    const wxPoint slot = SlotCentre(1);
    EXPECT_LE(std::abs(mean.x - slot.x) + std::abs(mean.y - slot.y), 6) << "around wheel position 1";

    // Turning, the ring goes round with its slot.
    ASSERT_TRUE(m_panel->SetBeatSeconds(0.25));
    LoopBox()->SetValue("2");
    ASSERT_TRUE(m_panel->ApplyLoopCount());
    Settle(150); // no paint pending: the turn alone must bring the ring along
    m_panel->Advance(0.125);
    const wxPoint turned = SlotCentre(1);
    ASSERT_GT(std::abs(turned.x - slot.x) + std::abs(turned.y - slot.y), 20);
    EXPECT_TRUE(WaitFor([&] {
        return ring(mean) > 20 && std::abs(mean.x - turned.x) + std::abs(mean.y - turned.y) <= 6;
    }, 2000)) << mean.x << "," << mean.y << " for " << turned.x << "," << turned.y;

    LoopBox()->SetFocus();
    EXPECT_TRUE(WaitFor([&] { return ring(mean) == 0; }, 2000));
}

TEST_F(wxWheelPanelTest, ClicksAwayFromTheSlotsChangeNothing)
{
    ASSERT_TRUE(m_panel->SetSlotCount(4));
    const wxSize size = Drawing()->GetClientSize();
    const wxPoint centre = m_panel->m_display.CentreOf(size);
    ClickAt(Drawing(), centre);
    ASSERT_TRUE(WaitFor([&] { return Drawing()->m_hitSlot == -1; }));
    ClickAt(Drawing(), wxPoint(3, 3));
    ClickAt(Drawing(), centre, wxMOUSE_BTN_RIGHT); // no menu: nothing to answer
    Settle(300);
    EXPECT_EQ(Drawing()->m_hitSlot, -1);
    EXPECT_EQ(DisplayVolumes(), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(PlayVolumes(), (std::vector<int>{255, 255, 255, 255}));
    // A click far from every label leaves the count, and hands it on.
    const wxSize panelSize = m_panel->GetClientSize();
    ASSERT_EQ(m_panel->GetChildren().size() > 0, true);
    const wxPoint corner(panelSize.x - 3, panelSize.y - 3);
    ASSERT_EQ(wxFindWindowAtPoint(m_panel->ClientToScreen(corner)), m_panel) << "the corner is bare panel";
    ClickAt(m_panel, corner);
    Settle(300);
    EXPECT_EQ(m_panel->GetSlotCount(), 4);
    EXPECT_EQ(m_panel->m_display.GetSlotCount(), 4);
    EXPECT_EQ(m_session.GetSlotCount(0), 4);
}

// --- Real mouse on the slot-count labels ------------------------------------

// Where the blue frame around label n has its left edge, in the panel.
wxPoint FrameLeftEdge(wxWindow* label)
{
    const wxPoint pos = label->GetPosition();
    const wxSize size = label->GetSize();
    return wxPoint(pos.x - size.x / 2, pos.y + size.y / 2);
}

TEST_F(wxWheelPanelTest, ClickOnALabelSetsTheSlotCountAndMovesTheFrame)
{
    wxWindow* label1 = Label(1);
    wxWindow* label8 = Label(8);
    ASSERT_NE(label1, nullptr);
    ASSERT_NE(label8, nullptr);
    // A new panel boxes label 1.
    EXPECT_EQ(WaitForPixel(m_panel, FrameLeftEdge(label1), kBlue), kBlue);
    EXPECT_NE(ScreenPixel(m_panel, FrameLeftEdge(label8)), kBlue);

    ClickAt(label8, wxPoint(label8->GetClientSize().x / 2, label8->GetClientSize().y / 2));
    ASSERT_TRUE(WaitFor([&] { return m_panel->GetSlotCount() == 8; }));
    EXPECT_EQ(m_panel->m_display.GetSlotCount(), 8);
    EXPECT_EQ(m_session.GetSlotCount(0), 8);
    EXPECT_EQ(WaitForPixel(m_panel, FrameLeftEdge(label8), kBlue), kBlue);
    EXPECT_NE(ScreenPixel(m_panel, FrameLeftEdge(label1)), kBlue);
}

TEST_F(wxWheelPanelTest, AReleaseOnOrAroundALabelChoosesItAndTheGapBetweenLabelsNone)
{
    // Label 5 has neighbours on both sides (4, 6) and below (13).
    wxWindow* label5 = Label(5);
    wxWindow* label6 = Label(6);
    wxWindow* label13 = Label(13);
    ASSERT_TRUE(label5 && label6 && label13);
    const wxRect rect = label5->GetRect();
    const wxPoint middle(rect.x + rect.width / 2, rect.y + rect.height / 2);
    const int gapRight = (rect.GetRight() + label6->GetRect().GetLeft()) / 2;
    const int gapBelow = (rect.GetBottom() + label13->GetRect().GetTop()) / 2;
    ASSERT_GT(label6->GetRect().GetLeft() - rect.GetRight(), 8) << "labels too close to leave a gap";
    ASSERT_GT(label13->GetRect().GetTop() - rect.GetBottom(), 8) << "labels too close to leave a gap";

    constexpr int kUnchanged = 2;
    struct Case
    {
        const char* where;
        wxPoint point;
        int count;
    };
    const Case cases[] = {
        {"on the label", middle, 5},
        {"just right of it", wxPoint(rect.GetRight() + 2, middle.y), 5},
        {"just left of it", wxPoint(rect.GetLeft() - 2, middle.y), 5},
        {"just above and left of it", wxPoint(rect.GetLeft() - 2, rect.GetTop() - 2), 5},
        {"just below it", wxPoint(middle.x, rect.GetBottom() + 2), 5},
        {"in the gap to the next number", wxPoint(gapRight, middle.y), kUnchanged},
        {"in the gap to the row below", wxPoint(middle.x, gapBelow), kUnchanged},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_panel->SetSlotCount(kUnchanged));
        Settle(50);
        ClickAt(m_panel, c.point);
        if (c.count != kUnchanged) {
            WaitFor([&] { return m_panel->GetSlotCount() == c.count; }, 1000);
        } else {
            Settle(300);
        }
        EXPECT_EQ(m_panel->GetSlotCount(), c.count) << c.where;
        EXPECT_EQ(m_session.GetSlotCount(0), c.count) << c.where;
    }
}

// --- Operations the frame and the rhythm files use ----------------------------

TEST_F(wxWheelPanelTest, ANewPanelHasOneSlotAndIsFinished)
{
    EXPECT_EQ(m_panel->GetSlotCount(), 1);
    EXPECT_TRUE(m_panel->IsFinished());
    EXPECT_EQ(m_panel->m_display.GetSlotCount(), 1);
    EXPECT_EQ(m_panel->GetLoopCount(), 1) << "the layout's initial text";
    EXPECT_TRUE(Drawing()->IsKindOf(wxCLASSINFO(wxDrawWindow)));
    EXPECT_EQ(Drawing()->GetName(), "window_draw_placeholder");
    EXPECT_EQ(Drawing()->GetBackgroundColour(), wxColour(68, 68, 68));
    EXPECT_EQ(Drawing()->GetBestSize(), wxSize(50, 50));
}

TEST_F(wxWheelPanelTest, LayoutHoldsSixteenNumberedLabelsAndTheLoopBox)
{
    for (int n = 1; n <= 16; ++n) {
        auto* label = dynamic_cast<wxDVStaticText*>(Label(n));
        ASSERT_NE(label, nullptr) << n;
        EXPECT_EQ(label->GetNumber(), n);
        EXPECT_EQ(label->GetLabel(), wxString::Format("%d", n));
        EXPECT_TRUE(label->IsShownOnScreen()) << n;
    }
    ASSERT_NE(LoopBox(), nullptr);
    EXPECT_EQ(LoopBox()->GetValue(), "1");
}

// "N slots in T beats": the turn length follows the slot count until the
// user types one; then it stays whatever the slot count does.
TEST_F(wxWheelPanelTest, TurnLengthFollowsTheSlotCountUntilTyped)
{
    auto* spin = dynamic_cast<wxSpinCtrl*>(m_panel->FindWindow(XRCID("spin_turn_beats")));
    ASSERT_NE(spin, nullptr);
    EXPECT_TRUE(spin->IsShownOnScreen());
    EXPECT_EQ(spin->GetMin(), 1);
    EXPECT_EQ(spin->GetMax(), 16);
    EXPECT_EQ(spin->GetValue(), 1);
    ASSERT_TRUE(m_panel->SetSlotCount(3));
    EXPECT_EQ(m_panel->GetTurnBeats(), 3);
    EXPECT_EQ(spin->GetValue(), 3);
    EXPECT_FALSE(m_panel->IsTurnBeatsSet());

    // Typed into the field, then Tab.
    TypeInto(spin, "4");
    ASSERT_TRUE(WaitFor([&] { return m_panel->GetTurnBeats() == 4; }));
    EXPECT_TRUE(m_panel->IsTurnBeatsSet());
    ASSERT_TRUE(m_panel->SetSlotCount(7));
    EXPECT_EQ(m_panel->GetTurnBeats(), 4);
    EXPECT_EQ(spin->GetValue(), 4);

    // Out of range is refused; following again shows the slot count.
    EXPECT_FALSE(m_panel->SetTurnBeats(17));
    EXPECT_FALSE(m_panel->SetTurnBeats(-1));
    EXPECT_EQ(m_panel->GetTurnBeats(), 4);
    ASSERT_TRUE(m_panel->SetTurnBeats(kTurnFollowsSlots));
    EXPECT_EQ(m_panel->GetTurnBeats(), 7);
    EXPECT_EQ(spin->GetValue(), 7);
    EXPECT_FALSE(m_panel->IsTurnBeatsSet());
}

// The swing spin beside the turn length: typed, it is one edit of the
// session, which the picture shows; a swing the session gets otherwise (a
// file, undo) shows in the spin.
TEST_F(wxWheelPanelTest, SwingIsTypedInPercentAndReportedAsAnEdit)
{
    auto* spin = dynamic_cast<wxSpinCtrl*>(m_panel->FindWindow(XRCID("spin_swing")));
    ASSERT_NE(spin, nullptr);
    EXPECT_TRUE(spin->IsShownOnScreen());
    EXPECT_EQ(spin->GetMin(), 0);
    EXPECT_EQ(spin->GetMax(), 75);
    EXPECT_EQ(m_panel->GetSwing(), 0);
    EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(GTK_WIDGET(spin->GetHandle()))),
                 "Swing, percent of a slot");
    ASSERT_FALSE(m_session.CanUndo());

    TypeInto(spin, "30");
    ASSERT_TRUE(WaitFor([&] { return m_panel->GetSwing() == 30; }));
    EXPECT_EQ(m_session.GetWheel(0).m_swing, 30);
    EXPECT_EQ(m_panel->m_display.GetSwing(), 30);
    EXPECT_TRUE(m_session.CanUndo());

    EXPECT_FALSE(m_panel->SetSwing(76));
    EXPECT_FALSE(m_panel->SetSwing(-1));
    EXPECT_EQ(m_session.GetWheel(0).m_swing, 30);
    ASSERT_TRUE(m_session.SetSwing(0, 75));
    EXPECT_EQ(spin->GetValue(), 75);
    EXPECT_EQ(m_panel->m_display.GetSwing(), 75);
    // The typed edit and this one are one step of the wheel's swing.
    ASSERT_TRUE(m_session.Undo());
    EXPECT_EQ(spin->GetValue(), 0);
    EXPECT_EQ(m_panel->m_display.GetSwing(), 0);
}

// Made smaller with its labels, a wheel hides its last slots in play order;
// an edit of a visible slot keeps them, and made larger again it shows them
// with their icons, sounds and volumes.
TEST_F(wxWheelPanelTest, ShrinkingHidesTheLastSlotsAndGrowingShowsThemAsTheyWere)
{
    // Play step k holds sound k + 1 with icon k + 1.
    Fill({1, 6, 5, 4, 3, 2}, {1, 2, 3, 4, 5, 6}, {255, 65, 130, 65, 130, 65});
    wxWindow* label3 = Label(3);
    wxWindow* label6 = Label(6);
    ASSERT_NE(label3, nullptr);
    ASSERT_NE(label6, nullptr);
    const auto lists = [this] {
        wxArrayInt icons;
        wxArrayInt sounds;
        wxArrayInt volumes;
        m_panel->GetSlotIcons(icons);
        m_panel->GetSlotSounds(sounds);
        m_panel->GetSlotVolumes(volumes);
        return std::vector<std::vector<int>>{ToVector(icons), ToVector(sounds), ToVector(volumes)};
    };

    ClickAt(label3, wxPoint(label3->GetClientSize().x / 2, label3->GetClientSize().y / 2));
    ASSERT_TRUE(WaitFor([&] { return m_panel->GetSlotCount() == 3; }));
    EXPECT_EQ(lists(), (std::vector<std::vector<int>>{{1, 3, 2}, {1, 2, 3}, {255, 65, 130}}));
    EXPECT_EQ(Hidden(), (std::vector<SlotContent>{{4, 4, 65}, {5, 5, 130}, {6, 6, 65}}));
    // Wheel position 1 is play step 2.
    ASSERT_TRUE(m_panel->SetSlotVolume(kVolumeLow, 1));

    ClickAt(label6, wxPoint(label6->GetClientSize().x / 2, label6->GetClientSize().y / 2));
    ASSERT_TRUE(WaitFor([&] { return m_panel->GetSlotCount() == 6; }));
    EXPECT_EQ(lists(), (std::vector<std::vector<int>>{
                           {1, 6, 5, 4, 3, 2}, {1, 2, 3, 4, 5, 6}, {255, 65, 65, 65, 130, 65}}));
    EXPECT_EQ(DisplayVolumes(), (std::vector<int>{255, 65, 130, 65, 65, 65}));
    EXPECT_TRUE(Hidden().empty());
}

TEST_F(wxWheelPanelTest, APanelWithoutItsLayoutStillWorksWithoutTheMissingControls)
{
    const wxString layout = SourceDir() + "/resource/wheel_panel.xrc";
    ASSERT_TRUE(wxXmlResource::Get()->Unload(layout));
    wxWheelPanel* bare = nullptr;
    {
        wxLogNull quiet; // the loader reports the missing layout
        bare = new wxWheelPanel(m_frame, m_session, 0);
    }
    ASSERT_TRUE(wxXmlResource::Get()->Load(layout));

    ASSERT_NE(bare->m_drawWindow, nullptr);
    EXPECT_EQ(bare->m_drawWindow->GetParent(), bare);
    EXPECT_TRUE(m_session.SetLoops(0, 2)) << "no box to show it in";
    EXPECT_EQ(bare->GetLoopCount(), 2);
    EXPECT_FALSE(bare->ApplyLoopCount());
    EXPECT_TRUE(bare->IsFinished());
    EXPECT_TRUE(bare->SetSlotCount(3)) << "no label to frame, the count still changes";
    EXPECT_EQ(m_session.GetSlotCount(0), 3);
    EXPECT_EQ(bare->m_display.GetSlotCount(), 3);
    bare->Refresh();
    Settle(100); // paints without a label to frame
    bare->Destroy();
}

TEST_F(wxWheelPanelTest, SlotCountsOutsideOneToSixteenAreRefused)
{
    ASSERT_TRUE(m_panel->SetSlotCount(8));
    EXPECT_EQ(m_panel->m_display.GetSlotCount(), 8);
    EXPECT_EQ(m_session.GetSlotCount(0), 8);
    for (int n : {0, 17, -1}) {
        EXPECT_FALSE(m_panel->SetSlotCount(n)) << n;
        EXPECT_EQ(m_panel->GetSlotCount(), 8);
        EXPECT_EQ(m_panel->m_display.GetSlotCount(), 8);
        EXPECT_EQ(m_session.GetSlotCount(0), 8);
    }
    EXPECT_TRUE(m_panel->SetSlotCount(16));
    EXPECT_EQ(m_session.GetSlotCount(0), 16);
}

TEST_F(wxWheelPanelTest, VolumeListsTravelInPlayOrder)
{
    Fill({0, 0, 0, 0}, {}, {255, 65, 130, 255});
    EXPECT_EQ(DisplayVolumes(), (std::vector<int>{255, 255, 130, 65}));
    EXPECT_EQ(PlayVolumes(), (std::vector<int>{255, 65, 130, 255}));

    wxArrayInt out = Ints({9});
    ASSERT_TRUE(m_panel->GetSlotVolumes(out));
    EXPECT_EQ(ToVector(out), (std::vector<int>{9, 255, 65, 130, 255})) << "appended";
    // One slot by wheel position: wheel slot 3 is played second.
    ASSERT_TRUE(m_panel->SetSlotVolume(130, 3));
    EXPECT_EQ(PlayVolumes(), (std::vector<int>{255, 130, 130, 255}));
    EXPECT_FALSE(m_panel->SetSlotVolume(130, 4));
    EXPECT_FALSE(m_panel->CycleSlotVolume(-1));
}

TEST_F(wxWheelPanelTest, IconsInWheelOrderSoundsInPlayOrder)
{
    // Wheel positions 0..4 play as steps 0, 4, 3, 2, 1.
    Fill({0, 1, 2, 3, 4}, {-1, 4, 5, 6, 7});
    EXPECT_EQ(m_panel->GetSlotCount(), 5);

    wxArrayInt icons = Ints({7});
    ASSERT_TRUE(m_panel->GetSlotIcons(icons));
    EXPECT_EQ(ToVector(icons), (std::vector<int>{7, 0, 1, 2, 3, 4})) << "appended";
    wxArrayInt sounds;
    ASSERT_TRUE(m_panel->GetSlotSounds(sounds));
    EXPECT_EQ(ToVector(sounds), (std::vector<int>{-1, 4, 5, 6, 7}));
    // One slot by wheel position: position 1 is the last step.
    EXPECT_EQ(m_panel->GetSlot(1), (WheelSlot{1, 7, kVolumeHigh}));
    ASSERT_EQ(m_panel->GetPattern().size(), 5u);
    EXPECT_EQ(m_panel->GetPattern()[1], (WheelSlot{4, 4, kVolumeHigh}));
}

// A box that holds no count gives the count it held last, so a rhythm is
// never saved with a count the user did not see.
TEST_F(wxWheelPanelTest, LoopCountBoxGivesItsCountOrTheLastOneItHeld)
{
    ASSERT_NE(LoopBox(), nullptr);
    const struct {
        const char* text;
        int count;
    } cases[] = {{"3", 3}, {"12", 12}, {"0", 0}, {"-2", 0}, {"3x", 0}, {"", 0}, {"two", 0}, {"99999999999", 0},
                 {"7", 7}, {"2.5", 7}};
    for (const auto& c : cases) {
        // As typing does: the box tells its text.
        LoopBox()->SetValue(c.text);
        EXPECT_EQ(m_panel->GetLoopCount(), c.count) << '"' << c.text << '"';
        EXPECT_EQ(m_session.GetWheel(0).m_loopCount, c.count) << '"' << c.text << '"';
        EXPECT_EQ(m_panel->GetLoopCountProblem().empty(), wxString(c.text) == wxString::Format("%d", c.count))
            << '"' << c.text << '"';
    }
    ASSERT_TRUE(m_session.SetLoops(0, 12));
    EXPECT_EQ(LoopBox()->GetValue(), "12");
    // A count from a file is kept as it came, even one below 0 that no one
    // may type: the box shows it and holds it as a count.
    ASSERT_TRUE(m_session.SetLoops(0, -5));
    EXPECT_EQ(m_panel->GetLoopCount(), -5);
    EXPECT_TRUE(m_panel->GetLoopCountProblem().empty());
    // Any other text in the box is held to the rule again.
    LoopBox()->SetValue("-6");
    EXPECT_FALSE(m_panel->GetLoopCountProblem().empty());
    EXPECT_EQ(m_session.GetWheel(0).m_loopCount, -5) << "a refused text goes nowhere";
}

// Ticking Mute with the mouse dims the wheel on the screen: no slot keeps
// its black (high) fill; unticking brings the picture back as it was.
TEST_F(wxWheelPanelTest, TheMuteBoxDimsTheWheelOnTheScreen)
{
    ASSERT_TRUE(m_panel->SetSlotCount(4));
    auto* mute = dynamic_cast<wxCheckBox*>(m_panel->FindWindow(XRCID("check_mute")));
    ASSERT_NE(mute, nullptr);
    const auto blackPixels = [this] {
        Settle(100);
        const wxImage shown = GrabScreen(wxRect(Drawing()->GetScreenPosition(), Drawing()->GetClientSize()));
        int black = 0;
        for (int y = 0; y < shown.GetHeight(); ++y) {
            for (int x = 0; x < shown.GetWidth(); ++x) {
                black += PixelAt(shown, x, y) == kBlack ? 1 : 0;
            }
        }
        return black;
    };
    const auto click = [mute] {
        wxUIActionSimulator sim;
        const wxRect rect = mute->GetScreenRect();
        sim.MouseMove(rect.GetPosition() + wxSize(8, rect.height / 2));
        Settle(30);
        sim.MouseClick();
    };
    const int plain = blackPixels();
    ASSERT_GT(plain, 200);

    click();
    ASSERT_TRUE(WaitFor([this] { return m_session.GetWheel(0).m_muted; }));
    EXPECT_TRUE(m_panel->m_display.IsDimmed());
    EXPECT_EQ(blackPixels(), 0);
    // The strip's row of the wheel is drawn dimmed too.
    auto* strip = new wxStripWindow(m_frame);
    EXPECT_TRUE(strip->ShowWheels({m_panel}));
    ASSERT_EQ(strip->GetModel().rows.size(), 1u);
    EXPECT_TRUE(strip->GetModel().rows[0].muted);
    strip->Destroy();

    click();
    ASSERT_TRUE(WaitFor([this] { return !m_session.GetWheel(0).m_muted; }));
    EXPECT_EQ(blackPixels(), plain);
}

// 2 x 2 blocks of physical pixels (on even coordinates) that are not one
// colour: a picture stretched from half the pixels has none.
int MixedBlocks(const wxImage& image)
{
    int mixed = 0;
    for (int y = 0; y + 1 < image.GetHeight(); y += 2) {
        for (int x = 0; x + 1 < image.GetWidth(); x += 2) {
            const Rgb corner = PixelAt(image, x, y);
            mixed += PixelAt(image, x + 1, y) != corner || PixelAt(image, x, y + 1) != corner ||
                             PixelAt(image, x + 1, y + 1) != corner
                         ? 1
                         : 0;
        }
    }
    return mixed;
}

// On a screen of two pixels per window pixel (GDK_SCALE=2, see
// DoubledScreen below) the wheel, its icons and the strip are drawn with
// the screen's own pixels, not stretched from a picture of half as many.
TEST_F(wxWheelPanelTest, OnADoubledScreenTheWheelAndStripUseEveryPixel)
{
    const double scale = Drawing()->GetContentScaleFactor();
    if (scale < 2.0) {
        GTEST_SKIP() << "needs a doubled screen (GDK_SCALE=2); DoubledScreen runs it so";
    }
    ASSERT_TRUE(m_panel->SetSlotCount(8));
    auto* strip = new wxStripWindow(m_frame);
    strip->SetSize(wxRect(wxPoint(0, 0), strip->GetBestSize()));
    ASSERT_TRUE(strip->ShowWheels({m_panel}));
    Settle(300);
    for (wxWindow* window : {static_cast<wxWindow*>(Drawing()), static_cast<wxWindow*>(strip)}) {
        const wxRect logical(window->GetScreenPosition(), window->GetClientSize());
        const wxRect physical(logical.x * 2, logical.y * 2, logical.width * 2, logical.height * 2);
        const wxImage shown = GrabScreen(physical);
        ASSERT_TRUE(shown.IsOk());
        EXPECT_GT(MixedBlocks(shown), 100) << window->GetName();
    }
    strip->Destroy();
}

// A slot of more screen pixels than its icon scales it from the icon's
// picture drawn at twice the size (<name>@2x.bmp beside it), not from the
// small picture: the doubled drawing here has blue stripes the small,
// plain red one lacks, and the slot on a doubled screen shows them.
TEST_F(wxWheelPanelTest, OnADoubledScreenALargeSlotShowsTheDoubledDrawing)
{
    if (Drawing()->GetContentScaleFactor() < 2.0) {
        GTEST_SKIP() << "needs a doubled screen (GDK_SCALE=2); DoubledScreen runs it so";
    }
    const wxString folder = wxFileName::CreateTempFileName("drovana-doubled-icon");
    ASSERT_TRUE(wxRemoveFile(folder) && wxMkdir(folder));
    const wxString path = folder + "/stripes.bmp";
    wxImage small(48, 48);
    small.SetRGB(wxRect(0, 0, 48, 48), 200, 30, 30);
    wxImage doubled(96, 96);
    for (int x = 0; x < 96; ++x) {
        const bool blue = x % 4 >= 2;
        doubled.SetRGB(wxRect(x, 0, 1, 96), blue ? 30 : 200, 30, blue ? 200 : 30);
    }
    ASSERT_TRUE(small.SaveFile(path, wxBITMAP_TYPE_BMP));
    ASSERT_TRUE(doubled.SaveFile(IconEntry::DoubledPath(path), wxBITMAP_TYPE_BMP));
    m_icons.m_store.m_icons.emplace_back(path);
    const int icon = static_cast<int>(m_icons.m_store.m_icons.size()) - 1;
    Fill({icon, 0, 0, 0});
    Drawing()->Refresh();
    Settle(300);

    // Around the slot's centre, well inside its icon.
    const wxPoint centre = Drawing()->ClientToScreen(SlotCentre(0));
    const wxImage shown = GrabScreen(wxRect((centre.x - 8) * 2, (centre.y - 8) * 2, 32, 32));
    wxRemoveFile(IconEntry::DoubledPath(path));
    wxRemoveFile(path);
    wxRmdir(folder);
    ASSERT_TRUE(shown.IsOk());
    int red = 0;
    int blue = 0;
    for (int y = 0; y < shown.GetHeight(); ++y) {
        for (int x = 0; x < shown.GetWidth(); ++x) {
            const Rgb pixel = PixelAt(shown, x, y);
            red += pixel == Rgb{200, 30, 30} ? 1 : 0;
            blue += pixel == Rgb{30, 30, 200} ? 1 : 0;
        }
    }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
}

// The red of a refused count keeps its text readable (4.5:1, as WCAG asks
// of text) under the light theme and the dark one, whose text is light:
// read from the box on the screen.
TEST_F(wxWheelPanelTest, ARefusedCountReadsInTheLightAndTheDarkTheme)
{
    GtkSettings* settings = gtk_settings_get_default();
    for (const gboolean dark : {FALSE, TRUE}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        g_object_set(settings, "gtk-application-prefer-dark-theme", dark, nullptr);
        LoopBox()->SetValue("8");
        Settle(100);
        LoopBox()->SetValue("888x");
        ASSERT_FALSE(m_panel->GetLoopCountProblem().empty());
        wxImage shown;
        Rgb ground{};
        double best = 0.0;
        WaitFor([&] {
            shown = GrabScreen(LoopBox()->GetScreenRect());
            if (!shown.IsOk()) {
                return false;
            }
            // Inside the frame, whose corners show the panel behind.
            const int inset = 4;
            ground = PixelAt(shown, shown.GetWidth() / 2, inset);
            best = 0.0;
            for (int y = inset; y < shown.GetHeight() - inset; ++y) {
                for (int x = inset; x < shown.GetWidth() - inset; ++x) {
                    best = std::max(best, ContrastRatio(PixelAt(shown, x, y), ground));
                }
            }
            const wxColour red = wxWheelPanel::kRefusedLoopColour;
            return ground == Rgb{red.Red(), red.Green(), red.Blue()} && best >= 4.5;
        });
        EXPECT_GE(best, 4.5) << "the text on " << ground;
    }
    g_object_set(settings, "gtk-application-prefer-dark-theme", FALSE, nullptr);
    LoopBox()->SetValue("1");
}

// Typed text that is not a count turns the box red with the reason as its
// tooltip, until the box holds a count again.
TEST_F(wxWheelPanelTest, TypingSomethingThatIsNotACountMarksTheBox)
{
    wxTextCtrl* box = LoopBox();
    ASSERT_NE(box, nullptr);
    const wxColour normal = box->GetBackgroundColour();
    ASSERT_NE(normal, wxWheelPanel::kRefusedLoopColour);
    wxUIActionSimulator sim;
    const wxRect rect = box->GetScreenRect();
    sim.MouseMove(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
    Settle(30);
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([box] { return box->HasFocus(); }));

    const struct
    {
        const char* typed;
        bool refused;
        int count;
    } steps[] = {{"abc", true, 1}, {"4", false, 4}, {"2.5", true, 2}, {"0", false, 0}};
    // ("2.5" passes through "2" as it is typed: that is the count it held last.)
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        box->ChangeValue("");
        sim.Text(step.typed);
        ASSERT_TRUE(WaitFor([box, &step] { return box->GetValue() == step.typed; })) << box->GetValue();
        Settle(30);
        if (step.refused) {
            EXPECT_EQ(box->GetBackgroundColour(), wxWheelPanel::kRefusedLoopColour);
            EXPECT_EQ(box->GetToolTipText(), m_panel->GetLoopCountProblem());
            EXPECT_TRUE(box->GetToolTipText().StartsWith(wxString("\"") + step.typed + "\" is not a whole number"))
                << box->GetToolTipText();
        } else {
            EXPECT_NE(box->GetBackgroundColour(), wxWheelPanel::kRefusedLoopColour);
            EXPECT_EQ(box->GetToolTipText(), "");
        }
        EXPECT_EQ(m_panel->GetLoopCount(), step.count);
        EXPECT_EQ(m_session.GetWheel(0).m_loopCount, step.count);
        EXPECT_EQ(m_panel->ApplyLoopCount(), !step.refused);
    }
}

TEST_F(wxWheelPanelTest, ApplyLoopCountStartsThePictureOrChangesNothing)
{
    LoopBox()->SetValue("two");
    EXPECT_FALSE(m_panel->ApplyLoopCount());
    EXPECT_TRUE(m_panel->IsFinished());
    EXPECT_EQ(m_session.GetWheel(0).m_loopCount, 1);

    LoopBox()->SetValue("2");
    ASSERT_TRUE(m_panel->ApplyLoopCount());
    EXPECT_FALSE(m_panel->IsFinished());
    EXPECT_EQ(m_panel->m_display.GetLoopCount(), 2);
    EXPECT_EQ(m_session.GetWheel(0).m_loopCount, 2);

    for (const char* refused : {"x", "-1"}) {
        LoopBox()->SetValue(refused);
        EXPECT_FALSE(m_panel->ApplyLoopCount());
        EXPECT_FALSE(m_panel->IsFinished()) << "left as it was";
        EXPECT_EQ(m_panel->m_display.GetLoopCount(), 2);
        EXPECT_EQ(m_session.GetWheel(0).m_loopCount, 2);
    }
}

// A count the session gives the panel (from a file, or by undo) is shown as
// it is, even one below 0 that the user may not type, and plays as 0 does:
// the wheel finishes at once. Typed into the box, the same text is refused.
TEST_F(wxWheelPanelTest, AGivenCountBelowZeroIsShownAsItIsAndPlaysAsNone)
{
    for (int given : {-1, -2147483647 - 1}) {
        SCOPED_TRACE(given);
        ASSERT_TRUE(m_session.SetLoops(0, given));
        const wxString text = wxString::Format("%d", given);
        EXPECT_EQ(LoopBox()->GetValue(), text);
        EXPECT_EQ(m_panel->GetLoopCountProblem().ToStdString(), "");
        EXPECT_NE(LoopBox()->GetBackgroundColour(), wxWheelPanel::kRefusedLoopColour);
        EXPECT_EQ(m_panel->GetLoopCount(), given);
        ASSERT_TRUE(m_panel->ApplyLoopCount());
        m_panel->Advance(0.035);
        EXPECT_TRUE(m_panel->IsFinished());
    }

    // The user types the same text again: it is held to a count from 0 up.
    wxTextCtrl* box = LoopBox();
    wxUIActionSimulator sim;
    const wxRect rect = box->GetScreenRect();
    sim.MouseMove(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
    Settle(30);
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([box] { return box->HasFocus(); }));
    box->ChangeValue("");
    sim.Text("-1");
    ASSERT_TRUE(WaitFor([this] { return LoopBox()->GetValue() == "-1"; }));
    Settle(30);
    EXPECT_FALSE(m_panel->GetLoopCountProblem().empty());
    EXPECT_EQ(LoopBox()->GetBackgroundColour(), wxWheelPanel::kRefusedLoopColour);
    EXPECT_FALSE(m_panel->ApplyLoopCount());
}

TEST_F(wxWheelPanelTest, AdvanceTurnsTheWheelUntilItsLoopsAreDone)
{
    ASSERT_TRUE(m_panel->SetSlotCount(4));
    ASSERT_TRUE(m_panel->SetBeatSeconds(0.5));
    LoopBox()->SetValue("1");
    ASSERT_TRUE(m_panel->ApplyLoopCount());
    m_panel->Advance(0.5);
    EXPECT_DOUBLE_EQ(m_panel->m_display.GetAngle(), 90.0);
    EXPECT_FALSE(m_panel->IsFinished());
    m_panel->Advance(1.5); // completes the only turn; still answered
    EXPECT_FALSE(m_panel->IsFinished());
    EXPECT_EQ(m_panel->m_display.GetBeat(), 4);
    m_panel->Advance(0.035);
    EXPECT_TRUE(m_panel->IsFinished());

    // A turning wheel is drawn at each tick, a finished one is not.
    int paints = 0;
    Drawing()->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    Settle(200);
    paints = 0;
    int turns = Drawing()->TurnsDrawn();
    m_panel->Advance(0.035);
    Settle(300);
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(Drawing()->TurnsDrawn(), turns);

    ASSERT_TRUE(m_panel->Rewind());
    EXPECT_TRUE(m_panel->IsFinished());
    EXPECT_EQ(m_panel->m_display.GetPass(), 1);
    EXPECT_EQ(m_panel->m_display.GetBeat(), 4) << "the count of the finished run stays on show";
    ASSERT_TRUE(WaitFor([&] { return paints > 0; })) << "a rewind repaints";
    paints = 0;
    m_panel->ClearBeat();
    EXPECT_EQ(m_panel->m_display.GetBeat(), 0) << "a cleared wheel shows no count";
    ASSERT_TRUE(WaitFor([&] { return paints > 0; })) << "clearing the count repaints";

    ASSERT_TRUE(m_panel->ApplyLoopCount());
    Settle(200);
    turns = Drawing()->TurnsDrawn();
    m_panel->Advance(0.035);
    EXPECT_EQ(Drawing()->TurnsDrawn(), turns + 1);
}

// The panel follows the transport's ticks the session tells: turned where
// the tick has its wheel, still while the run does not play it, back at the
// pointer at the end with the last count on show, and without a count after
// a stop. Beats count on over the turns of the run.
TEST_F(wxWheelPanelTest, ThePictureFollowsTheTransportsTicksFromTheSession)
{
    using Moment = TransportTick::Moment;
    ASSERT_TRUE(m_panel->SetSlotCount(4));
    const struct
    {
        const char* name;
        TransportTick tick;
        double angle;
        long long beat;
        bool finished;
    } steps[] = {
        {"a quarter turn", {Moment::kPlaying, 1.0, {0.25}, {2}}, 90.0, 2, false},
        {"not played in this run", {Moment::kPlaying, 1.5, {-1.0}, {0}}, 90.0, 2, false},
        {"a turn and a half", {Moment::kPlaying, 6.0, {1.5}, {2}}, 180.0, 7, false},
        {"the end", {Moment::kEnded, -1.0, {2.0}, {2}}, 0.0, 8, true},
        {"a stop", {Moment::kStopped, -1.0, {-1.0}, {0}}, 0.0, 0, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        m_session.Tick(step.tick);
        EXPECT_DOUBLE_EQ(m_panel->m_display.GetAngle(), step.angle);
        EXPECT_EQ(m_panel->m_display.GetBeat(), step.beat);
        EXPECT_EQ(m_panel->IsFinished(), step.finished);
    }
}

// The window keeps layers and repaints only parts, yet shows exactly what
// the display draws whole, at the start and turned, with icons, volumes, a
// sounding slot and rim marks.
TEST_F(wxWheelPanelTest, TheWindowShowsExactlyWhatTheDisplayDrawsWhileItTurns)
{
    Fill({1, 2, 0, 3, 1}, {}, {kVolumeHigh, kVolumeLow, kVolumeMedium, kVolumeHigh, kVolumeLow});
    m_panel->m_display.SetCoincidentSteps({true, false, false, true, false});
    ASSERT_TRUE(m_panel->SetBeatSeconds(0.25));
    LoopBox()->SetValue("3");
    ASSERT_TRUE(m_panel->ApplyLoopCount());
    const wxSize size = Drawing()->GetClientSize();
    for (const double seconds : {0.0, 0.3, 0.043, 1.2}) {
        // As the transport does it: the sounding slot first, then the tick.
        m_panel->m_display.SetSoundingSlot(static_cast<int>(m_panel->m_display.GetBeat() % 5));
        m_panel->Advance(seconds);
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(Drawing()->GetBackgroundColour()));
            dc.SetFont(Drawing()->GetFont());
            m_panel->m_display.Draw(dc);
        }
        const wxImage expected = bitmap.ConvertToImage();
        const wxRect screen(Drawing()->ClientToScreen(wxPoint(0, 0)), size);
        int differing = -1;
        WaitFor([&] {
            const wxImage shown = GrabScreen(screen);
            if (!shown.IsOk()) {
                return false;
            }
            differing = 0;
            for (int y = 0; y < size.y; ++y) {
                for (int x = 0; x < size.x; ++x) {
                    differing += PixelAt(shown, x, y) == PixelAt(expected, x, y) ? 0 : 1;
                }
            }
            return differing == 0;
        });
        EXPECT_EQ(differing, 0) << "after " << seconds << " s, beat " << m_panel->m_display.GetBeat();
    }
}

// Playing, a wheel draws the part that turns straight onto the window, once
// per changed picture and without a paint event (no toolkit back buffer);
// a step that moves no pixel, and a wheel that stands,
// draw nothing.
TEST_F(wxWheelPanelTest, ATurningWheelDrawsWithoutPaintEventsAndOnlyWhenThePictureChanges)
{
    ASSERT_TRUE(m_panel->SetSlotCount(16));
    ASSERT_TRUE(m_panel->SetBeatSeconds(0.25));
    LoopBox()->SetValue("2");
    ASSERT_TRUE(m_panel->ApplyLoopCount());
    int paints = 0;
    Drawing()->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    m_panel->Advance(0.035);
    Settle(200);
    paints = 0;

    const struct {
        double seconds;
        bool draws;
        const char* what;
    } steps[] = {
        {0.035, true, "a tick's turn"},
        {0.0, false, "no time"},
        {1e-7, false, "far less than a pixel"},
        {0.035, true, "the next tick"},
    };
    for (const auto& step : steps) {
        const int turns = Drawing()->TurnsDrawn();
        m_panel->Advance(step.seconds);
        Settle(150);
        EXPECT_EQ(Drawing()->TurnsDrawn() - turns, step.draws ? 1 : 0) << step.what;
        EXPECT_EQ(paints, 0) << step.what;
    }

    // Ten ticks of a finished wheel: nothing at all.
    m_panel->Advance(100.0); // the last turn ends
    m_panel->Advance(0.035); // and the wheel knows it
    ASSERT_TRUE(m_panel->IsFinished());
    Settle(150);
    const int turns = Drawing()->TurnsDrawn();
    for (int tick = 0; tick < 10; ++tick) {
        m_panel->Advance(0.035);
        Settle(35);
    }
    EXPECT_EQ(Drawing()->TurnsDrawn(), turns);
    EXPECT_EQ(paints, 0);
}

TEST_F(wxWheelPanelTest, DroppedSoundGoesIntoTheSlotUnderThePoint)
{
    ASSERT_TRUE(m_panel->SetSlotCount(4));
    ASSERT_TRUE(m_panel->SetSlotVolume(kVolumeLow, 1));
    for (int slot = 0; slot < 4; ++slot) {
        m_panel->DropSound(Drawing()->ClientToScreen(SlotCentre(slot)), slot + 2, 10 + slot);
    }
    EXPECT_EQ(Collect(m_panel->m_display, &WheelDisplay::GetIcons), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(PlaySounds(), (std::vector<int>{10, 13, 12, 11}));
    EXPECT_EQ(m_panel->m_display.GetVolume(1), kVolumeHigh) << "a new sound starts high";

    const wxPoint centre = m_panel->m_display.CentreOf(Drawing()->GetClientSize());
    m_panel->DropSound(Drawing()->ClientToScreen(centre), 0, -1);
    EXPECT_EQ(Collect(m_panel->m_display, &WheelDisplay::GetIcons), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(PlaySounds(), (std::vector<int>{10, 13, 12, 11}));
}

// Panels of two wheels of one session: each shows its own wheel and follows
// the session's edits and undo with no call of its own; once the session has
// no such wheel, the panel shows what it showed until it goes.
TEST_F(wxWheelPanelTest, EachPanelFollowsItsOwnWheelOfTheSession)
{
    ASSERT_TRUE(m_session.SetWheelCount(2));
    auto* second = new wxWheelPanel(m_frame, m_session, 1);
    Settle(50);
    const unsigned firstChanges = m_panel->GetChangeCount();
    const unsigned secondChanges = second->GetChangeCount();

    ASSERT_TRUE(m_session.SetSlotCount(1, 4));
    ASSERT_TRUE(m_session.DropSound(1, 2, 3, 7));
    ASSERT_TRUE(m_session.SetSwing(1, 20));
    EXPECT_EQ(second->m_display.GetSlotCount(), 4);
    EXPECT_EQ(second->m_display.GetIcon(2), 3);
    EXPECT_EQ(second->m_display.GetSwing(), 20);
    EXPECT_GT(second->GetChangeCount(), secondChanges);
    EXPECT_EQ(m_panel->m_display.GetSlotCount(), 1) << "the other wheel is as it was";
    EXPECT_EQ(m_panel->GetChangeCount(), firstChanges);

    ASSERT_TRUE(m_session.Undo());
    EXPECT_EQ(second->m_display.GetSwing(), 0);
    EXPECT_EQ(second->m_display.GetIcon(2), 3);
    ASSERT_TRUE(m_session.Undo());
    EXPECT_EQ(second->m_display.GetIcon(2), 0);

    m_session.New();
    EXPECT_EQ(m_session.GetWheelCount(), 1);
    EXPECT_EQ(second->m_display.GetSlotCount(), 4) << "no wheel to show: the picture stays until the panel goes";
    second->Destroy();
}

} // namespace

namespace {

// Runs the two tests above that need one in a process of its own on a doubled screen.
TEST(DoubledScreen, TheWheelAndStripAreDrawnAtTheScreensResolution)
{
    const char* server = std::getenv("DROVANA_TEST_XVFB");
    if (server == nullptr || *server == '\0') {
        GTEST_SKIP() << "needs an X server per process (DROVANA_TEST_XVFB, set by ctest)";
    }
    EXPECT_EQ(RunInChildScreen("wxWheelPanelTest.OnADoubledScreenTheWheelAndStripUseEveryPixel:"
                               "wxWheelPanelTest.OnADoubledScreenALargeSlotShowsTheDoubledDrawing", "2560x2048x24", {{"GDK_SCALE", "2"}}, 2), "");
}

} // namespace
