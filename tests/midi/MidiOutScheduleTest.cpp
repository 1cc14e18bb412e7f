// SPDX-License-Identifier: MIT
// The MIDI messages made from the transport's onsets (notes, clock, Start,
// Stop, on the output clock), and the map from the output clock to JACK's
// frames, without a JACK server.
#include "MidiClockMap.h"
#include "MidiFileWriter.h"
#include "MidiOutSchedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

IssuedOnset OnsetAt(double seconds, double beat, double nextSeconds, double nextBeat,
                    std::vector<IssuedOnset::Sound> sounds = {}, bool first = false)
{
    IssuedOnset onset;
    onset.m_seconds = seconds;
    onset.m_beat = beat;
    onset.m_nextSeconds = nextSeconds;
    onset.m_nextBeat = nextBeat;
    onset.m_period = 0.5;
    onset.m_first = first;
    onset.m_sounds = std::move(sounds);
    return onset;
}

std::vector<SampleNote> Notes()
{
    // Sample 0 kick, 1 snare, 2 a sound without a General MIDI note.
    return {{36, "kick"}, {38, "snare"}, {-1, "own sound"}};
}

// A run as the transport issues it: onsets at these beats and seconds, the
// first one first; all messages in the order made, then the end's.
std::vector<MidiMessage> PlayRun(MidiOutSchedule& schedule, const std::vector<std::pair<double, double>>& beatsAndSeconds,
                             double end)
{
    std::vector<MidiMessage> all;
    for (size_t i = 0; i < beatsAndSeconds.size(); ++i) {
        const bool last = i + 1 == beatsAndSeconds.size();
        const auto [beat, seconds] = beatsAndSeconds[i];
        const IssuedOnset onset = OnsetAt(seconds, beat, last ? -1.0 : beatsAndSeconds[i + 1].second,
                                          last ? 0.0 : beatsAndSeconds[i + 1].first, {}, i == 0);
        for (const MidiMessage& m : schedule.Onset(onset)) {
            all.push_back(m);
        }
    }
    for (const MidiMessage& m : schedule.Ended(end)) {
        all.push_back(m);
    }
    return all;
}

std::vector<double> TimesOf(const std::vector<MidiMessage>& messages, uint8_t status)
{
    std::vector<double> times;
    for (const MidiMessage& m : messages) {
        if (m.m_bytes[0] == status) {
            times.push_back(m.m_seconds);
        }
    }
    return times;
}

} // namespace

// Every sound with a General MIDI note is a note on channel 10 at its
// onset, with the MIDI file's velocity for its volume, released at the next
// onset (a beat on after the last); a sound without a note, or at a volume
// that gives velocity 0, sends nothing.
TEST(MidiOutScheduleTest, EverySoundIsANoteOnChannelTenWithTheFilesVelocity)
{
    MidiOutSchedule schedule;
    schedule.SetNotes(Notes());
    const std::vector<MidiMessage> first =
        schedule.Onset(OnsetAt(10.0, 0.0, 10.5, 1.0, {{0, 0, 255}, {1, 1, 130}, {2, 2, 255}, {0, 1, 0}}, true));
    const std::vector<MidiMessage> expected = {
        MidiMessage::Note(10.0, 0x99, 36, 127), MidiMessage::Note(10.5, 0x89, 36, 64),
        MidiMessage::Note(10.0, 0x99, 38, MidiFileWriter::VelocityOf(130)), MidiMessage::Note(10.5, 0x89, 38, 64)};
    ASSERT_EQ(first.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(first[i].m_seconds, expected[i].m_seconds) << i;
        EXPECT_EQ(first[i].m_size, 3) << i;
        EXPECT_EQ(first[i].m_bytes, expected[i].m_bytes) << i;
    }
    EXPECT_EQ(MidiFileWriter::VelocityOf(130), 90);
    // The last onset releases its note a beat on.
    const std::vector<MidiMessage> last = schedule.Onset(OnsetAt(11.0, 2.0, -1.0, 0.0, {{0, 0, 65}}));
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].m_bytes, (std::array<uint8_t, 3>{0x99, 36, 56}));
    EXPECT_EQ(last[1].m_seconds, 11.5);
    EXPECT_TRUE(last[1].IsNoteOff());
    // No clock was asked for.
    EXPECT_TRUE(schedule.Ended(12.0).empty());
}

