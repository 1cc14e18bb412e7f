// SPDX-License-Identifier: MIT
// Reading a Hydrogen kit's drumkit.xml from text: a table of small kits in
// the layouts kits come in, and the texts that are no kit.
#include "HydrogenDrumkit.h"

#include <gtest/gtest.h>
#include <wx/arrstr.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Feeds XML text straight to HydrogenDrumkit::Parse and checks the set, the problem text and the
// left-out notes it hands back, with no kit on disk. The table rows go through one parameterized
// test, which splits on the expected answer: a refused text must leave its outputs alone and give
// a reason, while a read one must match name, sounds and notes. Two further tests build their XML
// in code, since they depend on the parser's limits. This folder is shared by them all: it is the
// base of the expected sample paths, appears in the notes, and its last part, "Studio", is the
// fallback kit name.
const char* const kFolder = "/kits/Studio";

// One row of the table: the input text and what Parse must make of it.
struct KitCase
{
    const char* label;
    const char* xml;
    // The expected return value of Parse. When false, setName and sounds stay empty in the row,
    // because the test returns before reading them.
    bool answer;
    std::string setName;
    // Sound name and sample path relative to kFolder (absolute when it starts with "/").
    std::vector<std::pair<std::string, std::string>> sounds;
    // In problem when refused; when read, in the notes on what was left out
    // (empty: no notes).
    std::string problem;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KitCase. Without it, a failing row would be shown as raw bytes instead of its label.
void PrintTo(const KitCase& c, std::ostream* os)
{
    *os << c.label;
}

// Expected paths are in resolved form: "sub/../snare.wav" stays within the kit and is expected as
// "snare.wav". By contrast "sub/../../../etc/passwd" enters sub, leaves it, then climbs past
// Studio and kits to end at /etc/passwd, so it is left out.
const KitCase kCases[] = {
    {"layers in the instrument, the first layer wins",
     R"(<drumkit_info><name>Studio Kit</name><instrumentList>
          <instrument><id>0</id><name>Kick</name>
            <layer><min>0</min><filename>kick_soft.wav</filename></layer>
            <layer><filename>kick_hard.wav</filename></layer></instrument>
          <instrument><id>1</id><name>Snare</name><layer><filename>sub/snare.flac</filename></layer></instrument>
        </instrumentList></drumkit_info>)",
     true, "Studio Kit", {{"Kick", "kick_soft.wav"}, {"Snare", "sub/snare.flac"}}, ""},
    {"layers in an instrument component, with the drumkit namespace",
     R"(<drumkit_info xmlns="http://www.hydrogen-music.org/drumkit"><name>New</name><instrumentList>
          <instrument><name>Ride</name><instrumentComponent><component_id>0</component_id>
            <layer><filename>ride.wav</filename></layer></instrumentComponent></instrument>
        </instrumentList></drumkit_info>)",
     true, "New", {{"Ride", "ride.wav"}}, ""},
    {"the oldest kits name the file in the instrument",
     R"(<drumkit_info><name>Old</name><instrumentList>
          <instrument><name>Hat</name><filename>hat.wav</filename></instrument>
        </instrumentList></drumkit_info>)",
     true, "Old", {{"Hat", "hat.wav"}}, ""},
    {"instruments without a sample are passed over, names and files trimmed",
     "<drumkit_info><name>\n  Spaced Kit \n</name><instrumentList>"
     "<instrument><name>Silent</name></instrument>"
     "<instrument><name>  Clap\n</name><layer><filename>\n   clap.wav  </filename></layer></instrument>"
     "</instrumentList></drumkit_info>",
     true, "Spaced Kit", {{"Clap", "clap.wav"}}, ""},
    {"no kit name: the folder's; no instrument name: the file's",
     R"(<drumkit_info><instrumentList>
          <instrument><layer><filename>sub/tom low.wav</filename></layer></instrument>
        </instrumentList></drumkit_info>)",
     true, "Studio", {{"tom low", "sub/tom low.wav"}}, ""},
    // Only the kit's own files: a kit must not make the program open any
    // file elsewhere.
    {"files outside the kit's folder are left out",
     R"(<drumkit_info><name>Escape</name><instrumentList>
          <instrument><name>Shadow</name><filename>/etc/shadow</filename></instrument>
          <instrument><name>Up</name><filename>../Other/kick.wav</filename></instrument>
          <instrument><name>Deep up</name><filename>sub/../../../etc/passwd</filename></instrument>
          <instrument><name>Home</name><filename>~/kick.wav</filename></instrument>
          <instrument><name>Down and up</name><filename>sub/../snare.wav</filename></instrument>
          <instrument><name>Dot</name><filename>./hat.wav</filename></instrument>
        </instrumentList></drumkit_info>)",
     true, "Escape", {{"Home", "~/kick.wav"}, {"Down and up", "snare.wav"}, {"Dot", "hat.wav"}},
     "3 instrument(s) name a file outside the kit's folder /kits/Studio and are left out:\n"
     "Shadow: /etc/shadow\nUp: ../Other/kick.wav\nDeep up: sub/../../../etc/passwd"},
    {"every file outside the kit's folder",
     R"(<drumkit_info><name>Away</name><instrumentList>
          <instrument><name>Root</name><filename>/kick.wav</filename></instrument>
          <instrument><name>Up</name><filename>..</filename></instrument>
        </instrumentList></drumkit_info>)",
     false, "", {}, "inside the kit's folder.\n2 instrument(s) name a file outside the kit's folder /kits/Studio "
                   "and are left out:\nRoot: /kick.wav\nUp: .."},
    {"a file name starting with a tilde is the kit's file, not a home folder",
     R"(<drumkit_info><name>Tilde</name><instrumentList>
          <instrument><name>Snare</name><layer><filename>~nobody-here/hard.flac</filename></layer></instrument>
        </instrumentList></drumkit_info>)",
     true, "Tilde", {{"Snare", "~nobody-here/hard.flac"}}, ""},
    {"no instrument with a sample",
     R"(<drumkit_info><name>Bare</name><instrumentList><instrument><name>A</name></instrument>
        </instrumentList></drumkit_info>)",
     false, "", {}, "names no instrument with a sample"},
    {"another document", R"(<song><name>x</name></song>)", false, "", {}, "does not describe a drumkit"},
    {"not well formed", R"(<drumkit_info><name>x</drumkit_info>)", false, "", {}, "not well-formed"},
    {"empty text", "", false, "", {}, "not well-formed"},
};

