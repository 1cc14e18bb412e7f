// SPDX-License-Identifier: MIT
#include "ExampleRhythms.h"

#include "RhythmReader.h"
#include "SoundCatalogue.h"
#include "TempFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Lists `.dv` files in a temporary folder to pin which names count and how they are ordered, then
// lists the shipped examples and parses each one. The second test loads the sound catalogue first,
// because its number of sounds bounds the sample numbers the rhythms may use. The labels and paths
// from the listing lead into the per-wheel checks, so a listing mistake shows before any rhythm is
// read.
std::vector<std::string> Labels(const std::vector<ExampleRhythm>& examples)
{
    std::vector<std::string> labels;
    for (const ExampleRhythm& example : examples) {
        labels.push_back(example.label.ToStdString());
    }
    return labels;
}

TEST(ExampleRhythmsTest, ListsTheRhythmFilesOfTheFolderByName)
{
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    // The names cover the edges of the filter: `c.DV` counts despite its capitals, while `dv` has
    // no dot and `a.dv.bak` only contains the extension, so both stay out.
    for (const char* name : {"b.dv", "A & B.dv", "c.DV", "notes.txt", "dv", "a.dv.bak"}) {
        std::ofstream(folder.Path(name)) << "1\n";
    }
    // A directory must stay out of the list even though its name ends in `.dv`.
    ASSERT_TRUE(wxMkdir(folder.Path("folder.dv")));

    const std::vector<ExampleRhythm> examples = ExampleRhythms::List(folder.Root());
    EXPECT_EQ(Labels(examples), (std::vector<std::string>{"A & B", "b", "c"}));
    // A fatal check, since the next line indexes the second entry.
    ASSERT_EQ(examples.size(), 3u);
    EXPECT_EQ(examples[1].path, folder.Path("b.dv"));

    EXPECT_TRUE(ExampleRhythms::List(folder.Path("missing")).empty());
    EXPECT_TRUE(ExampleRhythms::List(wxString()).empty());
}

// The shipped examples read as rhythms whose every sound is one of the
// shipped catalogue, each slot showing the picture of the sound it plays.
TEST(ExampleRhythmsTest, ShippedExamplesAreRhythmsOfTheShippedSounds)
{
    const wxString root = SourceDir();
    SoundSetArray sets;
    ASSERT_TRUE(LoadSoundCatalogue(sets, root + "/Sounds/sounds.xml"));
    // Samples are numbered through all sets together, so the sum is the first number that is out
    // of range.
    int soundCount = 0;
    for (const SoundSet& set : sets) {
        soundCount += static_cast<int>(set.m_sounds.size());
    }

    const std::vector<ExampleRhythm> examples = ExampleRhythms::List(root + "/Examples");
    EXPECT_EQ(Labels(examples),
              (std::vector<std::string>{"Bembe 12-8", "Bossa nova", "Cinquillo", "Habanera", "Polymeter 3 against 2",
                                        "Polymeter 4 against 3", "Polymeter 5 against 4", "Polymeter 7 against 4",
                                        "Polyrhythm 3 against 2", "Polyrhythm 4 against 3", "Polyrhythm 5 against 4",
                                        "Polyrhythm 7 against 4", "Rock beat", "Rumba clave 3-2", "Son clave 3-2",
                                        "Tresillo"}));
    for (const ExampleRhythm& example : examples) {
        Rhythm rhythm;
        ASSERT_TRUE(RhythmReader::Read(example.path.ToStdString(), rhythm)) << example.label;
        EXPECT_EQ(rhythm.m_extrasWarning, "") << example.label;
        EXPECT_LE(rhythm.m_wheels.size(), 3u) << example.label << ": the Wheels choice offers three";
        // A true polyrhythm: every wheel turns in the same number of beats,
        // and the first wheel's slots do not fall one a beat.
        if (example.label.StartsWith("Polyrhythm")) {
            ASSERT_EQ(rhythm.m_wheels.size(), 2u) << example.label;
            const WheelRhythm& n = rhythm.m_wheels[0];
            const WheelRhythm& m = rhythm.m_wheels[1];
            EXPECT_EQ(m.m_turnBeats, kTurnFollowsSlots) << example.label;
            // With 2 slots on the second wheel, the first must turn in 2 beats and have some other
            // number of slots.
            EXPECT_EQ(n.m_turnBeats, static_cast<int>(m.m_icons.size())) << example.label;
            EXPECT_NE(n.m_turnBeats, static_cast<int>(n.m_icons.size())) << example.label;
            EXPECT_EQ(n.m_loopCount, m.m_loopCount) << example.label << ": both wheels end together";
        }
        for (const WheelRhythm& wheel : rhythm.m_wheels) {
            const size_t n = wheel.m_icons.size();
            ASSERT_FALSE(wheel.m_skipped) << example.label;
            EXPECT_GT(wheel.m_loopCount, 0) << example.label;
            int hits = 0;
            // For n = 4, places 0, 1, 2, 3 read samples 0, 3, 2, 1. An empty wheel never reaches
            // the modulo and fails the hits check below instead.
            for (size_t i = 0; i < n; ++i) {
                // The slot at wheel place i sounds at turn position (n - i) mod n.
                const int sample = wheel.m_samples[(n - i) % n];
                EXPECT_GE(sample, -1) << example.label;
                EXPECT_LT(sample, soundCount) << example.label;
                // A rest is sample -1 and so picture 0; sample 4 needs picture 5.
                EXPECT_EQ(wheel.m_icons[i], sample + 1) << example.label << " place " << i;
                hits += sample >= 0;
            }
            EXPECT_GT(hits, 0) << example.label;
        }
    }
}

} // namespace