// With the clock on: Start on the first onset, then 24 clocks a beat, each
// on its exact place by the beat between two onsets, through a count-in
// (negative beats), a swung onset off the beat and a tempo that doubles on
// an onset; Stop at the end, and nothing after the last onset.
TEST(MidiOutScheduleTest, TheClockSendsTwentyFourABeatOnItsPlacesFromStartToStop)
{
    MidiOutSchedule schedule;
    schedule.SetSendClock(true);
    // Beats -1 .. 2 at 0.5 s a beat from 3.0 s (beat 0.6 is a swung onset),
    // then 0.25 s a beat from beat 2 on.
    const std::vector<std::pair<double, double>> onsets = {
        {-1.0, 3.0}, {0.0, 3.5}, {0.6, 3.8}, {1.0, 4.0}, {2.0, 4.5}, {3.0, 4.75}, {4.0, 5.0}};
    const std::vector<MidiMessage> all = PlayRun(schedule, onsets, 5.2);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().m_bytes[0], MidiMessage::kStart);
    EXPECT_EQ(all.front().m_seconds, 3.0);
    EXPECT_EQ(all.back().m_bytes[0], MidiMessage::kStop);
    EXPECT_EQ(all.back().m_seconds, 5.2);
    const std::vector<double> clocks = TimesOf(all, MidiMessage::kClock);
    // Five beats from the first onset to the last: 120 clocks.
    ASSERT_EQ(clocks.size(), 5u * 24u);
    for (size_t k = 0; k < clocks.size(); ++k) {
        const double beat = -1.0 + static_cast<double>(k) / 24.0;
        const double expected = beat <= 2.0 ? 3.5 + beat * 0.5 : 4.5 + (beat - 2.0) * 0.25;
        EXPECT_NEAR(clocks[k], expected, 1e-9) << "clock " << k;
    }
    // A new run starts the clock again from its own first onset.
    const std::vector<MidiMessage> again = PlayRun(schedule, {{0.0, 9.0}, {1.0, 9.5}}, 9.5);
    EXPECT_EQ(TimesOf(again, MidiMessage::kStart), std::vector<double>{9.0});
    EXPECT_EQ(TimesOf(again, MidiMessage::kClock).size(), 24u);
    EXPECT_EQ(TimesOf(again, MidiMessage::kClock).front(), 9.0);
}

TEST(MidiOutScheduleTest, WithTheClockOffNoClockStartOrStopIsSent)
{
    MidiOutSchedule schedule;
    const std::vector<MidiMessage> all = PlayRun(schedule, {{0.0, 1.0}, {1.0, 1.5}, {2.0, 2.0}}, 2.5);
    EXPECT_TRUE(all.empty());
    // Turned on while a run plays: from the next run on.
    schedule.SetSendClock(true);
    EXPECT_TRUE(schedule.Ended(2.5).empty());
    EXPECT_EQ(PlayRun(schedule, {{0.0, 3.0}, {1.0, 3.5}}, 4.0).size(), 24u + 2u);
}

// An output time maps to JACK's frame time from the pair read together,
// counted from there at JACK's rate, rounded to the nearest frame; back
// again, and across the wrap of JACK's 32-bit frame time.
TEST(MidiClockMapTest, OutputTimesMapToJackFramesFromTheAnchorAndBack)
{
    struct Case
    {
        double anchorSeconds;
        uint32_t anchorFrame;
        double seconds;
        uint32_t frame;
    };
    const Case cases[] = {
        {2.0, 1000, 2.0, 1000},
        {2.0, 1000, 3.0, 49000},
        {2.0, 1000, 2.5 + 0.4 / 48000, 25000},       // rounded down
        {2.0, 1000, 2.5 + 0.6 / 48000, 25001},       // rounded up
        {2.0, 1000, 1.99, 520},                      // before the anchor
        {0.5, 4294967000u, 0.5 + 1000.0 / 48000, 704}, // across the wrap
    };
    for (const Case& c : cases) {
        MidiClockMap map;
        EXPECT_FALSE(map.IsAnchored());
        map.Anchor(c.anchorSeconds, c.anchorFrame, 48000);
        EXPECT_EQ(map.JackFrameOf(c.seconds), c.frame) << c.seconds;
        EXPECT_NEAR(map.OutputSecondsOf(c.frame), c.seconds, 0.5 / 48000 + 1e-12) << c.seconds;
    }
}