class HydrogenDrumkitParse : public ::testing::TestWithParam<KitCase> {};

// Runs once per table row.
TEST_P(HydrogenDrumkitParse, SetMatchesOrTheReasonIsGiven)
{
    const KitCase& c = GetParam();
    // The set starts with a recognizable name, so a refused text that still wrote to it is
    // noticed, and a read one has to replace the name.
    SoundSet set(wxString("untouched"));
    wxString problem;
    wxArrayString leftOut;
    // Fatal on a mismatch, because the branch below relies on Parse having answered as the row
    // says.
    ASSERT_EQ(HydrogenDrumkit::Parse(wxString::FromUTF8(c.xml), kFolder, set, problem, leftOut), c.answer)
        << problem;
    if (!c.answer) {
        EXPECT_EQ(set.m_name, "untouched");
        EXPECT_TRUE(set.m_sounds.empty());
        // Holds even when instruments were dropped on the way: in the row where every file lies
        // outside the folder, the notes are expected inside problem instead.
        EXPECT_TRUE(leftOut.empty());
        // A substring search, so a row needs to quote only the telling part of the message.
        EXPECT_NE(problem.Find(wxString::FromUTF8(c.problem.c_str())), wxNOT_FOUND) << problem;
        return;
    }
    // The zero character switches off wxJoin's escaping, so the notes are joined exactly as they
    // are. With no notes the result is an empty string, which matches the rows whose problem is
    // "".
    EXPECT_EQ(wxJoin(leftOut, '\n', wxChar(0)), wxString::FromUTF8(c.problem.c_str()));
    EXPECT_EQ(set.m_name, wxString::FromUTF8(c.setName.c_str()));
    // Fatal, as the loop indexes both lists by the same k.
    ASSERT_EQ(set.m_sounds.size(), c.sounds.size());
    for (std::size_t k = 0; k < c.sounds.size(); ++k) {
        const std::string& file = c.sounds[k].second;
        // For example "~/kick.wav" gives "/kits/Studio/~/kick.wav": the tilde stays an ordinary
        // folder name.
        const std::string path = file[0] == '/' ? file : std::string(kFolder) + "/" + file;
        EXPECT_EQ(set.m_sounds[k].m_name, wxString::FromUTF8(c.sounds[k].first.c_str()));
        EXPECT_EQ(set.m_sounds[k].m_sampleFile, wxString::FromUTF8(path.c_str()));
        // Kits bring no pictures: their icons are drawn.
        EXPECT_TRUE(set.m_sounds[k].m_iconFile.empty());
    }
}

