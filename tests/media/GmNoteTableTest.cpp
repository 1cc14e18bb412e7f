// SPDX-License-Identifier: MIT
// The General MIDI notes beside the catalogue: the side file's reader, from
// text and from the shipped file, and the notes by sample index.
#include "GmNoteTable.h"

#include "DataFolder.h"
#include "GmNoteGuess.h"
#include "SoundCatalogue.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

#include <map>
#include <string>

namespace {

// Checks the ways a sound can get its percussion note: from the XML side file, from a guess at its
// name, and from the note stored in a user's catalogue. Side file entries are looked up by file
// name and then lined up with the catalogue's sounds, one result for each sound in catalogue
// order. In all of them -1 stands for a sound without a note, and notes read from a file must lie
// in 35 to 81. The test on shipped sounds points the data folder variable at the source tree
// before it asks for a path.
const char* const kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Wraps the entries in the XML header and the expected root. Cases about the root itself build
// their text by hand.
wxString Document(const std::string& body)
{
    return wxString::FromUTF8(std::string(kHead) + "<DROVANAGMNOTES>" + body + "</DROVANAGMNOTES>");
}

TEST(GmNoteTable, ParsesEntriesAndLeavesOutTheDamagedOnes)
{
    struct Case
    {
        const char* name;
        wxString text;
        bool parses;
        std::map<std::string, int> notes; // every entry kept
        size_t skipped;
    };
    // A damaged entry costs only itself: it is counted as skipped and the rest is kept, as with
    // the note 40 after four bad ones. A second entry for the same file counts as skipped too, but
    // an unknown element does not. Only a wrong root or broken XML fails the whole text. The last
    // case keeps 60 characters: 38 of header, 16 of root and then just "<SOUND".
    const Case cases[] = {
        {"two entries", Document("<SOUND FILENAME=\"a/kick.wav\" NOTE=\"36\"/><SOUND FILENAME=\"b/c.wav\" NOTE=\"81\"/>"),
         true, {{"a/kick.wav", 36}, {"b/c.wav", 81}}, 0},
        {"names in any letter case, blanks around the note",
         wxString::FromUTF8(std::string(kHead) +
                            "<drovanaGmNotes><sound filename=\"k.wav\" note=\" 35 \"/></drovanaGmNotes>"),
         true, {{"k.wav", 35}}, 0},
        {"empty list", Document(""), true, {}, 0},
        {"notes outside 35..81 or not numbers",
         Document("<SOUND FILENAME=\"x.wav\" NOTE=\"34\"/><SOUND FILENAME=\"y.wav\" NOTE=\"82\"/>"
                  "<SOUND FILENAME=\"z.wav\" NOTE=\"4x\"/><SOUND FILENAME=\"w.wav\"/><SOUND FILENAME=\"v.wav\" NOTE=\"40\"/>"),
         true, {{"v.wav", 40}}, 4},
        {"no file name", Document("<SOUND NOTE=\"40\"/><SOUND FILENAME=\"\" NOTE=\"40\"/>"), true, {}, 2},
        {"a file twice: the first counts",
         Document("<SOUND FILENAME=\"k.wav\" NOTE=\"36\"/><SOUND FILENAME=\"k.wav\" NOTE=\"40\"/>"), true,
         {{"k.wav", 36}}, 1},
        {"unknown elements are passed over", Document("<OTHER/><SOUND FILENAME=\"k.wav\" NOTE=\"36\"><X/></SOUND>"),
         true, {{"k.wav", 36}}, 0},
        {"another root", wxString::FromUTF8(std::string(kHead) + "<DROVANASOUNDS/>"), false, {}, 0},
        {"not XML", "36 kick", false, {}, 0},
        {"cut short", Document("<SOUND FILENAME=\"k.wav\" NOTE=\"36\"/>").Left(60), false, {}, 0},
    };
    for (const Case& c : cases) {
        GmNoteTable table;
        wxString problem;
        EXPECT_EQ(table.Parse(c.text, problem), c.parses) << c.name;
        // The problem text is for a failed parse only; skipped entries alone must leave it empty.
        EXPECT_EQ(problem.empty(), c.parses) << c.name;
        EXPECT_EQ(table.GetCount(), c.notes.size()) << c.name;
        for (const auto& [file, note] : c.notes) {
            EXPECT_EQ(table.NoteOf(wxString::FromUTF8(file)), note) << c.name << " " << file;
        }
        EXPECT_EQ(table.GetSkipped().GetCount(), c.skipped) << c.name;
    }
}

TEST(GmNoteTable, AFileThatCannotBeReadIsNamed)
{
    GmNoteTable table;
    wxString problem;
    // The folder in between does not exist either, so the load is sure to fail.
    const wxString missing = SourceDir() + "/no-such-folder/gm-notes.xml";
    EXPECT_FALSE(table.Load(missing, problem));
    EXPECT_TRUE(problem.Contains(missing)) << problem;
    // After a failed load the table still answers, with no note for any name asked.
    EXPECT_EQ(table.NoteOf("acoustic/kick.wav"), -1);
}

// Every shipped sound has the note it was rendered from (tools/kits.py), and
// the notes follow the sample indices the program gives the sounds.
TEST(GmNoteTable, EveryShippedSoundHasItsNoteBySampleIndex)
{
    // Must come before DataFolderPath, which looks the folder up through this variable.
    wxSetEnv("DROVANA_DATA_DIR", SourceDir());
    const wxString folder = DataFolderPath("Sounds");
    GmNoteTable table;
    wxString problem;
    ASSERT_TRUE(table.Load(folder + "gm-notes.xml", problem)) << problem;
    EXPECT_TRUE(table.GetSkipped().IsEmpty());

    SoundSetArray sets;
    ASSERT_TRUE(LoadSoundCatalogue(sets, folder + "sounds.xml"));
    // The folder is passed along because the side file names sounds relative to it, as in
    // "acoustic/kick.wav".
    const std::vector<SampleNote> notes = table.NotesBySample(sets, folder);
    size_t count = 0;
    for (const SoundSet& set : sets) {
        count += set.m_sounds.size();
    }
    // Every sound of every set has its place in the result, noted or not, so a position can serve
    // as the sample index.
    ASSERT_EQ(notes.size(), count);
    // The lower bound also rules out -1, so this shows that no shipped sound lacks a note.
    for (const SampleNote& note : notes) {
        EXPECT_GE(note.note, GmNoteTable::kLowestNote) << note.name;
        EXPECT_LE(note.note, GmNoteTable::kHighestNote) << note.name;
    }
    // Spot checks against the General MIDI percussion map, across the sets.
    const std::map<std::string, int> known = {{"Kick", 36}, {"Rim", 37},      {"Snare", 38},   {"Hat", 42},
                                              {"Crash", 49}, {"Cowbell", 56}, {"Claves", 75},  {"808 Clap", 39},
                                              {"Block", 76}, {"Maracas", 70}, {"E-Snare", 40}, {"Guiro", 74}};
    // Going through the notes and not the map checks a name again each time another set uses it.
    for (const SampleNote& note : notes) {
        const auto found = known.find(note.name);
        if (found != known.end()) {
            EXPECT_EQ(note.note, found->second) << note.name;
        }
    }
    EXPECT_EQ(notes.front().name, "Kick");

    // A sound outside the shipped folder has no note, whatever its file is called.
    SoundSetArray elsewhere(1, SoundSet(wxString("Mine")));
    elsewhere[0].m_sounds.emplace_back();
    elsewhere[0].m_sounds[0].m_name = "My Kick";
    // The path ends just like a shipped file's, so only its folder can tell the two apart. The
    // sound still gets its place and its name in the result, with -1 as the note.
    elsewhere[0].m_sounds[0].m_sampleFile = "/home/someone/kits/acoustic/kick.wav";
    const std::vector<SampleNote> mine = table.NotesBySample(elsewhere, folder);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].note, -1);
    EXPECT_EQ(mine[0].name, "My Kick");
}

} // namespace

