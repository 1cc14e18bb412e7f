// SPDX-License-Identifier: MIT
// The main frame heard: SDL's disk driver writes the mixed output to a file,
// and the tests find the sounds in it, to the frame.
#include "wxDrovanaFrame.h"

#include "AudioEngine.h"
#include "BeatClock.h"
#include "FrameTestSupport.h"
#include "GtestDialogHook.h"
#include "Mixer.h"
#include "wxStripWindow.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr long kFramesPerBeat = 11025; // 250 ms at 44.1 kHz
// The shipped samples start with their hit, so a sound begins with a
// non-zero frame; within a sound no run of silence is this long.
constexpr long kSilenceFrames = 2000;
// The palette's Crash: it rings for two seconds.
constexpr int kCrash = 9;

// The disk driver's output: interleaved signed 16-bit stereo frames.
class DiskOutput
{
public:
    static const std::string& Path()
    {
        static const std::string path = [] {
            // A fresh name in the temporary folder; the driver creates the file.
            const wxString reserved = wxFileName::CreateTempFileName("drovana-out");
            wxRemoveFile(reserved);
            return (reserved + ".raw").ToStdString();
        }();
        return path;
    }

    static long Frames()
    {
        std::ifstream in(Path(), std::ios::binary | std::ios::ate);
        return in ? long(in.tellg()) / 4 : 0;
    }

    static std::vector<int16_t> Read()
    {
        std::ifstream in(Path(), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    static bool Silent(const std::vector<int16_t>& out, long frame)
    {
        return out[2 * frame] == 0 && out[2 * frame + 1] == 0;
    }

    // True when the output sounds somewhere in the 200 frames before `frame`.
    static bool SoundingJustBefore(const std::vector<int16_t>& out, long frame)
    {
        for (long at = frame - 200; at < frame; ++at) {
            if (!Silent(out, at)) {
                return true;
            }
        }
        return false;
    }

    // Frames at which a sound starts after `from`: a non-zero frame after at
    // least kSilenceFrames of silence (the output is silent at `from`).
    static std::vector<long> Onsets(long from, long to = -1)
    {
        const std::vector<int16_t> out = Read();
        const long frames = long(out.size() / 2);
        to = (to < 0 || to > frames) ? frames : to;
        std::vector<long> onsets;
        long silence = kSilenceFrames;
        for (long frame = from; frame < to; ++frame) {
            if (Silent(out, frame)) {
                ++silence;
                continue;
            }
            if (silence >= kSilenceFrames) {
                onsets.push_back(frame);
            }
            silence = 0;
        }
        return onsets;
    }

    // Waits until every sound has died away; answers the frame from which
    // the output is silent.
    static long WaitForSilence()
    {
        long silentFrom = -1;
        WaitFor(
            [&] {
                const std::vector<int16_t> out = Read();
                const long frames = long(out.size() / 2);
                if (frames < kSilenceFrames * 2) {
                    return false;
                }
                for (long frame = frames - kSilenceFrames * 2; frame < frames; ++frame) {
                    if (!Silent(out, frame)) {
                        return false;
                    }
                }
                silentFrom = frames;
                return true;
            },
            5000);
        return silentFrom;
    }
};

class wxDrovanaFrameSoundTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Before the sound system opens its device, in this process only.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", DiskOutput::Path().c_str(), 1);
    }

    static void TearDownTestSuite() { std::remove(DiskOutput::Path().c_str()); }

    void SetUp() override
    {
        ReportWxAssertsAsFailures();
        ASSERT_TRUE(PrepareStartup());
        // The capture is one stream from the start: the disk driver starts
        // its file afresh whenever the device opens again, so the output
        // does not close when idle here unless a test says so.
        AudioEngine::Default().SetIdleSeconds(0);
        UseProjectFolders();
    }
};


struct SlotState
{
    int icon;
    int volume;
    int sample;
    bool operator==(const SlotState& o) const { return icon == o.icon && volume == o.volume && sample == o.sample; }
};

void PrintTo(const SlotState& slot, std::ostream* out)
{
    *out << "{icon " << slot.icon << ", volume " << slot.volume << ", sample " << slot.sample << "}";
}

std::vector<SlotState> Slots(wxWheelPanel* wheel)
{
    std::vector<SlotState> slots;
    for (int slot = 0; slot < wheel->GetSlotCount(); ++slot) {
        slots.push_back({wheel->m_display.GetIcon(slot), wheel->m_display.GetVolume(slot),
                         wheel->GetSlot(slot).sample});
    }
    return slots;
}

