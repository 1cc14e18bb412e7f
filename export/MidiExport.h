// SPDX-License-Identifier: MIT
#pragma once

#include "GmNoteTable.h"
#include "Rhythm.h"
#include "SoundSet.h"

#include <wx/string.h>

#include <vector>

// Writes a rhythm as a Standard MIDI File (MidiFileWriter) to a file, through
// a temporary file renamed into place, with the General MIDI notes of the
// catalogue's sounds from "Sounds/gm-notes.xml" (GmNoteTable).
class MidiExport
{
public:
    // The note of every sound of sets, by sample index. When the notes file
    // cannot be read, every sound is without a note and problem says why.
    static std::vector<SampleNote> CatalogueNotes(const SoundSetArray& sets, wxString& problem);

    // Writes the rhythm to path. False, leaving any file at path as it was,
    // with error naming the file and the reason. On true, warning names the
    // sounds left out for want of a General MIDI note (empty when none).
    static bool Write(const Rhythm& rhythm, const std::vector<SampleNote>& notes, const wxString& path,
                      wxString& error, wxString& warning);
};

// For the command line, without a display: the rhythm file at rhythmPath,
// with the shipped and the user's sound sets (CommandLineSounds), written to
// outPath. False with error naming the file and the reason; warning as for
// MidiExport::Write (print it on stderr), plus a notes file that could not
// be read and what the window warns of when it opens the rhythm
// (CommandLineSounds::ReadRhythm).
bool ExportMidiFile(const wxString& rhythmPath, const wxString& outPath, wxString& error, wxString& warning);
