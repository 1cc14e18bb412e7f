// The main frame heard: SDL's disk driver writes the mixed output to a file,
// and the tests find the sounds in it, to the frame.
#include "wxDrovanaFrame.h"

#include "FrameTestSupport.h"
#include "GtestDialogHook.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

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
                         wheel->m_track->GetSoundAtPosition(slot)});
    }
    return slots;
}

TEST_F(wxDrovanaFrameSoundTest, PaletteSoundsAreHeardOnPressAndDropOntoTheSlotUnderThePointer)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ASSERT_TRUE(frame->SetWheelCount(2));
    Settle(100);
    wxWheelPanel* first = frame->m_wheelPanels[0];
    wxWheelPanel* second = frame->m_wheelPanels[1];
    ASSERT_TRUE(second->SetSlotCount(4));
    Settle(100);
    const auto firstBefore = Slots(first);

    // A sound onto slot 1 of the second wheel.
    const int position = 2;
    const int icon = frame->GetPaletteIconIndex(position);
    const int sample = frame->GetPaletteSampleIndex(position);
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
    EXPECT_EQ(frame->m_dragIconIndex, -1);
    EXPECT_EQ(frame->m_dragSampleIndex, -1);

    // A quieter slot takes the dropped sound at full volume.
    ASSERT_TRUE(second->SetSlotVolume(65, 3));
    DragPaletteTo(frame, position, SlotScreenPoint(second, 3));
    EXPECT_EQ(Slots(second)[3], (SlotState{icon, 255, sample}));

    // Released outside every wheel: nothing changes.
    const auto secondBefore = Slots(second);
    DragPaletteTo(frame, 3, ScreenCentre(frame->m_soundPanel));
    DragPaletteTo(frame, 3, ScreenCentre(frame->m_paletteLabels[0]));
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
    const int icon = frame->GetPaletteIconIndex(2);
    const int sample = frame->GetPaletteSampleIndex(2);
    wxWheelPanel* wheel = frame->m_wheelPanels[0];
    FillWheel(wheel, Ints({icon, 0, icon, 0}), Ints({sample, -1, sample, -1}), "1");
    ASSERT_TRUE(frame->SetTempo(250));
    const long quiet = DiskOutput::WaitForSilence();
    ASSERT_GE(quiet, 0);

    Click(frame->FindWindow(XRCID("sound_start_button")));
    ASSERT_TRUE(WaitFor([frame] { return frame->m_animationTimer.IsRunning(); }));
    ASSERT_TRUE(WaitFor([frame] { return !frame->m_animationTimer.IsRunning(); }, 5000));
    EXPECT_FALSE(frame->m_beatTimer.IsRunning());
    EXPECT_TRUE(wheel->IsFinished());
    EXPECT_FALSE(frame->m_tracks[0]->IsPlaying());
    EXPECT_EQ(wheel->m_display.GetAngle(), 0.0);
    ASSERT_GE(DiskOutput::WaitForSilence(), 0);

    const auto onsets = DiskOutput::Onsets(quiet);
    ASSERT_EQ(onsets.size(), 2u);
    EXPECT_EQ(onsets[1] - onsets[0], 2 * kFramesPerBeat);
    // The first snare is cut at beat 1, on the frame.
    const std::vector<int16_t> out = DiskOutput::Read();
    bool soundingBefore = false;
    for (long frameIndex = onsets[0] + kFramesPerBeat - 200; frameIndex < onsets[0] + kFramesPerBeat; ++frameIndex) {
        soundingBefore = soundingBefore || !DiskOutput::Silent(out, frameIndex);
    }
    EXPECT_TRUE(soundingBefore);
    for (long frameIndex = onsets[0] + kFramesPerBeat; frameIndex < onsets[1]; ++frameIndex) {
        ASSERT_TRUE(DiskOutput::Silent(out, frameIndex)) << "frame " << frameIndex - onsets[0];
    }
}

TEST_F(wxDrovanaFrameSoundTest, AWheelWithNoLoopsStaysSilentWhileTheOthersPlay)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    ASSERT_TRUE(frame->SetWheelCount(2));
    const int icon = frame->GetPaletteIconIndex(1);
    const int sample = frame->GetPaletteSampleIndex(1);
    FillWheel(frame->m_wheelPanels[0], Ints({icon, icon}), Ints({sample, sample}), "0");
    FillWheel(frame->m_wheelPanels[1], Ints({icon, 0}), Ints({sample, -1}), "1");
    ASSERT_TRUE(frame->SetTempo(250));
    const long quiet = DiskOutput::WaitForSilence();
    ASSERT_GE(quiet, 0);

    Click(frame->FindWindow(XRCID("sound_start_button")));
    ASSERT_TRUE(WaitFor([frame] { return frame->m_animationTimer.IsRunning(); }));
    EXPECT_FALSE(frame->m_tracks[0]->IsPlaying());
    EXPECT_TRUE(frame->m_tracks[1]->IsPlaying());
    ASSERT_TRUE(WaitFor([frame] { return !frame->m_animationTimer.IsRunning(); }, 5000));
    ASSERT_GE(DiskOutput::WaitForSilence(), 0);
    // Only the second wheel's single sound: the first wheel would have
    // sounded at beat 1 as well.
    EXPECT_EQ(DiskOutput::Onsets(quiet).size(), 1u);
    EXPECT_TRUE(frame->m_wheelPanels[0]->IsFinished());
    EXPECT_TRUE(frame->m_wheelPanels[1]->IsFinished());
}

// Start while playing starts over: the wheels turn from the pointer again and
// the sound from the first step, and the restarted run plays to its end.
TEST_F(wxDrovanaFrameSoundTest, StartWhilePlayingRestartsPictureAndSoundTogether)
{
    ShownFrame shown;
    wxDrovanaFrame* frame = shown.frame;
    const int icon = frame->GetPaletteIconIndex(2);
    const int sample = frame->GetPaletteSampleIndex(2);
    // Sounds on the first and the last of eight steps: the last one comes
    // after the first run would have ended, so a run cut short misses it.
    wxWheelPanel* wheel = frame->m_wheelPanels[0];
    FillWheel(wheel, Ints({icon, icon, 0, 0, 0, 0, 0, 0}), Ints({sample, -1, -1, -1, -1, -1, -1, sample}), "1");
    ASSERT_TRUE(frame->SetTempo(250));
    ASSERT_GE(DiskOutput::WaitForSilence(), 0);
    wxWindow* start = frame->FindWindow(XRCID("sound_start_button"));

    Click(start);
    // Four steps in: a rest just played and the next two are rests too.
    ASSERT_TRUE(WaitFor([frame] { return frame->m_beatClock.GetNextBeat() >= 4; }, 3000));
    ASSERT_GT(wheel->m_display.GetAngle(), 90.0);
    const long restartFrom = DiskOutput::Frames();
    Click(start);
    EXPECT_LT(wheel->m_display.GetAngle(), 90.0) << "the picture starts over too";
    EXPECT_EQ(wheel->m_display.GetPass(), 1);
    ASSERT_TRUE(WaitFor([frame] { return !frame->m_animationTimer.IsRunning(); }, 5000));
    EXPECT_FALSE(frame->m_beatTimer.IsRunning());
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