TEST_F(wxDrovanaFrameSoundTest, PaletteSoundsAreHeardOnPressAndDropOntoTheSlotUnderThePointer)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    frame->GetSession().SetWheelCount(2);
    ASSERT_EQ(frame->GetSession().GetWheelCount(), 2);
    Settle(100);
    wxWheelPanel* first = frame->GetWheelPanels()[0];
    wxWheelPanel* second = frame->GetWheelPanels()[1];
    ASSERT_TRUE(second->SetSlotCount(4));
    Settle(100);
    const auto firstBefore = Slots(first);

    // A sound onto slot 1 of the second wheel.
    const int position = 2;
    const int icon = frame->GetPalette()->GetIconIndex(position);
    const int sample = frame->GetPalette()->GetSampleIndex(position);
    ASSERT_GT(icon, 0);
    ASSERT_GE(sample, 0);
    const wxPoint slot1 = SlotScreenPoint(second, 1);
    ASSERT_NE(slot1, wxDefaultPosition);
    long quiet = DiskOutput::WaitForSilence();
    ASSERT_GE(quiet, 0);
    DragPaletteTo(frame, position, slot1);
    const long afterDrop = DiskOutput::Frames();
    EXPECT_EQ(DiskOutput::Onsets(quiet, afterDrop).size(), 1u) << "the press is heard once";
    EXPECT_EQ(Slots(second), (std::vector<SlotState>{{0, 255, -1}, {icon, 255, sample}, {0, 255, -1}, {0, 255, -1}}));
    EXPECT_EQ(Slots(first), firstBefore);
    EXPECT_FALSE(frame->GetPalette()->IsDragging()) << "the release ends the drag";

    // A quieter slot takes the dropped sound at full volume.
    ASSERT_TRUE(second->SetSlotVolume(65, 3));
    DragPaletteTo(frame, position, SlotScreenPoint(second, 3));
    EXPECT_EQ(Slots(second)[3], (SlotState{icon, 255, sample}));

    // Released outside every wheel: nothing changes.
    const auto secondBefore = Slots(second);
    DragPaletteTo(frame, 3, ScreenCentre(frame->FindWindow("sound_panel")));
    DragPaletteTo(frame, 3, ScreenCentre(frame->GetPalette()->GetNameLabel(0)));
    EXPECT_EQ(Slots(first), firstBefore);
    EXPECT_EQ(Slots(second), secondBefore);

    // The rest makes a slot a rest, and pressing it plays nothing.
    quiet = DiskOutput::WaitForSilence();
    ASSERT_GE(quiet, 0);
    DragPaletteTo(frame, 0, SlotScreenPoint(second, 1));
    Settle(100);
    EXPECT_TRUE(DiskOutput::Onsets(quiet).empty());
    EXPECT_EQ(Slots(second)[1], (SlotState{0, 255, -1}));
    EXPECT_EQ(Slots(second)[3], (SlotState{icon, 255, sample}));
}

TEST_F(wxDrovanaFrameSoundTest, PlaybackPutsEveryBeatOnItsExactFrame)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    // The snare outlasts a beat, so the stop at the next beat is heard too.
    const int icon = frame->GetPalette()->GetIconIndex(2);
    const int sample = frame->GetPalette()->GetSampleIndex(2);
    wxWheelPanel* wheel = frame->GetWheelPanels()[0];
    FillWheel(wheel, Ints({icon, 0, icon, 0}), Ints({sample, -1, sample, -1}), "1");
    frame->GetSession().SetTempo(250);
    ASSERT_EQ(frame->GetSession().GetTempo(), 250);
    const long quiet = DiskOutput::WaitForSilence();
    ASSERT_GE(quiet, 0);

    Click(frame->FindWindow(XRCID("sound_start_button")));
    ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().IsPlaying(); }));
    ASSERT_TRUE(WaitFor([frame] { return !frame->GetTransport().IsPlaying(); }, 5000));
    EXPECT_FALSE(frame->GetTransport().IsBeatTimerRunning());
    EXPECT_TRUE(wheel->IsFinished());
    EXPECT_FALSE(frame->GetTransport().IsWheelSounding(0));
    EXPECT_EQ(wheel->m_display.GetAngle(), 0.0);
    ASSERT_GE(DiskOutput::WaitForSilence(), 0);

    const auto onsets = DiskOutput::Onsets(quiet);
    ASSERT_EQ(onsets.size(), 2u);
    EXPECT_EQ(onsets[1] - onsets[0], 2 * kFramesPerBeat);
    // The first snare is cut at beat 1: its fade starts on the frame.
    const std::vector<int16_t> out = DiskOutput::Read();
    const long cut = onsets[0] + kFramesPerBeat;
    bool soundingBefore = false;
    for (long frameIndex = cut - 200; frameIndex < cut; ++frameIndex) {
        soundingBefore = soundingBefore || !DiskOutput::Silent(out, frameIndex);
    }
    EXPECT_TRUE(soundingBefore);
    EXPECT_FALSE(DiskOutput::Silent(out, cut));
    for (long frameIndex = cut + Mixer::kFadeFrames - 1; frameIndex < onsets[1]; ++frameIndex) {
        ASSERT_TRUE(DiskOutput::Silent(out, frameIndex)) << "frame " << frameIndex - onsets[0];
    }
}

