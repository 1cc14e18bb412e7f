// SPDX-License-Identifier: MIT
// Export MIDI as the command line runs it, without a display: a shipped
// example with the shipped catalogue and its General MIDI notes, read back by
// python3-mido; and the failures, which name the file and the reason.
#include "MidiExport.h"

#include "MidiDump.h"
#include "TempFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class MidiExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The command line exports MIDI without a display: none is offered.
        wxUnsetEnv("DISPLAY");
        wxSetEnv("DROVANA_DATA_DIR", SourceDir());
    }
    void TearDown() override { wxUnsetEnv("DROVANA_DATA_DIR"); }

    static wxString Example(const char* name) { return SourceDir() + "/Examples/" + name; }

    TempFolder m_folder;
};

// "Polyrhythm 3 against 2": tempo 500 ms; wheel 1 plays the cowbell (sample
// 15, GM 56) three times in 2 beats, volumes high, medium, medium, 16 turns;
// wheel 2 the open conga (sample 13, GM 63) on every beat, high and medium,
// 16 turns.
TEST_F(MidiExportTest, AShippedExampleBecomesTheNotesOfItsSounds)
{
    const std::string path = m_folder.Path("poly.mid");
    wxString error;
    wxString warning = "stale";
    ASSERT_TRUE(ExportMidiFile(Example("Polyrhythm 3 against 2.dv"), wxString::FromUTF8(path), error, warning))
        << error;
    EXPECT_TRUE(warning.empty()) << warning;

    const MidiDump dump = DumpMidi(path);
    ASSERT_EQ(dump.exitCode, 0);
    EXPECT_EQ(dump.lines.front(), "type 1 960 3");
    EXPECT_EQ(LinesStartingWith(dump, "0 "), (std::vector<std::string>{"0 0 tempo 500000"}));

    struct Track
    {
        const char* prefix;
        int note;
        int ticksPerStep;
        std::vector<int> velocities; // by slot, play order
        int steps;
    };
    for (const Track& track : {Track{"1 ", 56, 640, {127, 90, 90}, 48}, Track{"2 ", 63, 960, {127, 90}, 32}}) {
        std::vector<std::string> expected;
        for (int step = 0; step < track.steps; ++step) {
            const int velocity = track.velocities[static_cast<size_t>(step) % track.velocities.size()];
            const std::string at = std::string(track.prefix) + std::to_string(step * track.ticksPerStep);
            const std::string end = std::string(track.prefix) + std::to_string((step + 1) * track.ticksPerStep);
            expected.push_back(at + " on 10 " + std::to_string(track.note) + " " + std::to_string(velocity));
            expected.push_back(end + " off 10 " + std::to_string(track.note) + " 64");
        }
        EXPECT_EQ(LinesStartingWith(dump, track.prefix), expected) << track.prefix;
    }
}

TEST_F(MidiExportTest, FailuresNameTheFileAndTheReasonAndWriteNothing)
{
    struct Case
    {
        const char* name;
        wxString rhythm;
        wxString out;
        wxString named;
        const char* reason;
    };
    const wxString missingFolder = wxString::FromUTF8(m_folder.Path("no-such-folder/out.mid"));
    const wxString missingRhythm = wxString::FromUTF8(m_folder.Path("gone.dv"));
    const wxString folderInTheWay = wxString::FromUTF8(m_folder.Root());
    const Case cases[] = {
        {"missing folder", Example("Tresillo.dv"), missingFolder, missingFolder, "No such file or directory"},
        {"a folder in the way", Example("Tresillo.dv"), folderInTheWay, folderInTheWay, "it is a folder"},
        {"missing rhythm", missingRhythm, wxString::FromUTF8(m_folder.Path("a.mid")), missingRhythm,
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        wxString error;
        wxString warning;
        EXPECT_FALSE(ExportMidiFile(c.rhythm, c.out, error, warning)) << c.name;
        EXPECT_TRUE(error.Contains(c.named)) << c.name << ": " << error;
        EXPECT_TRUE(error.Contains(c.reason)) << c.name << ": " << error;
    }
    EXPECT_EQ(m_folder.Entries(), std::set<std::string>{});
}

// A data folder whose catalogue has no notes file beside it: the file is
// still written, every sound is left out, and the warning says both.
TEST_F(MidiExportTest, WithoutTheNotesFileEverySoundIsLeftOutWithAWarning)
{
    const std::string data = m_folder.Path("data");
    std::filesystem::create_directories(data + "/Sounds");
    std::filesystem::copy_file((SourceDir() + "/Sounds/sounds.xml").ToStdString(), data + "/Sounds/sounds.xml");
    wxSetEnv("DROVANA_DATA_DIR", wxString::FromUTF8(data));
    const std::string path = m_folder.Path("out.mid");
    wxString error;
    wxString warning;
    ASSERT_TRUE(ExportMidiFile(Example("Polyrhythm 3 against 2.dv"), wxString::FromUTF8(path), error, warning))
        << error;
    EXPECT_TRUE(warning.Contains("gm-notes.xml")) << warning;
    EXPECT_TRUE(warning.Contains("Cowbell")) << warning;
    EXPECT_TRUE(warning.Contains("Conga Open")) << warning;
    const MidiDump dump = DumpMidi(path);
    ASSERT_EQ(dump.exitCode, 0);
    EXPECT_EQ(dump.lines.front(), "type 1 960 3");
    EXPECT_TRUE(LinesStartingWith(dump, "1 ").empty());
    EXPECT_TRUE(LinesStartingWith(dump, "2 ").empty());
}

} // namespace

// A sound the user added plays its own General MIDI note (the catalogue's
// GMNOTE, or the guess from its name); one without a note is still left out
// and named.
TEST_F(MidiExportTest, AUsersSoundsAreWrittenWithTheirNotes)
{
    SoundSetArray sets(1, SoundSet(wxString("Mine")));
    sets[0].m_userSet = true;
    sets[0].m_sounds.resize(2);
    sets[0].m_sounds[0].m_name = "Thump";
    sets[0].m_sounds[0].m_sampleFile = "/home/someone/thump.wav";
    sets[0].m_sounds[0].m_gmNote = 41;
    sets[0].m_sounds[1].m_name = "Pad";
    sets[0].m_sounds[1].m_sampleFile = "/home/someone/pad.wav";
    wxString problem;
    const std::vector<SampleNote> notes = MidiExport::CatalogueNotes(sets, problem);
    EXPECT_TRUE(problem.empty()) << problem;

    Rhythm rhythm;
    rhythm.m_tempo = 500;
    WheelRhythm wheel;
    wheel.m_loopCount = 1;
    wheel.m_icons = {1, 1};
    wheel.m_samples = {0, 1};
    wheel.m_volumes = {255, 255};
    rhythm.m_wheels.push_back(wheel);
    const std::string path = m_folder.Path("mine.mid");
    wxString error;
    wxString warning;
    ASSERT_TRUE(MidiExport::Write(rhythm, notes, wxString::FromUTF8(path), error, warning)) << error;
    EXPECT_NE(warning.Find("Pad"), wxNOT_FOUND) << warning;
    EXPECT_EQ(warning.Find("Thump"), wxNOT_FOUND) << warning;
    const MidiDump dump = DumpMidi(path);
    ASSERT_EQ(dump.exitCode, 0);
    EXPECT_EQ(LinesStartingWith(dump, "1 "), (std::vector<std::string>{"1 0 on 10 41 127", "1 960 off 10 41 64"}));
}