// The note a sound the user added is guessed from its name: the more
// particular name first, abbreviations only as whole words, any case.
TEST(GmNoteGuess, TheNameOfASoundSuggestsItsGeneralMidiNote)
{
    // Particular names must be tried before general ones: "Electric Snare" gives 40 and not the 38
    // of "Snare", and "Floor Tom" gives 41 and not 47. An underscore ends a word, so "BD_01" still
    // counts as "BD". A name that suggests nothing gives -1.
    const std::pair<const char*, int> cases[] = {
        {"Kick", 36},         {"BD_01", 36},       {"bass drum 2", 36}, {"Kicks", 36},      {"Snare", 38},
        {"SD", 38},           {"Electric Snare", 40}, {"Rim", 37},      {"Side Stick", 37}, {"808 Clap", 39},
        {"Closed Hat", 42},   {"hi-hat", 42},      {"HH", 42},          {"Open Hat", 46},   {"open hihat 3", 46},
        {"Pedal Hat", 44},    {"Floor Tom", 41},   {"Low Tom", 45},     {"Tom", 47},        {"Hi Tom", 50},
        {"Crash", 49},        {"Ride", 51},        {"Ride Bell", 53},   {"China", 52},      {"Splash", 55},
        {"Cowbell", 56},      {"Tambourine", 54},  {"Claves", 75},      {"Wood Block", 76}, {"Shaker", 70},
        {"Maracas", 70},      {"Low Conga", 64},   {"Triangle", 81},    {"Pad", -1},        {"", -1},
        {"Chord stab", -1},
    };
    for (const auto& [name, note] : cases) {
        EXPECT_EQ(GuessGmNote(name), note) << name;
    }
}