TEST_F(wxDrovanaFrameSoundTest, StopFadesOutTheSoundsTheWheelsStarted)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const int icon = frame->GetPalette()->GetIconIndex(kCrash);
    const int sample = frame->GetPalette()->GetSampleIndex(kCrash);
    frame->GetSession().SetWheelCount(2);
    ASSERT_EQ(frame->GetSession().GetWheelCount(), 2);
    FillWheel(frame->GetWheelPanels()[0], Ints({icon}), Ints({sample}), "20");
    FillWheel(frame->GetWheelPanels()[1], Ints({icon, icon, 0}), Ints({sample, sample, -1}), "20");
    frame->GetSession().SetTempo(250);
    ASSERT_EQ(frame->GetSession().GetTempo(), 250);
    ASSERT_GE(DiskOutput::WaitForSilence(), 0);

    const long started = DiskOutput::Frames();
    Click(frame->FindWindow(XRCID("sound_start_button")));
    ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().IsPlaying(); }));
    ASSERT_TRUE(WaitFor([started] { return DiskOutput::Frames() > started + 3 * kFramesPerBeat + kFramesPerBeat / 2; }, 5000));
    const long pressed = DiskOutput::Frames();
    Click(frame->FindWindow(XRCID("sound_stop_button")));
    ASSERT_TRUE(WaitFor([frame] { return !frame->GetTransport().IsPlaying(); }));
    const long stopped = DiskOutput::Frames();
    ASSERT_GE(DiskOutput::WaitForSilence(), 0);

    const std::vector<int16_t> out = DiskOutput::Read();
    long lastSound = -1;
    for (long frameIndex = 0; 2 * frameIndex < long(out.size()); ++frameIndex) {
        if (!DiskOutput::Silent(out, frameIndex)) {
            lastSound = frameIndex;
        }
    }
    // Ringing when Stop was pressed, silent soon after it was handled: the
    // stop lands at most a buffer or two past what the file holds, and the
    // fade is short.
    EXPECT_FALSE(DiskOutput::Silent(out, pressed - 1));
    EXPECT_GE(lastSound, pressed);
    EXPECT_LT(lastSound, stopped + 1024) << "rang on for " << lastSound - stopped << " frames";
}

