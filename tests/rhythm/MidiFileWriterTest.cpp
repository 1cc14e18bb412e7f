// SPDX-License-Identifier: MIT
// The MIDI file of a rhythm, read back by an independent reader
// (python3-mido): header, tempo, one track per wheel on channel 10, ticks from
// the playback schedule, velocities, and what is left out.
#include "MidiFileWriter.h"

#include "MidiDump.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

WheelRhythm Wheel(int loops, std::vector<int> samples, std::vector<int> volumes, int turnBeats = kTurnFollowsSlots)
{
    WheelRhythm wheel;
    wheel.m_loopCount = loops;
    wheel.m_icons.assign(samples.size(), 1);
    wheel.m_samples = std::move(samples);
    wheel.m_volumes = std::move(volumes);
    wheel.m_turnBeats = turnBeats;
    return wheel;
}

// Sample 0 Kick 36, 1 Snare 38, 2 Claves 75, 3 Hat 42, 4 a sound without a note.
std::vector<SampleNote> Notes()
{
    return {{36, "Kick"}, {38, "Snare"}, {75, "Claves"}, {42, "Hat"}, {-1, "Thunder Sheet"}};
}

class MidiFileWriterTest : public ::testing::Test
{
protected:
    // Writes the rhythm and reads it back with mido.
    MidiDump WriteAndDump(const Rhythm& rhythm, MidiFileWriter& writer)
    {
        std::string bytes;
        std::string problem;
        EXPECT_TRUE(writer.Write(rhythm, bytes, problem)) << problem;
        const std::string path = m_folder.Path("out.mid");
        EXPECT_TRUE(WriteBytes(path, bytes));
        MidiDump dump = DumpMidi(path);
        EXPECT_TRUE(dump.ran);
        EXPECT_EQ(dump.exitCode, 0) << (dump.lines.empty() ? "" : dump.lines.front());
        return dump;
    }

    TempFolder m_folder;
};

// Three wheels: 4 slots in 4 beats with a rest and the three volumes, 3 slots
// in 4 beats twice round (a polyrhythm on whole ticks), and 7 slots in 4
// beats, whose steps fall between ticks and are rounded to the nearest one.
TEST_F(MidiFileWriterTest, WheelsTempoTicksAndVelocitiesReadBackAsPlayed)
{
    Rhythm rhythm;
    rhythm.m_tempo = 500;
    rhythm.m_wheels = {Wheel(1, {0, -1, 1, 0}, {255, 255, 130, 65}), Wheel(2, {2, 2, 2}, {255, 255, 255}, 4),
                       Wheel(1, {3, 3, 3, 3, 3, 3, 3}, {255, 255, 255, 255, 255, 255, 255}, 4)};
    MidiFileWriter writer(Notes());
    const MidiDump dump = WriteAndDump(rhythm, writer);
    EXPECT_TRUE(writer.GetLeftOut().empty());

    const std::vector<std::string> expected = {
        "type 1 960 4",
        "track 0",
        "0 0 tempo 500000",
        "track 1 Wheel 1",
        // A note lasts to the wheel's next step; at one tick the ending note
        // goes before the one that starts.
        "1 0 on 10 36 127",
        "1 960 off 10 36 64",
        "1 1920 on 10 38 90",
        "1 2880 off 10 38 64",
        "1 2880 on 10 36 56",
        "1 3840 off 10 36 64",
        "track 2 Wheel 2",
        "2 0 on 10 75 127",
        "2 1280 off 10 75 64",
        "2 1280 on 10 75 127",
        "2 2560 off 10 75 64",
        "2 2560 on 10 75 127",
        "2 3840 off 10 75 64",
        "2 3840 on 10 75 127",
        "2 5120 off 10 75 64",
        "2 5120 on 10 75 127",
        "2 6400 off 10 75 64",
        "2 6400 on 10 75 127",
        "2 7680 off 10 75 64",
        "track 3 Wheel 3",
        // 3840 k / 7: 548.57, 1097.14, 1645.71, 2194.29, 2742.86, 3291.43.
        "3 0 on 10 42 127",
        "3 549 off 10 42 64",
        "3 549 on 10 42 127",
        "3 1097 off 10 42 64",
        "3 1097 on 10 42 127",
        "3 1646 off 10 42 64",
        "3 1646 on 10 42 127",
        "3 2194 off 10 42 64",
        "3 2194 on 10 42 127",
        "3 2743 off 10 42 64",
        "3 2743 on 10 42 127",
        "3 3291 off 10 42 64",
        "3 3291 on 10 42 127",
        "3 3840 off 10 42 64",
    };
    EXPECT_EQ(dump.lines, expected);
}

