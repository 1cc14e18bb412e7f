// SPDX-License-Identifier: MIT
// Reading the sound catalogue: from strings (a table of small documents) and
// from files. No samples or icons are loaded here, so no display is needed.
#include "SoundCatalogue.h"

#include "ScopedWorkDir.h"

#include <gtest/gtest.h>
#include <wx/file.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Expected sounds give ICON and FILENAME texts relative to "Sounds"; an empty
// text means the whole path stays empty.
struct ExpectedSound {
    // Order matters here: the tables below fill the four texts by position, as in {"Kick", "Bass
    // drum", "kick.bmp", "kick.wav"}.
    std::string name, description, icon, file;
};
struct ExpectedSet {
    std::string name;
    std::vector<ExpectedSound> sounds;
};
// One document and what the reader must make of it. Rows whose answer is false are used twice:
// once against an empty array and once against one that already holds a set.
struct ReaderCase {
    const char* label;
    const char* xml;
    bool answer;
    // Sets in document order. Rows with a false answer leave this empty, so they also demand that
    // nothing was added.
    std::vector<ExpectedSet> sets;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReaderCase. Without it a failing row would be shown as raw bytes instead of its label.
void PrintTo(const ReaderCase& c, std::ostream* os)
{
    *os << c.label;
}

// The literals in the tables are UTF-8, "Tambourín" among them. Converting them explicitly keeps
// the result independent of the locale the tests run in.
wxString U(const std::string& s)
{
    return wxString::FromUTF8(s.c_str());
}

// Builds the full path the reader should store. "hand/clap.bmp" becomes the work directory plus
// "/Sounds/hand/clap.bmp", "/home/me/kit/k.bmp" stays as it is, and an empty text must not turn
// into the bare folder path.
wxString ExpectedPath(const ScopedWorkDir& dir, const std::string& text)
{
    if (text.empty() || text[0] == '/') {
        return U(text);
    }
    return dir.Path() + "/Sounds/" + U(text);
}

// Compares the sets from firstSet on with the expected ones; those before it are only counted, and
// the caller checks their contents. A failed ASSERT leaves just this function, so the calling test
// goes on after it.
void ExpectCatalogue(const SoundSetArray& sets, const std::vector<ExpectedSet>& expected,
                     const ScopedWorkDir& dir, size_t firstSet = 0)
{
    // Has to be fatal, because the loop below indexes by the expected size. With one set already
    // there and two expected, the array must hold exactly 1 + 2 = 3.
    ASSERT_EQ(sets.size(), firstSet + expected.size());
    for (size_t s = 0; s < expected.size(); ++s) {
        const SoundSet& set = sets[firstSet + s];
        SCOPED_TRACE("set " + std::to_string(s));
        EXPECT_EQ(set.m_name, U(expected[s].name));
        // Fatal for the same reason: the inner loop would otherwise read past the end of a set
        // that is too short.
        ASSERT_EQ(set.m_sounds.size(), expected[s].sounds.size());
        for (size_t k = 0; k < expected[s].sounds.size(); ++k) {
            SCOPED_TRACE("sound " + std::to_string(k));
            const Sound& sound = set.m_sounds[k];
            const ExpectedSound& want = expected[s].sounds[k];
            EXPECT_EQ(sound.m_name, U(want.name));
            EXPECT_EQ(sound.m_description, U(want.description));
            EXPECT_EQ(sound.m_iconFile, ExpectedPath(dir, want.icon));
            EXPECT_EQ(sound.m_sampleFile, ExpectedPath(dir, want.file));
            // Reading fills in texts only, so both indexes must still hold the value that marks
            // nothing as loaded.
            EXPECT_EQ(sound.m_sampleIndex, -1);
            EXPECT_EQ(sound.m_iconIndex, -1);
        }
    }
}

// Snare and Clap have no DESCRIPTION on purpose: a missing element must give an empty text. The
// document is plain ASCII, so tests may also pass it without U().
const char* const kTwoSets = R"(<?xml version="1.0" encoding="UTF-8"?>
<DROVANASOUNDS>
  <SOUNDSETS>
    <SOUNDSET NAME="Drums">
      <SOUND>
        <NAME>Kick</NAME>
        <DESCRIPTION>Bass drum</DESCRIPTION>
        <ICON>kick.bmp</ICON>
        <FILENAME>kick.wav</FILENAME>
      </SOUND>
      <SOUND>
        <NAME>Snare</NAME>
        <ICON>snare.bmp</ICON>
        <FILENAME>snare.wav</FILENAME>
      </SOUND>
    </SOUNDSET>
    <SOUNDSET NAME="Hand">
      <SOUND><NAME>Clap</NAME><ICON>clap.bmp</ICON><FILENAME>clap.wav</FILENAME></SOUND>
    </SOUNDSET>
  </SOUNDSETS>
</DROVANASOUNDS>
)";

