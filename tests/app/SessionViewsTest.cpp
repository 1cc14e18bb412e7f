// SPDX-License-Identifier: MIT
// The views under the wheels follow the session as its observers: an edit of
// the session shows in the strip, the line-up readout and the rims' marks at
// once, with no idle time between, and the transport's position reaches the
// wheels and the strip's playhead through the session.

#include "FrameTestSupport.h"
#include "PlaybackCommands.h"
#include "RhythmSession.h"
#include "SlotVolume.h"
#include "StripModel.h"
#include "wxStripWindow.h"

#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <functional>

namespace {

// Counts the transport's ticks the session tells.
struct TickCounter : SessionObserver
{
    void TransportMoved() override { ++moves; }
    int moves = 0;
};

class SessionViewsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(PrepareStartup()); }
};

// What the strip should show of wheel `wheel`, worked out from the session
// alone: its schedule, and icons and volumes in play order.
void ExpectRowShowsWheel(const StripRow& row, const RhythmSession& session, int wheel)
{
    const SlotPattern pattern = session.GetPattern(wheel);
    EXPECT_EQ(row.schedule.GetSlotCount(), session.GetSlotCount(wheel));
    EXPECT_EQ(row.schedule.GetTurnBeats(), session.GetTurnBeats(wheel));
    EXPECT_EQ(row.schedule.GetSwing(), session.GetWheel(wheel).m_swing);
    ASSERT_EQ(row.icons.size(), pattern.size());
    for (size_t step = 0; step < pattern.size(); ++step) {
        EXPECT_EQ(row.icons[step], pattern[step].icon) << "step " << step;
        EXPECT_EQ(row.volumes[step], pattern[step].volume) << "step " << step;
    }
}

TEST_F(SessionViewsTest, StripReadoutAndRimMarksFollowASessionEditWithNoIdleTime)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    RhythmSession& session = frame->GetSession();
    const struct
    {
        const char* name;
        std::function<bool()> edit;
    } edits[] = {
        {"a second wheel", [&] { return session.SetWheelCount(2); }},
        {"four slots", [&] { return session.SetSlotCount(0, 4); }},
        {"six slots on the second wheel", [&] { return session.SetSlotCount(1, 6); }},
        {"a sound", [&] { return session.DropSound(0, 1, 5, 3); }},
        {"a quieter sound", [&] { return session.SetVolume(0, 1, 65); }},
        {"a turn of three beats", [&] { return session.SetTurnBeats(1, 3); }},
        {"swing", [&] { return session.SetSwing(0, 30); }},
        {"a tempo", [&] { return session.SetTempo(500); }},
        {"three wheels", [&] { return session.SetWheelCount(3); }},
        {"an undo", [&] { return session.Undo(); }},
        {"a new rhythm", [&] {
             session.New();
             return true;
         }},
    };
    for (const auto& step : edits) {
        SCOPED_TRACE(step.name);
        const wxString readoutBefore = frame->GetLineUpText()->GetLabel();
        ASSERT_TRUE(step.edit());
        // No event is handled between the edit and the checks.
        const StripModel& model = frame->GetStrip()->GetModel();
        ASSERT_EQ(static_cast<int>(model.rows.size()), session.GetWheelCount());
        for (int wheel = 0; wheel < session.GetWheelCount(); ++wheel) {
            ExpectRowShowsWheel(model.rows[static_cast<size_t>(wheel)], session, wheel);
        }
        const wxString readout = wxString::FromUTF8(session.GetSchedule().LineUpText(session.GetTempo()));
        // A turn that left the others' is told after the line-up text.
        EXPECT_TRUE(frame->GetLineUpText()->GetLabel().StartsWith(readout))
            << frame->GetLineUpText()->GetLabel() << " was: " << readoutBefore;
        ASSERT_EQ(static_cast<int>(frame->GetWheelPanels().size()), session.GetWheelCount());
        for (int wheel = 0; wheel < session.GetWheelCount(); ++wheel) {
            const std::vector<bool> meets = session.GetSchedule().CoincidentSteps(wheel);
            const WheelDisplay& display = frame->GetWheelPanel(wheel)->m_display;
            for (int slot = 0; slot < session.GetSlotCount(wheel); ++slot) {
                const size_t step = static_cast<size_t>(ConvertSlotIndex(slot, session.GetSlotCount(wheel)));
                EXPECT_EQ(display.IsCoincidentSlot(slot), step < meets.size() && meets[step])
                    << "wheel " << wheel << ", slot " << slot;
            }
        }
    }
}