// A catalogue keeps the note of a user's sound (GMNOTE), and reads back
// only a percussion note.
TEST(GmNoteGuess, TheCatalogueKeepsAUsersNote)
{
    SoundSetArray sets(1, SoundSet(wxString("Mine")));
    sets[0].m_userSet = true;
    sets[0].m_sounds.resize(2);
    sets[0].m_sounds[0].m_name = "Thump";
    sets[0].m_sounds[0].m_sampleFile = "/home/someone/thump.wav";
    // 41 lies within 35 to 81 and so survives the round trip. The second sound is given no note
    // and must come back with -1.
    sets[0].m_sounds[0].m_gmNote = 41;
    sets[0].m_sounds[1].m_name = "Pad";
    sets[0].m_sounds[1].m_sampleFile = "/home/someone/pad.wav";
    SoundSetArray back;
    ASSERT_TRUE(LoadSoundCatalogueFromString(back, FormatSoundCatalogue(sets)));
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0].m_sounds.size(), 2u);
    EXPECT_EQ(back[0].m_sounds[0].m_gmNote, 41);
    EXPECT_EQ(back[0].m_sounds[1].m_gmNote, -1);

    // "12" and "82" are numbers outside 35 to 81, and the others are not whole numbers. The
    // catalogue still loads each time, and the sound only loses its note.
    for (const char* text : {"12", "82", "kick", "", "36.5"}) {
        SoundSetArray read;
        const wxString document = wxString("<DROVANASOUNDS><SOUNDSETS><SOUNDSET NAME=\"Mine\"><SOUND><NAME>X</NAME>"
                                           "<FILENAME>/x.wav</FILENAME><GMNOTE>") +
                                  text + "</GMNOTE></SOUND></SOUNDSET></SOUNDSETS></DROVANASOUNDS>";
        ASSERT_TRUE(LoadSoundCatalogueFromString(read, document)) << text;
        EXPECT_EQ(read[0].m_sounds[0].m_gmNote, -1) << text;
    }
}