// What kTwoSets must read as; change the two together. It has to stay above kReaderCases, which
// copies it during static initialisation, and that runs in order of definition within a file.
const std::vector<ExpectedSet> kTwoSetsExpected = {
    {"Drums", {{"Kick", "Bass drum", "kick.bmp", "kick.wav"}, {"Snare", "", "snare.bmp", "snare.wav"}}},
    {"Hand", {{"Clap", "", "clap.bmp", "clap.wav"}}},
};

// Two rules run through the rows. The answer depends on whether the first SOUNDSETS holds anything
// at all: a comment, plain text or an unknown element is enough for true with no sets, while
// nothing or blanks alone gives false. And a set starts only at a SOUNDSET with an upper-case NAME
// attribute, although element names match in any case; without it the sounds go to the last set in
// the array, or are dropped when there is none.
const std::vector<ReaderCase> kReaderCases = {
    {"two sets in document order", kTwoSets, true, kTwoSetsExpected},
    {"element names in lower and mixed case",
     R"(<drovanaSounds><soundSets><SoundSet NAME="Drums">
          <sound><name>Kick</name><Description>d</Description><icon>k.bmp</icon><fileName>k.wav</fileName></sound>
        </SoundSet></soundSets></drovanaSounds>)",
     true, {{"Drums", {{"Kick", "d", "k.bmp", "k.wav"}}}}},
    {"lower-case name attribute starts no set: its sounds join the set before",
     R"(<DROVANASOUNDS><SOUNDSETS>
          <SOUNDSET NAME="Drums"><SOUND><NAME>Kick</NAME></SOUND></SOUNDSET>
          <SOUNDSET name="Hand"><SOUND><NAME>Clap</NAME></SOUND></SOUNDSET>
        </SOUNDSETS></DROVANASOUNDS>)",
     true, {{"Drums", {{"Kick", "", "", ""}, {"Clap", "", "", ""}}}}},
    {"second NAME wins",
     R"(<DROVANASOUNDS><SOUNDSETS><SOUNDSET NAME="S">
          <SOUND><NAME>First</NAME><NAME>Second</NAME><ICON>a.bmp</ICON><ICON>b.bmp</ICON></SOUND>
        </SOUNDSET></SOUNDSETS></DROVANASOUNDS>)",
     true, {{"S", {{"Second", "", "b.bmp", ""}}}}},
    {"last text piece of one element wins",
     R"(<DROVANASOUNDS><SOUNDSETS><SOUNDSET NAME="S">
          <SOUND><NAME>Fir<!-- split -->st</NAME><FILENAME>a.wav<B/>b.wav</FILENAME></SOUND>
        </SOUNDSET></SOUNDSETS></DROVANASOUNDS>)",
     true, {{"S", {{"st", "", "", "b.wav"}}}}},
    // Hand-edited catalogues: texts lose the blanks and line breaks around
    // them, never those inside.
    {"blanks around names, files and icons are trimmed",
     "<DROVANASOUNDS><SOUNDSETS><SOUNDSET NAME=\" Set \"><SOUND>"
     "<NAME>  Kick drum\n</NAME><ICON> k.bmp</ICON><FILENAME>k.wav\t </FILENAME></SOUND>"
     "</SOUNDSET></SOUNDSETS></DROVANASOUNDS>",
     true, {{"Set", {{"Kick drum", "", "k.bmp", "k.wav"}}}}},
    {"indented elements on lines of their own, CR LF endings",
     "<DROVANASOUNDS>\r\n<SOUNDSETS>\r\n  <SOUNDSET NAME=\"Hand\">\r\n    <SOUND>\r\n      <NAME>\r\n"
     "        Clap\r\n      </NAME>\r\n      <DESCRIPTION>\r\n        Two hands\r\n      </DESCRIPTION>\r\n"
     "      <ICON>\r\n        hand/clap.bmp\r\n      </ICON>\r\n      <FILENAME>\r\n        hand/clap one.wav\r\n"
     "      </FILENAME>\r\n    </SOUND>\r\n  </SOUNDSET>\r\n</SOUNDSETS>\r\n</DROVANASOUNDS>\r\n",
     true, {{"Hand", {{"Clap", "Two hands", "hand/clap.bmp", "hand/clap one.wav"}}}}},
    {"a line break inside a file name's element, around the name",
     "<DROVANASOUNDS><SOUNDSETS><SOUNDSET NAME=\"S\"><SOUND><NAME>K</NAME>"
     "<FILENAME>\nk.wav\n</FILENAME></SOUND></SOUNDSET></SOUNDSETS></DROVANASOUNDS>",
     true, {{"S", {{"K", "", "", "k.wav"}}}}},
    {"absolute paths (the user's catalogue) are kept as they are",
     R"(<DROVANASOUNDS><SOUNDSETS><SOUNDSET NAME="Mine" ADDED="1"><SOUND><NAME>K</NAME>
          <ICON> /home/me/kit/k.bmp </ICON><FILENAME>/home/me/kit/k.wav</FILENAME></SOUND>
        </SOUNDSET></SOUNDSETS></DROVANASOUNDS>)",
     true, {{"Mine", {{"K", "", "/home/me/kit/k.bmp", "/home/me/kit/k.wav"}}}}},
    {"texts of blanks only are empty",
     "<DROVANASOUNDS><SOUNDSETS><SOUNDSET NAME=\"S\"><SOUND><NAME> \n </NAME>"
     "<ICON>\t</ICON></SOUND></SOUNDSET></SOUNDSETS></DROVANASOUNDS>",
     true, {{"S", {{"", "", "", ""}}}}},
    {"entities and non-ASCII text",
     R"(<DROVANASOUNDS><SOUNDSETS><SOUNDSET NAME="R&amp;B">
          <SOUND><NAME>Tambourín</NAME><FILENAME>a &amp; b.wav</FILENAME></SOUND>
        </SOUNDSET></SOUNDSETS></DROVANASOUNDS>)",
     true, {{"R&B", {{"Tambourín", "", "", "a & b.wav"}}}}},
    {"only unknown elements under SOUNDSETS: true, no sets",
     R"(<DROVANASOUNDS><SOUNDSETS><GROUP NAME="x"><SOUND><NAME>K</NAME></SOUND></GROUP></SOUNDSETS></DROVANASOUNDS>)",
     true, {}},
    {"SOUNDSETS holding only a comment: true, no sets",
     R"(<DROVANASOUNDS><SOUNDSETS><!-- none yet --></SOUNDSETS></DROVANASOUNDS>)", true, {}},
    {"SOUNDSETS holding only text: true, no sets",
     R"(<DROVANASOUNDS><SOUNDSETS>none</SOUNDSETS></DROVANASOUNDS>)", true, {}},
    {"unknown elements skipped at every level",
     R"(<DROVANASOUNDS><INFO/><SOUNDSETS><NOTE/><SOUNDSET NAME="S"><EXTRA/>
          <SOUND><VOLUME>3</VOLUME><NAME>K</NAME></SOUND><GROUP><SOUND><NAME>deep</NAME></SOUND></GROUP>
        </SOUNDSET></SOUNDSETS></DROVANASOUNDS>)",
     true, {{"S", {{"K", "", "", ""}}}}},
    {"a sound before any set is skipped",
     R"(<DROVANASOUNDS><SOUNDSETS>
          <SOUNDSET><SOUND><NAME>Orphan</NAME></SOUND></SOUNDSET>
          <SOUNDSET NAME="S"><SOUND><NAME>K</NAME></SOUND></SOUNDSET>
        </SOUNDSETS></DROVANASOUNDS>)",
     true, {{"S", {{"K", "", "", ""}}}}},
    {"empty NAME attribute still starts a set, an empty SOUNDSET makes an empty set",
     R"(<DROVANASOUNDS><SOUNDSETS><SOUNDSET NAME=""/><SOUNDSET NAME="B"></SOUNDSET></SOUNDSETS></DROVANASOUNDS>)",
     true, {{"", {}}, {"B", {}}}},
    {"a sound with no fields",
     R"(<DROVANASOUNDS><SOUNDSETS><SOUNDSET NAME="S"><SOUND/><SOUND><ICON/></SOUND></SOUNDSET></SOUNDSETS></DROVANASOUNDS>)",
     true, {{"S", {{"", "", "", ""}, {"", "", "", ""}}}}},
    {"only the first SOUNDSETS is read",
     R"(<DROVANASOUNDS><SOUNDSETS><SOUNDSET NAME="A"/></SOUNDSETS>
          <SOUNDSETS><SOUNDSET NAME="B"/></SOUNDSETS></DROVANASOUNDS>)",
     true, {{"A", {}}}},
    {"SOUNDSETS need not be the root's first child",
     R"(<DROVANASOUNDS><!-- c --><ABOUT>x</ABOUT><SOUNDSETS><SOUNDSET NAME="A"/></SOUNDSETS></DROVANASOUNDS>)",
     true, {{"A", {}}}},
    {"empty SOUNDSETS", R"(<DROVANASOUNDS><SOUNDSETS/></DROVANASOUNDS>)", false, {}},
    {"SOUNDSETS holding only blanks", "<DROVANASOUNDS><SOUNDSETS>\n   \n</SOUNDSETS></DROVANASOUNDS>", false, {}},
    {"no SOUNDSETS", R"(<DROVANASOUNDS><SOUNDSET NAME="A"/></DROVANASOUNDS>)", false, {}},
    {"root of another name", R"(<SOUNDS><SOUNDSETS><SOUNDSET NAME="A"/></SOUNDSETS></SOUNDS>)", false, {}},
    {"SOUNDSETS as the root", R"(<SOUNDSETS><SOUNDSET NAME="A"/></SOUNDSETS>)", false, {}},
    {"not well formed", R"(<DROVANASOUNDS><SOUNDSETS><SOUNDSET NAME="A"></SOUNDSETS></DROVANASOUNDS>)", false, {}},
    {"empty text", "", false, {}},
};