// 3 slots in 4 beats against 4 in 4: the middle slot of the three sounds a
// third of a turn (14700 frames at 250 ms) after the downbeat, every turn, on
// the exact frame; each sound ends at its wheel's next slot (a rest).
TEST_F(wxDrovanaFrameSoundTest, ThreeInFourSoundsOnItsExactFrames)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    frame->GetSession().SetWheelCount(2);
    ASSERT_EQ(frame->GetSession().GetWheelCount(), 2);
    // The snare outlasts a slot, so its cut is heard.
    const int icon = frame->GetPalette()->GetIconIndex(2);
    const int sample = frame->GetPalette()->GetSampleIndex(2);
    wxWheelPanel* three = frame->GetWheelPanels()[0];
    wxWheelPanel* four = frame->GetWheelPanels()[1];
    // Step 1 of three sounds wheel slot 2; step 0 of four sounds slot 0.
    FillWheel(three, Ints({0, 0, icon}), Ints({-1, sample, -1}), "2");
    FillWheel(four, Ints({icon, 0, 0, 0}), Ints({sample, -1, -1, -1}), "2");
    ASSERT_TRUE(three->SetTurnBeats(4));
    frame->GetSession().SetTempo(250);
    ASSERT_EQ(frame->GetSession().GetTempo(), 250);
    const long quiet = DiskOutput::WaitForSilence();
    ASSERT_GE(quiet, 0);

    Click(frame->FindWindow(XRCID("sound_start_button")));
    ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().IsPlaying(); }));
    // Both pictures turn once in four beats: past the first beat (where a
    // slot a beat would have put the three 30° ahead) they show one angle.
    ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().GetPlayedBeats() > 1.5; }, 3000));
    Settle(50);
    EXPECT_GT(four->m_display.GetAngle(), 120.0);
    EXPECT_NEAR(three->m_display.GetAngle(), four->m_display.GetAngle(), 1.0) << "one turn in four beats";
    ASSERT_TRUE(WaitFor([frame] { return !frame->GetTransport().IsPlaying(); }, 5000));
    ASSERT_GE(DiskOutput::WaitForSilence(), 0);

    const auto onsets = DiskOutput::Onsets(quiet);
    ASSERT_EQ(onsets.size(), 4u);
    std::vector<long> fromFirst;
    for (long onset : onsets) {
        fromFirst.push_back(onset - onsets[0]);
    }
    EXPECT_EQ(fromFirst, (std::vector<long>{0, 14700, 4 * kFramesPerBeat, 4 * kFramesPerBeat + 14700}));
    // Cut at the next slot of its own wheel: 14700 silent frames before the
    // second turn.
    const std::vector<int16_t> out = DiskOutput::Read();
    EXPECT_TRUE(DiskOutput::SoundingJustBefore(out, onsets[1] + 14700));
    for (long frameIndex = onsets[1] + 14700 + Mixer::kFadeFrames - 1; frameIndex < onsets[2]; ++frameIndex) {
        ASSERT_TRUE(DiskOutput::Silent(out, frameIndex)) << "frame " << frameIndex - onsets[0];
    }
}

// Swung by 50 %, slots 1, 3, 5 of a turn sound round(0.5 × 11025) = 5513
// frames late, every turn, on the exact frame from the start; the sound
// before a swung slot is cut at the swung onset, not at the even one.
TEST_F(wxDrovanaFrameSoundTest, SwungSlotsSoundLateByTheirShareOfASlotOnTheExactFrame)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    // The crash rings on past every slot, so each cut is heard.
    const int icon = frame->GetPalette()->GetIconIndex(kCrash);
    const int sample = frame->GetPalette()->GetSampleIndex(kCrash);
    wxWheelPanel* wheel = frame->GetWheelPanels()[0];
    // Play steps 0 and 3 of six (wheel positions 0 and 3).
    FillWheel(wheel, Ints({icon, 0, 0, icon, 0, 0}), Ints({sample, -1, -1, sample, -1, -1}), "2");
    ASSERT_TRUE(wheel->SetSwing(50));
    frame->GetSession().SetTempo(250);
    ASSERT_EQ(frame->GetSession().GetTempo(), 250);
    const long quiet = DiskOutput::WaitForSilence();
    ASSERT_GE(quiet, 0);

    Click(frame->FindWindow(XRCID("sound_start_button")));
    ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().IsPlaying(); }));
    ASSERT_TRUE(WaitFor([frame] { return !frame->GetTransport().IsPlaying(); }, 8000));
    ASSERT_GE(DiskOutput::WaitForSilence(), 0);

    const auto onsets = DiskOutput::Onsets(quiet);
    ASSERT_EQ(onsets.size(), 4u);
    constexpr long kLate = 5513;
    std::vector<long> fromFirst;
    for (long onset : onsets) {
        fromFirst.push_back(onset - onsets[0]);
    }
    EXPECT_EQ(fromFirst, (std::vector<long>{0, 3 * kFramesPerBeat + kLate, 6 * kFramesPerBeat,
                                            9 * kFramesPerBeat + kLate}));
    // Step 0 rings until swung step 1, step 3 until straight step 4.
    const std::vector<int16_t> out = DiskOutput::Read();
    const long cuts[] = {onsets[0] + kFramesPerBeat + kLate, onsets[0] + 4 * kFramesPerBeat};
    const long next[] = {onsets[1], onsets[2]};
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(DiskOutput::SoundingJustBefore(out, cuts[i])) << "cut " << i;
        for (long frameIndex = cuts[i] + Mixer::kFadeFrames - 1; frameIndex < next[i]; ++frameIndex) {
            ASSERT_TRUE(DiskOutput::Silent(out, frameIndex)) << "cut " << i << ", frame " << frameIndex - onsets[0];
        }
    }
}

