// SPDX-License-Identifier: MIT
#pragma once

#include "SoundSet.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <string>
#include <vector>

// The General MIDI percussion note of a sound, for a MIDI file, and the
// name the user knows it by when it has none.
struct SampleNote
{
    int note = -1; // 35..81, or -1: no General MIDI note
    std::string name;
};

// The General MIDI percussion note of every shipped sound, read from the side
// file "gm-notes.xml" beside "sounds.xml" (the catalogue itself carries no
// notes, so its reader never sees them):
//
//   <DROVANAGMNOTES>
//     <SOUND FILENAME="acoustic/kick.wav" NOTE="36"/>
//   </DROVANAGMNOTES>
//
// FILENAME is the sample's path as the catalogue's FILENAME element gives it,
// relative to the "Sounds" folder, compared exactly. Element and attribute
// names are matched without regard to letter case. An entry without a file
// name, with a note that is not a whole number from 35 to 81, or naming a
// file a second time is left out and described in GetSkipped(); the other
// entries still count.
class GmNoteTable
{
public:
    static constexpr int kLowestNote = 35;
    static constexpr int kHighestNote = 81;

    // False, with problem saying why and the table emptied, when the file
    // cannot be read, is not XML, or its root is not DROVANAGMNOTES.
    bool Load(const wxString& path, wxString& problem);
    // The same, reading the document from xmlText.
    bool Parse(const wxString& xmlText, wxString& problem);

    // The note of a sample file (relative to the "Sounds" folder), -1 when
    // the table has none.
    int NoteOf(const wxString& fileName) const;
    size_t GetCount() const { return m_notes.size(); }
    // One line per entry left out: which entry and why.
    const wxArrayString& GetSkipped() const { return m_skipped; }

    // The note of every sound of a catalogue, indexed by sample index: a
    // loaded sound's own index, else its place counting every sound of every
    // set in order (the index the sound system gives when all of them are
    // loaded, as the program does at start). Only samples inside
    // soundsFolder (the data folder's "Sounds" folder, ending with a
    // separator) are looked up; the others (the user's) have the note they
    // were given (Sound::m_gmNote), or none.
    std::vector<SampleNote> NotesBySample(const SoundSetArray& sets, const wxString& soundsFolder) const;

private:
    std::map<wxString, int> m_notes;
    wxArrayString m_skipped;
};
