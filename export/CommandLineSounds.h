// SPDX-License-Identifier: MIT
#pragma once

#include "Rhythm.h"
#include "SoundSet.h"

#include <string>
#include <vector>

// The sounds a rhythm file is exported with from the command line: the
// shipped catalogue, then the sets the user added, numbered as the program
// numbers them when it starts (every sound in catalogue order, the rest icon
// first), so that the file's sample numbers and the sound names it keeps
// mean what they mean in the window. Nothing is decoded here.
//
// The sounds count as loaded (numbered) whether or not their files can be
// read: the export that decodes one names a file that cannot.
class CommandLineSounds
{
public:
    // Reads the shipped catalogue and the user's. False, with problem
    // naming the file, when the shipped one cannot be read; a user catalogue
    // that cannot be read is left out, as at start-up, and named among
    // ReadRhythm's warnings.
    bool Load(std::string& problem);

    SoundSetArray& GetSets() { return m_sets; }

    // Reads the rhythm file at path with its named sounds mapped back to the
    // sounds of those names, as opening it in the window does. False, with
    // problem saying why, when the file cannot be read. warnings: for the
    // user, naming the files, what the window warns of when it opens the
    // rhythm, a paragraph each: damaged extra settings left out, the slots
    // whose sound is in no set now and which became rests, one a line
    // ("Wheel 1, slot 2: My Kit/Clap"), a user catalogue that could not be
    // read; empty for none.
    bool ReadRhythm(const std::string& path, Rhythm& rhythm, std::string& problem, std::string& warnings) const;

    // Loads the icon of every sound, after the rest's, in the order the
    // program loads them at start (a user sound whose picture cannot be read
    // gets a drawn one), so that the icon numbers a rhythm file holds name
    // the same pictures. Needs the toolkit's GUI and an icon system.
    void LoadIcons();

    // The sample file of every sound, by sample number.
    std::vector<std::string> SamplePaths() const;

    // The icon number of a rest: the first icon the program loads.
    static constexpr int kRestIcon = 0;

private:
    SoundSetArray m_sets;
    // Why the user's catalogue was left out; empty when it was read or is
    // not there.
    std::string m_catalogueWarning;
};