TEST_F(wxDrovanaFrameSoundTest, AWheelWithNoLoopsStaysSilentWhileTheOthersPlay)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    frame->GetSession().SetWheelCount(2);
    ASSERT_EQ(frame->GetSession().GetWheelCount(), 2);
    const int icon = frame->GetPalette()->GetIconIndex(1);
    const int sample = frame->GetPalette()->GetSampleIndex(1);
    FillWheel(frame->GetWheelPanels()[0], Ints({icon, icon}), Ints({sample, sample}), "0");
    FillWheel(frame->GetWheelPanels()[1], Ints({icon, 0}), Ints({sample, -1}), "1");
    frame->GetSession().SetTempo(250);
    ASSERT_EQ(frame->GetSession().GetTempo(), 250);
    const long quiet = DiskOutput::WaitForSilence();
    ASSERT_GE(quiet, 0);

    Click(frame->FindWindow(XRCID("sound_start_button")));
    ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().IsPlaying(); }));
    EXPECT_FALSE(frame->GetTransport().IsWheelSounding(0));
    EXPECT_TRUE(frame->GetTransport().IsWheelSounding(1));
    ASSERT_TRUE(WaitFor([frame] { return !frame->GetTransport().IsPlaying(); }, 5000));
    ASSERT_GE(DiskOutput::WaitForSilence(), 0);
    // Only the second wheel's single sound: the first wheel would have
    // sounded at beat 1 as well.
    EXPECT_EQ(DiskOutput::Onsets(quiet).size(), 1u);
    EXPECT_TRUE(frame->GetWheelPanels()[0]->IsFinished());
    EXPECT_TRUE(frame->GetWheelPanels()[1]->IsFinished());
}

// Start while playing starts over: the wheels turn from the pointer again and
// the sound from the first step, and the restarted run plays to its end.
TEST_F(wxDrovanaFrameSoundTest, StartWhilePlayingRestartsPictureAndSoundTogether)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const int icon = frame->GetPalette()->GetIconIndex(2);
    const int sample = frame->GetPalette()->GetSampleIndex(2);
    // Sounds on the first and the last of eight steps: the last one comes
    // after the first run would have ended, so a run cut short misses it.
    wxWheelPanel* wheel = frame->GetWheelPanels()[0];
    FillWheel(wheel, Ints({icon, icon, 0, 0, 0, 0, 0, 0}), Ints({sample, -1, -1, -1, -1, -1, -1, sample}), "1");
    frame->GetSession().SetTempo(250);
    ASSERT_EQ(frame->GetSession().GetTempo(), 250);
    ASSERT_GE(DiskOutput::WaitForSilence(), 0);
    wxWindow* start = frame->FindWindow(XRCID("sound_start_button"));

    Click(start);
    // Four steps in: a rest just played and the next two are rests too.
    ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().GetClock().GetNextOnset() >= 4; }, 3000));
    ASSERT_GT(wheel->m_display.GetAngle(), 90.0);
    const long restartFrom = DiskOutput::Frames();
    Click(start);
    EXPECT_LT(wheel->m_display.GetAngle(), 90.0) << "the picture starts over too";
    EXPECT_EQ(wheel->m_display.GetPass(), 1);
    ASSERT_TRUE(WaitFor([frame] { return !frame->GetTransport().IsPlaying(); }, 5000));
    EXPECT_FALSE(frame->GetTransport().IsBeatTimerRunning());
    ASSERT_GE(DiskOutput::WaitForSilence(), 0);

    // Steps 1 and 8 of the restarted run, seven beats apart, and nothing else.
    // (Whether each beat lands on its exact frame is the test above's
    // question; on a machine too busy to keep the beat timer's lead a beat
    // comes late, and here it only has to be the right step.)
    const auto onsets = DiskOutput::Onsets(restartFrom);
    ASSERT_EQ(onsets.size(), 2u);
    EXPECT_NEAR(onsets[1] - onsets[0], 7 * kFramesPerBeat, kFramesPerBeat / 2);
}

} // namespace