// Keeps no state of its own; each row of the table arrives through GetParam() and runs as a
// separate test.
class CatalogueReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(CatalogueReader, AnswersAndSetsMatch)
{
    const ReaderCase& c = GetParam();
    // The reader is handed no directory, yet its paths must begin with dir.Path(). So this object
    // has to exist before the call and live until the comparison is done.
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.IsOk());
    SoundSetArray sets;
    // Not fatal, so that a wrong answer still gets its sets compared and the report shows both.
    EXPECT_EQ(LoadSoundCatalogueFromString(sets, U(c.xml)), c.answer);
    ExpectCatalogue(sets, c.sets, dir);
}

// The tests are numbered by row, from 0. A row inserted in the middle renumbers those after it,
// which matters to anyone who filters by number.
INSTANTIATE_TEST_SUITE_P(Documents, CatalogueReader, ::testing::ValuesIn(kReaderCases));

// Stands for a catalogue that is already in use. The sample index 4 differs from the -1 of a
// freshly read sound, so a reader that rebuilt or reset old entries would be noticed.
SoundSetArray CatalogueWithOneSet()
{
    SoundSetArray sets;
    sets.emplace_back("Existing");
    sets.back().m_sounds.emplace_back();
    sets.back().m_sounds.back().m_name = "Old";
    sets.back().m_sounds.back().m_sampleIndex = 4;
    return sets;
}

