// SPDX-License-Identifier: MIT
// Playback's transport in real wheel windows, on an output clock the test
// moves by hand: a run ends with its sound, every onset issued on its frame
// and the last fade played on the output clock, whatever the pictures (which
// turn by the wall clock) have done by then.
#include "Transport.h"

#include "Mixer.h"
#include "RecordingSoundSystem.h"
#include "TestSupport.h"
#include "WheelTrack.h"
#include "wxDVStaticTextXmlHandler.h"
#include "wxWheelPanel.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kTempoMs = 60;
// A beat of 60 ms in frames, and the first onset: the clock's lead-in of
// 30 ms after an output clock that reads 0.
constexpr int64_t kBeatFrames = 2646;
constexpr int64_t kFirstFrame = 1323;

double TimeOfFrame(int64_t frame)
{
    return static_cast<double>(frame) / kRate;
}

bool LoadWheelLayout()
{
    static bool loaded = false;
    if (!loaded) {
        wxXmlResource* layouts = wxXmlResource::Get();
        layouts->InitAllHandlers();
        layouts->AddHandler(new wxDVStaticTextXmlHandler);
        loaded = layouts->Load(SourceDir() + "/resource/wheel_panel.xrc");
    }
    return loaded;
}

class TransportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadWheelLayout());
        m_frame = new wxFrame(nullptr, wxID_ANY, "transport", wxPoint(0, 0), wxSize(560, 520));
        m_panels.push_back(new wxWheelPanel(m_frame));
        m_panels[0]->m_track = &m_track;
        m_frame->Show();
        Settle(100);
    }

    void TearDown() override
    {
        m_frame->Destroy();
        Settle(50);
    }

    // Four slots sounding samples 10 to 13, for as many turns as the loop
    // box says.
    void FillWheel(const char* loops)
    {
        wxWheelPanel* wheel = m_panels[0];
        ASSERT_TRUE(wheel->SetSlotCount(4));
        wxArrayInt sounds;
        for (int sample : {10, 11, 12, 13}) {
            sounds.Add(sample);
        }
        ASSERT_TRUE(wheel->SetSlotSounds(sounds));
        auto* box = wxDynamicCast(wheel->FindWindow(XRCID("edit_loop")), wxTextCtrl);
        ASSERT_NE(box, nullptr);
        box->ChangeValue(loops);
    }

    // Moves the output clock at half the pace of the wall clock until the run
    // ends; answers the output time at which it was first seen ended, or -1
    // when it was still playing after 10 s of output.
    double RunTheOutputAtHalfPace(const Transport& transport)
    {
        using Clock = std::chrono::steady_clock;
        const double from = m_sounds.m_outputTime;
        const auto start = Clock::now();
        while (m_sounds.m_outputTime < from + 10.0) {
            Settle(5);
            if (!transport.IsPlaying()) {
                return m_sounds.m_outputTime;
            }
            const double wall = std::chrono::duration<double>(Clock::now() - start).count();
            m_sounds.m_outputTime = from + wall / 2.0;
        }
        return -1.0;
    }

    RecordingSoundSystem m_sounds;
    ScopedSoundSystem m_scopedSounds{&m_sounds};
    WheelTrack m_track;
    wxFrame* m_frame = nullptr;
    std::vector<wxWheelPanel*> m_panels;
};

} // namespace

// The output clock stands still while the pictures turn their one turn by
// the wall clock: the run goes on, and when the output moves (slower than the
// wall clock), every slot sounds on its frame, the last sound is cut one beat
// after it began, and the run ends once that cut's fade has been played.
TEST_F(TransportTest, ThePicturesWaitForTheSoundOnASlowOutputClock)
{
    FillWheel("1");
    Transport transport(m_panels);
    ASSERT_TRUE(transport.Start(kTempoMs));
    ASSERT_TRUE(WaitFor([this] { return m_panels[0]->IsFinished(); }, 3000)) << "the picture never finished";
    Settle(200);
    EXPECT_TRUE(transport.IsPlaying()) << "the run ended while its output had played nothing";

    const double ended = RunTheOutputAtHalfPace(transport);
    ASSERT_GE(ended, 0.0) << "the run did not end";
    std::vector<SoundCall> plays;
    for (int step = 0; step < 4; ++step) {
        plays.push_back(AtTime(PlayCall(10 + step, step), TimeOfFrame(kFirstFrame + step * kBeatFrames)));
    }
    EXPECT_EQ(m_sounds.CallsOf(SoundCall::kPlay), plays);
    const int64_t cut = kFirstFrame + 4 * kBeatFrames;
    ASSERT_FALSE(m_sounds.m_calls.empty());
    EXPECT_EQ(m_sounds.m_calls.back(), AtTime(StopCall(3), TimeOfFrame(cut))) << "the last sound is not cut";
    const double fadeEnd = TimeOfFrame(cut + Mixer::kFadeFrames);
    EXPECT_GE(ended, fadeEnd) << "the run ended before its last fade was played";
    EXPECT_LT(ended, fadeEnd + 1.0) << "the run went on long after its sound";
    EXPECT_EQ(m_panels[0]->m_display.GetAngle(), 0.0);
}

// A beat of 0 ms or less is no tempo: nothing starts, no track is left
// playing, and a run that plays goes on.
TEST_F(TransportTest, ABeatThatCannotPlayStartsNothing)
{
    FillWheel("1");
    Transport transport(m_panels);
    for (int period : {0, -60}) {
        EXPECT_FALSE(transport.Start(period)) << period;
        EXPECT_FALSE(transport.IsPlaying());
        EXPECT_FALSE(m_track.IsPlaying());
        EXPECT_TRUE(m_sounds.m_calls.empty());
    }
    ASSERT_TRUE(transport.Start(kTempoMs));
    EXPECT_FALSE(transport.Start(0));
    EXPECT_TRUE(transport.IsPlaying());
    EXPECT_EQ(transport.GetClock().GetPeriodMs(), kTempoMs);
    transport.Stop();
}

// With no output open nothing can be heard and the output clock stands
// still: the pictures end the run, as they would without a sound.
TEST_F(TransportTest, WithoutAnOpenOutputThePicturesEndTheRun)
{
    FillWheel("1");
    m_sounds.m_outputOpen = false;
    Transport transport(m_panels);
    ASSERT_TRUE(transport.Start(kTempoMs));
    EXPECT_TRUE(WaitFor([&transport] { return !transport.IsPlaying(); }, 3000));
    EXPECT_TRUE(m_panels[0]->IsFinished());
}