namespace {

void PressKey(wxWindow* focus, int key)
{
    focus->SetFocus();
    Settle(50);
    wxUIActionSimulator sim;
    sim.Char(key);
    Settle(50);
}

// Space starts; Right on the tempo slider makes the beat shorter while
// playing (249 ms: 10980.9 frames, not a whole number); Space stops.
// The onset after the change keeps its frame, and every later one lies on
// the exactly rounded new grid counted from it.
TEST_F(wxDrovanaFrameSoundTest, ATempoChangeWhilePlayingPutsTheFollowingOnsetsOnTheExactNewGrid)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const int icon = frame->GetPalette()->GetIconIndex(1);
    const int sample = frame->GetPalette()->GetSampleIndex(1);
    // Rests between the hits cut each sound, so every onset follows silence.
    FillWheel(frame->GetWheelPanels()[0], Ints({icon, 0, icon, 0}), Ints({sample, -1, sample, -1}), "100");
    frame->GetSession().SetTempo(250);
    ASSERT_EQ(frame->GetSession().GetTempo(), 250);
    const long quiet = DiskOutput::WaitForSilence();
    ASSERT_GE(quiet, 0);

    Click(frame->GetStrip());
    PressKey(frame, WXK_SPACE);
    ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().GetClock().GetNextOnset() >= 7; }, 5000));
    wxWindow* slider = frame->FindWindow(XRCID("sound_tempo_slider"));
    ASSERT_NE(slider, nullptr);
    PressKey(slider, WXK_RIGHT);
    ASSERT_EQ(frame->GetPlayback().GetPlaybackTempo(), 249);
    const long changedAt = frame->GetTransport().GetClock().GetNextOnset();
    ASSERT_TRUE(WaitFor([frame, changedAt] { return frame->GetTransport().GetClock().GetNextOnset() >= changedAt + 10; },
                        5000));
    // Space on the slider is the frame's too.
    PressKey(slider, WXK_SPACE);
    ASSERT_TRUE(WaitFor([frame] { return !frame->GetTransport().IsPlaying(); }));
    ASSERT_GE(DiskOutput::WaitForSilence(), 0);

    // Hits sound every other step: two beats apart before the change.
    const std::vector<long> onsets = DiskOutput::Onsets(quiet);
    ASSERT_GE(onsets.size(), 8u);
    // The last hit on the old grid: the end of the run of two-beat gaps.
    size_t anchor = 0;
    while (anchor + 1 < onsets.size() && onsets[anchor + 1] - onsets[anchor] != 2 * kFramesPerBeat) {
        ++anchor;
    }
    while (anchor + 1 < onsets.size() && onsets[anchor + 1] - onsets[anchor] == 2 * kFramesPerBeat) {
        ++anchor;
    }
    std::string gaps;
    for (size_t i = 1; i < onsets.size(); ++i) {
        gaps += " " + std::to_string(onsets[i] - onsets[i - 1]);
    }
    ASSERT_GE(onsets.size(), anchor + 5) << gaps;
    // The onset to come at the change kept its frame: either a hit (the
    // anchor) or the rest after it. Step k after it lies at round(k·ms·44.1)
    // frames, worked out here in integers.
    const long ms = frame->GetPlayback().GetPlaybackTempo();
    const auto exact = [ms](long k) { return (2 * k * ms * 441 + 10) / 20; };
    const long first = onsets[anchor];
    const bool anchorIsHit = onsets[anchor + 1] - first == exact(2);
    // The four hits after the change (the last one heard may be cut by Stop).
    for (size_t i = anchor + 1; i <= anchor + 4; ++i) {
        const long m = long(i - anchor);
        const long expected = anchorIsHit ? first + exact(2 * m) : first + kFramesPerBeat + exact(2 * m - 1);
        EXPECT_EQ(onsets[i], expected) << "hit " << m << " after the change, anchor a hit: " << anchorIsHit << gaps;
    }
}