// The line-up readout follows the tempo the slider gives, as the sound does,
// whether or not the session has it yet.
TEST_F(SessionViewsTest, TheReadoutFollowsTheTempoTheSliderGives)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    RhythmSession& session = frame->GetSession();
    ASSERT_TRUE(session.SetWheelCount(2));
    ASSERT_TRUE(session.SetSlotCount(0, 4));
    ASSERT_TRUE(session.SetSlotCount(1, 3));
    const wxString before = frame->GetLineUpText()->GetLabel();
    ASSERT_EQ(before, wxString::FromUTF8(session.GetSchedule().LineUpText(kDefaultTempoMs)));
    wxWindow* slider = frame->FindWindow(XRCID("sound_tempo_slider"));
    ASSERT_NE(slider, nullptr);
    slider->SetFocus();
    Settle(50);
    wxUIActionSimulator sim;
    sim.Char(WXK_PAGEDOWN);
    ASSERT_TRUE(WaitFor([frame] { return frame->GetPlayback().GetPlaybackTempo() > kDefaultTempoMs; }));
    const int tempo = frame->GetPlayback().GetPlaybackTempo();
    EXPECT_EQ(frame->GetLineUpText()->GetLabel(), wxString::FromUTF8(session.GetSchedule().LineUpText(tempo)));
    EXPECT_NE(frame->GetLineUpText()->GetLabel(), before);
}

// Every tick of the transport goes through the session to the wheels and the
// strip's playhead; the end of the run rewinds the wheels and takes the
// playhead away.
TEST_F(SessionViewsTest, TheTransportsPositionReachesTheWheelsAndTheStripThroughTheSession)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    RhythmSession& session = frame->GetSession();
    ASSERT_TRUE(session.SetSlotCount(0, 4));
    ASSERT_TRUE(session.SetLoops(0, 2));
    TickCounter told;
    session.AddObserver(told);
    Transport& transport = frame->GetTransport();
    ASSERT_TRUE(frame->GetPlayback().Start());
    wxWheelPanel* panel = frame->GetWheelPanel(0);
    // Ticks while playing: the wheel turns and the playhead moves, both as the
    // session's tick says.
    ASSERT_TRUE(WaitFor([&] { return session.GetTransport().m_tick.m_playedBeats > 1.0; }, 5000));
    EXPECT_GT(told.moves, 1);
    EXPECT_FALSE(panel->IsFinished());
    EXPECT_DOUBLE_EQ(frame->GetStrip()->GetModel().playheadBeats, session.GetTransport().m_tick.m_playedBeats);
    EXPECT_GT(panel->m_display.GetAngle(), 0.0);
    // The run of two turns of four beats ends on the output clock.
    ASSERT_TRUE(WaitFor([&] { return !transport.IsPlaying(); }, 10000));
    EXPECT_EQ(session.GetTransport().m_tick.m_moment, TransportTick::Moment::kEnded);
    EXPECT_FALSE(session.GetTransport().m_playing);
    EXPECT_TRUE(panel->IsFinished());
    EXPECT_DOUBLE_EQ(panel->m_display.GetAngle(), 0.0) << "back at the pointer";
    EXPECT_EQ(panel->m_display.GetBeat(), 8) << "the last count of the two turns stays on show";
    EXPECT_EQ(frame->GetStrip()->GetModel().playheadBeats, StripModel::kNoPlayhead);
    session.RemoveObserver(told);
}

} // namespace