// Sounds without a General MIDI note, or unknown to the catalogue, make no
// note and are named once each; rests, silent volumes and wheels that do not
// play leave empty tracks but no warning.
TEST_F(MidiFileWriterTest, SoundsWithoutANoteAreLeftOutAndNamedOnce)
{
    Rhythm rhythm;
    rhythm.m_tempo = 250;
    rhythm.m_wheels = {Wheel(2, {4, 0, 9, 4}, {255, 255, 255, 130}), Wheel(0, {0, 0}, {255, 255}),
                       Wheel(1, {-1, 1}, {255, 0})};
    WheelRhythm skipped;
    skipped.m_skipped = true;
    rhythm.m_wheels.push_back(skipped);
    MidiFileWriter writer(Notes());
    const MidiDump dump = WriteAndDump(rhythm, writer);

    EXPECT_EQ(writer.GetLeftOut(), (std::vector<std::string>{"Thunder Sheet", "sound number 9"}));
    EXPECT_EQ(dump.lines.front(), "type 1 960 5");
    EXPECT_EQ(LinesStartingWith(dump, "0 "), (std::vector<std::string>{"0 0 tempo 250000"}));
    // Only the kick of wheel 1 sounds, on its second step of both turns.
    EXPECT_EQ(LinesStartingWith(dump, "1 "), (std::vector<std::string>{"1 960 on 10 36 127", "1 1920 off 10 36 64",
                                                                      "1 4800 on 10 36 127", "1 5760 off 10 36 64"}));
    for (const char* track : {"2 ", "3 ", "4 "}) {
        EXPECT_TRUE(LinesStartingWith(dump, track).empty()) << track;
    }
}

TEST_F(MidiFileWriterTest, VolumesBecomeTheDocumentedVelocities)
{
    struct Case
    {
        int volume;
        int velocity;
    };
    // The three levels exactly; between them the straight line, rounded.
    const Case cases[] = {{255, 127}, {130, 90}, {65, 56}, {0, 0}, {-5, 0}, {1000, 127}, {200, 111}, {100, 74}, {1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(MidiFileWriter::VelocityOf(c.volume), c.velocity) << c.volume;
    }
}

// A swung wheel's notes are late as its sounds are: 4 slots in 2 beats at
// 50 % swing put slots 1 and 3 a quarter of a beat late (480 + 240 ticks).
TEST_F(MidiFileWriterTest, SwungSlotsAreLateByTheirShareOfASlot)
{
    Rhythm rhythm;
    rhythm.m_tempo = 500;
    rhythm.m_wheels = {Wheel(1, {3, 3, 3, 3}, {255, 255, 255, 255}, 2)};
    rhythm.m_wheels[0].m_swing = 50;
    MidiFileWriter writer(Notes());
    const MidiDump dump = WriteAndDump(rhythm, writer);
    std::vector<std::string> onsets;
    for (const std::string& line : dump.lines) {
        if (line.find(" on ") != std::string::npos) {
            onsets.push_back(line);
        }
    }
    EXPECT_EQ(onsets, (std::vector<std::string>{"1 0 on 10 42 127", "1 720 on 10 42 127", "1 960 on 10 42 127",
                                                 "1 1680 on 10 42 127"}));
}

// 960 ticks a beat place 2, 3, 4, 5, 6, 8, 10, 12, 15 and 16 slots per beat
// on whole ticks: no step of those is rounded.
TEST_F(MidiFileWriterTest, CommonSubdivisionsFallOnWholeTicks)
{
    for (int slots : {2, 3, 4, 5, 6, 8, 10, 12, 15, 16}) {
        const WheelSchedule schedule(slots, 1);
        for (int step = 0; step <= 3 * slots; ++step) {
            EXPECT_EQ(MidiFileWriter::TickOf(schedule, step) * slots, int64_t{step} * 960) << slots << " " << step;
        }
    }
}

// Whatever beat a rhythm holds, inside the tempo slider's range or not, is
// the file's tempo, up to the longest beat its tempo event carries.
TEST_F(MidiFileWriterTest, TheTempoIsTheRhythmsBeatExactly)
{
    for (int tempo : {1, 59, 2000, 16777}) {
        Rhythm rhythm;
        rhythm.m_tempo = tempo;
        rhythm.m_wheels = {Wheel(1, {0}, {255})};
        MidiFileWriter writer(Notes());
        std::string bytes;
        std::string problem;
        ASSERT_TRUE(writer.Write(rhythm, bytes, problem)) << tempo << ": " << problem;
        const int64_t microseconds = int64_t{tempo} * 1000;
        const std::string event = {'\xFF', '\x51', '\x03', static_cast<char>(microseconds >> 16),
                                   static_cast<char>((microseconds >> 8) & 0xFF), static_cast<char>(microseconds & 0xFF)};
        EXPECT_NE(bytes.find(event), std::string::npos) << tempo;
    }
}

TEST_F(MidiFileWriterTest, RefusesARhythmWithoutTempoOrWithTooManySteps)
{
    struct Case
    {
        int tempo;
        int loops;
        const char* problem;
    };
    const Case cases[] = {{0, 1, "no tempo"},
                          {-40, 1, "no tempo"},
                          {250, 62501, "1000016 steps"},
                          {16778, 1, "a beat of at most 16777 ms; the rhythm's is 16778 ms"},
                          {2147483647, 1, "the rhythm's is 2147483647 ms"}};
    for (const Case& c : cases) {
        Rhythm rhythm;
        rhythm.m_tempo = c.tempo;
        rhythm.m_wheels = {Wheel(c.loops, std::vector<int>(16, 0), std::vector<int>(16, 255))};
        MidiFileWriter writer(Notes());
        std::string bytes = "old";
        std::string problem;
        EXPECT_FALSE(writer.Write(rhythm, bytes, problem)) << c.tempo;
        EXPECT_TRUE(bytes.empty());
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

} // namespace