// Mute silences a wheel at once while it plays on: its sound stops and no
// later step is heard, while the wheel keeps turning.
TEST_F(wxDrovanaFrameSoundTest, MuteSilencesAWheelAtOnceWhilePlaying)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const int icon = frame->GetPalette()->GetIconIndex(1);
    const int sample = frame->GetPalette()->GetSampleIndex(1);
    FillWheel(frame->GetWheelPanels()[0], Ints({icon, 0}), Ints({sample, -1}), "100");
    frame->GetSession().SetTempo(250);
    ASSERT_EQ(frame->GetSession().GetTempo(), 250);
    const long quiet = DiskOutput::WaitForSilence();
    ASSERT_GE(quiet, 0);

    Click(frame->FindWindow(XRCID("sound_start_button")));
    ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().GetClock().GetNextOnset() >= 5; }, 5000));
    wxWindow* mute = frame->GetWheelPanels()[0]->FindWindow(XRCID("check_mute"));
    ASSERT_NE(mute, nullptr);
    Click(mute);
    ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().IsMuted(0); }));
    const long mutedAt = DiskOutput::Frames();
    const long steps = frame->GetTransport().GetClock().GetNextOnset();
    ASSERT_TRUE(WaitFor([frame, steps] { return frame->GetTransport().GetClock().GetNextOnset() >= steps + 6; }, 5000));
    EXPECT_TRUE(frame->GetTransport().IsPlaying());
    EXPECT_FALSE(frame->GetWheelPanels()[0]->IsFinished());
    const long playedTo = DiskOutput::Frames();
    Click(frame->FindWindow(XRCID("sound_stop_button")));

    EXPECT_GE(DiskOutput::Onsets(quiet, mutedAt).size(), 2u);
    // What was issued before the click may still start within the lookahead
    // and the block being mixed; after that, silence.
    const long settled = mutedAt + 4410;
    const std::vector<int16_t> out = DiskOutput::Read();
    ASSERT_GT(playedTo, settled + 3 * kFramesPerBeat);
    for (long frameIndex = settled; frameIndex < playedTo; ++frameIndex) {
        ASSERT_TRUE(DiskOutput::Silent(out, frameIndex)) << "frame " << frameIndex - mutedAt << " after Mute";
    }
}

} // namespace

// The samples decode only once the frame is on the screen. A palette press
// or a Start that comes first (here while the frame is still hidden) must
// sound all the same, the beats on their exact frames; once shown, the frame
// decodes whatever is left.
TEST_F(wxDrovanaFrameSoundTest, SoundsUsedBeforeTheirSamplesDecodeAreHeardOnTheirFrames)
{
    auto* frame = new wxDrovanaFrame(nullptr);
    ASSERT_TRUE(frame->IsReady());
    SoundSystem* sounds = GetSoundSystemHolder()->m_instance;
    ASSERT_NE(sounds, nullptr);
    const int pressed = frame->GetPalette()->GetSampleIndex(3);
    const int icon = frame->GetPalette()->GetIconIndex(2);
    const int sample = frame->GetPalette()->GetSampleIndex(2);
    ASSERT_GE(pressed, 0);
    ASSERT_GE(sample, 0);
    EXPECT_FALSE(sounds->IsSampleDecoded(pressed));
    EXPECT_FALSE(sounds->IsSampleDecoded(sample));

    long quiet = DiskOutput::WaitForSilence();
    ASSERT_GE(quiet, 0);
    frame->GetPalette()->PlayPaletteSound(3);
    EXPECT_TRUE(sounds->IsSampleDecoded(pressed));
    // The output reaches the file a few buffers later.
    EXPECT_TRUE(WaitFor([quiet] { return !DiskOutput::Onsets(quiet).empty(); }, 2000));
    ASSERT_GE(DiskOutput::WaitForSilence(), 0);
    EXPECT_EQ(DiskOutput::Onsets(quiet).size(), 1u) << "the press is heard once";

    wxWheelPanel* wheel = frame->GetWheelPanels()[0];
    FillWheel(wheel, Ints({icon, 0, icon, 0}), Ints({sample, -1, sample, -1}), "1");
    frame->GetSession().SetTempo(250);
    ASSERT_EQ(frame->GetSession().GetTempo(), 250);
    quiet = DiskOutput::WaitForSilence();
    ASSERT_GE(quiet, 0);
    ASSERT_FALSE(sounds->IsSampleDecoded(sample));
    wxWindow* start = frame->FindWindow(XRCID("sound_start_button"));
    ASSERT_NE(start, nullptr);
    wxCommandEvent press(wxEVT_BUTTON, start->GetId());
    press.SetEventObject(start);
    start->GetEventHandler()->ProcessEvent(press);
    EXPECT_TRUE(sounds->IsSampleDecoded(sample));
    ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().IsPlaying(); }));
    ASSERT_TRUE(WaitFor([frame] { return !frame->GetTransport().IsPlaying(); }, 5000));
    ASSERT_GE(DiskOutput::WaitForSilence(), 0);
    const auto onsets = DiskOutput::Onsets(quiet);
    ASSERT_EQ(onsets.size(), 2u);
    EXPECT_EQ(onsets[1] - onsets[0], 2 * kFramesPerBeat);

    // Shown, the frame decodes the rest of the catalogue.
    ShownFrame shown(frame);
    EXPECT_EQ(sounds->DecodeReserved(), -1);
    for (int position = 1; position < frame->GetPalette()->GetCount(); ++position) {
        EXPECT_TRUE(sounds->IsSampleDecoded(frame->GetPalette()->GetSampleIndex(position))) << position;
    }
}

