// SPDX-License-Identifier: MIT
#include "MidiExport.h"

#include "AtomicFileWriter.h"
#include "CommandLineSounds.h"
#include "DataFolder.h"
#include "MidiFileWriter.h"
#include "RhythmTempo.h"

namespace {

// Builds the MIDI file in memory and then puts it in place in one replacement. ExportMidiFile
// loads the sounds, reads the rhythm, gets the notes by sample number from CatalogueNotes and
// passes both to Write. An unreadable rhythm, an unplayable tempo or a failed write ends the
// export; an unreadable catalogue or notes file only adds a warning.
const char* const kSoundsFolder = "Sounds";
const char* const kCatalogueFile = "sounds.xml";
const char* const kNotesFile = "gm-notes.xml";

} // namespace

std::vector<SampleNote> MidiExport::CatalogueNotes(const SoundSetArray& sets, wxString& problem)
{
    const wxString folder = DataFolderPath(kSoundsFolder);
    GmNoteTable table;
    // A failed load does not return early: the table is still asked, so the caller gets its list
    // of notes along with the problem.
    if (!table.Load(folder + kNotesFile, problem)) {
        problem = "The General MIDI notes of the sounds could not be read: " + problem;
    }
    return table.NotesBySample(sets, folder);
}

bool MidiExport::Write(const Rhythm& rhythm, const std::vector<SampleNote>& notes, const wxString& path,
                       wxString& error, wxString& warning)
{
    MidiFileWriter writer(notes);
    std::string bytes;
    std::string problem;
    // Replace runs only when the writer succeeded, so a rhythm that cannot be turned into MIDI
    // never touches the target. Either failure leaves its reason in problem.
    if (!writer.Write(rhythm, bytes, problem) || !AtomicFileWriter::Replace(std::string(path.fn_str()), bytes, problem)) {
        error = "The MIDI file " + path + " was not written: " + wxString::FromUTF8(problem) + ".";
        return false;
    }
    warning.clear();
    if (!writer.GetLeftOut().empty()) {
        warning = "These sounds have no General MIDI note and were left out of " + path + ":";
        for (const std::string& name : writer.GetLeftOut()) {
            warning += "\n  " + wxString::FromUTF8(name);
        }
    }
    return true;
}

bool ExportMidiFile(const wxString& rhythmPath, const wxString& outPath, wxString& error, wxString& warning)
{
    CommandLineSounds sounds;
    std::string catalogueProblem;
    // A failed Load is remembered rather than returned, because the rhythm can still be read; the
    // reason shown later is the one put in notesProblem.
    const bool catalogued = sounds.Load(catalogueProblem);
    Rhythm rhythm;
    std::string problem;
    std::string opened; // what the window warns of when it opens the rhythm
    if (!sounds.ReadRhythm(std::string(rhythmPath.fn_str()), rhythm, problem, opened)) {
        error = "The rhythm " + rhythmPath + " cannot be read: " + wxString::FromUTF8(problem) + ".";
        return false;
    }
    if (!RhythmTempo::IsPlayable(rhythm.m_tempo)) {
        error = rhythmPath + ": " + wxString::FromUTF8(RhythmTempo::Problem(rhythm.m_tempo)) + ".";
        return false;
    }
    wxString notesProblem;
    std::vector<SampleNote> notes;
    if (catalogued) {
        notes = MidiExport::CatalogueNotes(sounds.GetSets(), notesProblem);
    } else {
        notesProblem = "The sound catalogue " + DataFolderPath(kSoundsFolder) + kCatalogueFile +
                       " could not be read: no sound has a General MIDI note.";
    }
    if (!MidiExport::Write(rhythm, notes, outPath, error, warning)) {
        return false;
    }
    // Each text goes in front of what is there, so the last comes first: the notes problem, then
    // the warnings from opening, then the sounds Write left out.
    for (const wxString& more : {wxString::FromUTF8(opened), notesProblem}) {
        if (!more.empty()) {
            warning = warning.empty() ? more : more + "\n" + warning;
        }
    }
    return true;
}