TEST(CatalogueReaderAppends, NewSetsComeAfterThoseAlreadyThere)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.IsOk());
    SoundSetArray sets = CatalogueWithOneSet();
    ASSERT_TRUE(LoadSoundCatalogueFromString(sets, kTwoSets));
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0].m_name, "Existing");
    ASSERT_EQ(sets[0].m_sounds.size(), 1u);
    EXPECT_EQ(sets[0].m_sounds[0].m_sampleIndex, 4);
    // Starts at index 1: sets[1] and sets[2] must equal the two sets of the document.
    ExpectCatalogue(sets, kTwoSetsExpected, dir, 1);
}

// The rule for unnamed sets looks at the array, not at the document. A SOUNDSET without NAME
// therefore extends a set that was there before the call, whereas with an empty array the same
// sound would be skipped.
TEST(CatalogueReaderAppends, UnnamedFirstSetJoinsTheLastSetAlreadyThere)
{
    SoundSetArray sets = CatalogueWithOneSet();
    ASSERT_TRUE(LoadSoundCatalogueFromString(
        sets, R"(<DROVANASOUNDS><SOUNDSETS><SOUNDSET><SOUND><NAME>New</NAME></SOUND></SOUNDSET></SOUNDSETS></DROVANASOUNDS>)"));
    // No set was added, but the existing one grew from one sound to two.
    ASSERT_EQ(sets.size(), 1u);
    ASSERT_EQ(sets[0].m_sounds.size(), 2u);
    EXPECT_EQ(sets[0].m_sounds[1].m_name, "New");
}