// Shown is not yet painted: the decoding waits for the wheel's first paint,
// so the first picture never waits for a sample. Here the wheel is kept
// from painting while the frame is on the screen.
TEST_F(wxDrovanaFrameSoundTest, SamplesDecodeOnlyOnceTheWheelHasPainted)
{
    auto* frame = new wxDrovanaFrame(nullptr);
    ASSERT_TRUE(frame->IsReady());
    SoundSystem* sounds = GetSoundSystemHolder()->m_instance;
    ASSERT_NE(sounds, nullptr);
    const int sample = frame->GetPalette()->GetSampleIndex(1);
    ASSERT_GE(sample, 0);
    wxWindow* wheel = frame->GetWheelPanels()[0]->m_drawWindow;
    wheel->Hide();
    frame->Show(true);
    ASSERT_TRUE(WaitFor([frame] { return frame->IsShownOnScreen(); }));
    Settle(300);
    EXPECT_FALSE(sounds->IsSampleDecoded(sample));
    EXPECT_FALSE(frame->GetSampleDecoding()->IsDone());

    wheel->Show();
    EXPECT_TRUE(WaitFor([frame] { return frame->GetSampleDecoding()->IsDone(); }, 5000));
    EXPECT_TRUE(sounds->IsSampleDecoded(sample));
    frame->Destroy();
    Settle(50);
}

// Idle for its idle time, the output closes its device; the next sound opens
// it again, and the disk driver starts its file afresh, on the frame the
// output clock stood at. Start (a click) then sounds the first slot its
// look-ahead into the new stream and the next one two beats after it, on
// their frames; once closed again, a palette press (a click) is heard the
// mixer's look-ahead in, as on a stream that never stopped.
TEST_F(wxDrovanaFrameSoundTest, AfterTheIdleOutputClosedStartAndThePaletteSoundOnTheirFrames)
{
    AudioEngine& engine = AudioEngine::Default();
    engine.SetIdleSeconds(0.3);
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const int icon = frame->GetPalette()->GetIconIndex(2);
    const int sample = frame->GetPalette()->GetSampleIndex(2);
    wxWheelPanel* wheel = frame->GetWheelPanels()[0];
    FillWheel(wheel, Ints({icon, 0, icon, 0}), Ints({sample, -1, sample, -1}), "1");
    frame->GetSession().SetTempo(250);
    ASSERT_EQ(frame->GetSession().GetTempo(), 250);
    ASSERT_TRUE(WaitFor([&engine] { return engine.IsSuspended(); }, 10000)) << "the idle output stayed open";
    EXPECT_TRUE(engine.IsOpen());

    Click(frame->FindWindow(XRCID("sound_start_button")));
    ASSERT_TRUE(WaitFor([frame] { return frame->GetTransport().IsPlaying(); }));
    EXPECT_FALSE(engine.IsSuspended());
    ASSERT_TRUE(WaitFor([frame] { return !frame->GetTransport().IsPlaying(); }, 5000));
    ASSERT_GE(DiskOutput::WaitForSilence(), 0);
    const std::vector<long> started = DiskOutput::Onsets(0);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1] - started[0], 2 * kFramesPerBeat);
    // The look-ahead into the new stream, give or take the sample's first
    // frames, which round to silence in the mix; SDL writes silence of its
    // own, whole buffers, until the new device runs.
    const long lookAhead = std::lround(BeatClock::kLookaheadSeconds * 44100);
    ASSERT_GE(started[0], lookAhead);
    EXPECT_LE((started[0] - lookAhead) % engine.GetBufferFrames(), 2);

    ASSERT_TRUE(WaitFor([&engine] { return engine.IsSuspended(); }, 10000)) << "the idle output stayed open";
    Click(frame->GetPalette()->GetIcon(2));
    ASSERT_GE(DiskOutput::WaitForSilence(), 0);
    const std::vector<long> pressed = DiskOutput::Onsets(0);
    ASSERT_EQ(pressed.size(), 1u) << "the press is heard once";
    ASSERT_GE(pressed[0], Mixer::kLatencyFrames);
    EXPECT_LE((pressed[0] - Mixer::kLatencyFrames) % engine.GetBufferFrames(), 2);
}