// Without a name generator the tests are numbered by row, so a row inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Kits, HydrogenDrumkitParse, ::testing::ValuesIn(kCases));

// A kit of thousands of instruments is cut to the first that have a sample,
// and the note says so with the numbers.
TEST(HydrogenDrumkitLimits, InstrumentsBeyondTheLimitAreLeftOut)
{
    const std::size_t limit = HydrogenDrumkit::kMaxInstruments;
    // The texts expected below spell out 256 and "Pad 255", so a changed limit stops here first.
    ASSERT_EQ(limit, 256u);
    std::string xml = "<drumkit_info><name>Huge</name><instrumentList>";
    // An instrument without a sample must not use up a place. If it did, the last sound kept would
    // be Pad 254.
    xml += "<instrument><name>Silent</name></instrument>";
    // Makes 300 instruments, Pad 0 to Pad 299: the first 256 fit and 44 remain for the note. They
    // all share one file, so equal sample paths must not be merged.
    for (std::size_t i = 0; i < limit + 44; ++i) {
        xml += "<instrument><name>Pad " + std::to_string(i) + "</name><filename>pad.wav</filename></instrument>";
    }
    xml += "</instrumentList></drumkit_info>";
    SoundSet set;
    wxString problem;
    wxArrayString leftOut;
    ASSERT_TRUE(HydrogenDrumkit::Parse(wxString::FromUTF8(xml.c_str()), kFolder, set, problem, leftOut)) << problem;
    ASSERT_EQ(set.m_sounds.size(), limit);
    EXPECT_EQ(set.m_sounds.back().m_name, "Pad 255");
    // One summary note is expected, not one for each of the 44.
    ASSERT_EQ(leftOut.size(), 1u);
    EXPECT_EQ(leftOut[0], "/kits/Studio/drumkit.xml has 44 more instrument(s) with a sample after the first 256, "
                          "which are left out: a set holds at most 256 sounds.");
}

// Long texts do not cost more than their length: a kit with a comment and
// a name of megabytes (under the file limit) reads.
TEST(HydrogenDrumkitLimits, LongTextsRead)
{
    // Half the limit here and a quarter for the name leave the last quarter for the tags.
    const std::string comment = "<!--" + std::string(HydrogenDrumkit::kMaxFileBytes / 2, 'c') + "-->";
    const std::string name(HydrogenDrumkit::kMaxFileBytes / 4, 'n');
    const std::string xml = "<drumkit_info>" + comment + "<name>" + name +
                            "</name><instrumentList><instrument><name>A &amp; B</name><filename>a.wav</filename>"
                            "</instrument></instrumentList></drumkit_info>";
    SoundSet set;
    wxString problem;
    wxArrayString leftOut;
    ASSERT_TRUE(HydrogenDrumkit::Parse(wxString::FromUTF8(xml.c_str()), kFolder, set, problem, leftOut)) << problem;
    // Comparing lengths keeps megabytes of text out of a failure message. The name is plain ASCII,
    // so bytes and characters count the same.
    EXPECT_EQ(set.m_name.size(), name.size());
    ASSERT_EQ(set.m_sounds.size(), 1u);
    // The entity must come back as a single character, with the text on both sides of it kept.
    EXPECT_EQ(set.m_sounds[0].m_name, "A & B");
}

} // namespace