// Runs the false rows again, this time on a filled array. The table test starts from an empty one,
// so it could not tell a reader that clears the array before failing from one that leaves it
// alone.
TEST(CatalogueReaderAppends, FailureLeavesTheCatalogueAsItWas)
{
    for (const ReaderCase& c : kReaderCases) {
        if (c.answer) {
            continue;
        }
        SCOPED_TRACE(c.label);
        // Built anew for each row, so that damage done by one document cannot show up under the
        // label of the next.
        SoundSetArray sets = CatalogueWithOneSet();
        EXPECT_FALSE(LoadSoundCatalogueFromString(sets, U(c.xml)));
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0].m_name, "Existing");
        EXPECT_EQ(sets[0].m_sounds.size(), 1u);
    }
}

TEST(CatalogueFile, ReadsLikeTheStringAndRefusesWhatCannotBeRead)
{
    ScopedWorkDir dir;
    ASSERT_TRUE(dir.IsOk());
    // The Sounds folder must be there by the time the file is opened, since wxFile creates no
    // folders.
    const wxString good = dir.Child("Sounds/sounds.xml");
    {
        // The inner scope closes the file, so its contents are complete on disk before the reader
        // opens it.
        wxFile file(good, wxFile::write);
        // The bytes must match the encoding that the document declares in its first line.
        ASSERT_TRUE(file.Write(wxString(kTwoSets), wxConvUTF8));
    }
    SoundSetArray sets;
    EXPECT_TRUE(LoadSoundCatalogue(sets, good));
    ExpectCatalogue(sets, kTwoSetsExpected, dir);

    // Both elements are left open, so the file can be read but not parsed.
    const wxString broken = dir.Child("broken.xml");
    {
        wxFile file(broken, wxFile::write);
        ASSERT_TRUE(file.Write(wxString("<DROVANASOUNDS><SOUNDSETS>")));
    }
    // Four ways to fail: no such file, a folder, a malformed document and an empty path. All
    // entries must be wxString for the list's type to be deduced, hence wxString() for the empty
    // one.
    for (const wxString& path : {dir.Child("missing.xml"), dir.Child("Sounds"), broken, wxString()}) {
        SCOPED_TRACE(path.ToStdString());
        SoundSetArray untouched;
        EXPECT_FALSE(LoadSoundCatalogue(untouched, path));
        EXPECT_TRUE(untouched.empty());
    }
}

// Sounds and sets are held by value. The test changes or empties each original after copying it,
// so a copy that shared data with its source would show.
TEST(CatalogueRecords, CopiesCarryEveryField)
{
    Sound sound;
    EXPECT_FALSE(sound.IsSampleLoaded());
    EXPECT_FALSE(sound.IsIconLoaded());
    sound.m_name = "Kick";
    sound.m_iconFile = "/k.bmp";
    // Setting an index is all it takes to count as loaded; no sample or icon is involved.
    sound.m_sampleIndex = 2;
    sound.m_iconIndex = 5;
    SoundSet set("Drums");
    set.m_sounds.push_back(sound);
    sound.m_name = "changed later";

    SoundSetArray sets;
    sets.push_back(set);
    // Empties the source after the push: the array must still hold its own sound, named "Kick" and
    // not "changed later".
    set.m_sounds.clear();
    ASSERT_EQ(sets[0].m_sounds.size(), 1u);
    const Sound& copy = sets[0].m_sounds[0];
    EXPECT_EQ(copy.m_name, "Kick");
    EXPECT_EQ(copy.m_iconFile, "/k.bmp");
    EXPECT_TRUE(copy.IsSampleLoaded());
    EXPECT_TRUE(copy.IsIconLoaded());
    EXPECT_EQ(copy.m_sampleIndex, 2);

    // Reset() works on a second copy because the first is a const reference into the array. It
    // must clear the name and put both indexes back to not loaded.
    Sound reset = copy;
    EXPECT_TRUE(reset.Reset());
    EXPECT_TRUE(reset.m_name.empty());
    EXPECT_FALSE(reset.IsSampleLoaded());
    EXPECT_FALSE(reset.IsIconLoaded());
}

// The user's catalogue is written by the program and read back by the
// reader above: names with markup characters and the added flag survive.
TEST(CatalogueWriter, WhatIsWrittenReadsBackTheSame)
{
    SoundSetArray sets;
    // The set name is written as an attribute, so its double quotes need escaping as well as the
    // ampersand and angle brackets.
    sets.emplace_back(wxString::FromUTF8("R&B <\"live\"> Tambourín"));
    // Only the first of the two sets gets the flag, so a writer that marked all sets or none would
    // fail below.
    sets.back().m_userSet = true;
    Sound sound;
    sound.m_name = "Kick & 'Snare'";
    sound.m_description = "a < b";
    // An absolute path comes back unchanged, which is why this test needs no work directory. The
    // blank inside it must survive; the reader trims only at the ends.
    sound.m_sampleFile = "/home/me/my kit/kick.wav";
    sets.back().m_sounds.push_back(sound);
    // Has no sounds, yet must still be written: the size of 2 below counts it.
    sets.emplace_back(wxString("Shipped"));

    SoundSetArray read;
    ASSERT_TRUE(LoadSoundCatalogueFromString(read, FormatSoundCatalogue(sets)));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].m_name, sets[0].m_name);
    EXPECT_TRUE(read[0].m_userSet);
    EXPECT_FALSE(read[1].m_userSet);
    ASSERT_EQ(read[0].m_sounds.size(), 1u);
    EXPECT_EQ(read[0].m_sounds[0].m_name, sound.m_name);
    EXPECT_EQ(read[0].m_sounds[0].m_description, sound.m_description);
    EXPECT_EQ(read[0].m_sounds[0].m_sampleFile, sound.m_sampleFile);
    // An icon that was never set must come back empty and not as a path to the Sounds folder.
    EXPECT_EQ(read[0].m_sounds[0].m_iconFile, "");
}

// Characters XML cannot hold (control characters but tab, line feed and
// carriage return; U+FFFE, U+FFFF) are never written raw: the sound or set
// holding one is left out, and the rest of the catalogue reads back. Those
// XML can hold, escaped or not, read back as they were.
TEST(CatalogueWriter, WhatXmlCannotHoldIsLeftOutAndTheRestReadsBack)
{
    const auto soundOf = [](const wxString& name, const wxString& file) {
        Sound sound;
        sound.m_name = name;
        sound.m_sampleFile = file;
        return sound;
    };
    SoundSetArray sets(3);
    sets[0].m_name = "Kept";
    // The first and third sounds must go. The third has a harmless name and U+FFFF (bytes EF BF
    // BF) only in its path, so one bad field is enough. The second stays, but its carriage return
    // has to be written as a character reference, because an XML parser turns a raw one into a
    // line feed.
    sets[0].m_sounds = {soundOf("esc\x1b[31mred", "/k/esc\x1b[31mred.wav"), soundOf("line\rbreak\ttab", "/k/l.wav"),
                        soundOf("bell", wxString::FromUTF8("/k/b\xef\xbf\xbf.wav")),
                        soundOf("a & <b> \"c\"", "/k/a.wav")};
    // A bad set name takes the whole set with it, its good sound included. Leaving out just the
    // name would not do: by the reader's rule for unnamed sets, "fine" would then join "Kept".
    sets[1].m_name = "bad\x01set";
    sets[1].m_sounds = {soundOf("fine", "/k/fine.wav")};
    sets[2].m_name = "Also kept";
    sets[2].m_sounds = {soundOf("fine", "/k/fine.wav")};

    SoundSetArray read;
    ASSERT_TRUE(LoadSoundCatalogueFromString(read, FormatSoundCatalogue(sets)));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].m_name, "Kept");
    // Four sounds less the two with forbidden characters; a third one here would mean that the
    // sound of the dropped set had moved in.
    ASSERT_EQ(read[0].m_sounds.size(), 2u);
    EXPECT_EQ(read[0].m_sounds[0].m_name, "line\rbreak\ttab");
    EXPECT_EQ(read[0].m_sounds[1].m_name, "a & <b> \"c\"");
    // The set after the dropped one moves up from index 2 to 1.
    EXPECT_EQ(read[1].m_name, "Also kept");
}

} // namespace
