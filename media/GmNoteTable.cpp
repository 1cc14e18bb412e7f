// SPDX-License-Identifier: MIT
#include "GmNoteTable.h"

#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

namespace {

// Turns an XML list of file names and notes into a map, then answers lookups for one file or for a
// whole catalogue. Load reads the file and hands its text to Parse, which fills the map and the
// list of skipped entries. Both clear these two first, so a call replaces the earlier table even
// when it fails.
const char* const kRoot = "DROVANAGMNOTES";
const char* const kEntry = "SOUND";
const char* const kFileAttribute = "FILENAME";
const char* const kNoteAttribute = "NOTE";

bool IsElement(const wxXmlNode* node, const char* name)
{
    return node->GetType() == wxXML_ELEMENT_NODE && node->GetName().IsSameAs(name, false);
}

// Attribute names without regard to letter case, as the element names.
bool FindAttribute(const wxXmlNode* node, const char* name, wxString& value)
{
    for (const wxXmlAttribute* attribute = node->GetAttributes(); attribute; attribute = attribute->GetNext()) {
        // When two attributes differ only in letter case, the first one wins; value stays
        // untouched when none matches.
        if (attribute->GetName().IsSameAs(name, false)) {
            value = attribute->GetValue();
            return true;
        }
    }
    return false;
}

bool ParseNote(const wxString& text, int& note)
{
    long value = 0;
    // ToLong accepts only text that is a number to its end, so " 36 " passes once stripped while
    // "36.5" and "" fail. The range is checked on the long, before it is narrowed to int.
    if (!text.Strip(wxString::both).ToLong(&value) || value < GmNoteTable::kLowestNote ||
        value > GmNoteTable::kHighestNote) {
        return false;
    }
    note = static_cast<int>(value);
    return true;
}

} // namespace

bool GmNoteTable::Load(const wxString& path, wxString& problem)
{
    // Cleared here as well as in Parse, because a file that cannot be read returns before Parse
    // runs.
    m_notes.clear();
    m_skipped.Clear();
    // Keeps wxWidgets from logging the failure itself; it must exist before wxFFile, whose
    // constructor already tries to open the file.
    wxLogNull quiet;
    wxFFile file(path, "rb");
    wxString text;
    if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8)) {
        problem = path + ": the file cannot be read";
        return false;
    }
    if (!Parse(text, problem)) {
        problem = path + ": " + problem;
        return false;
    }
    return true;
}

bool GmNoteTable::Parse(const wxString& xmlText, wxString& problem)
{
    m_notes.clear();
    m_skipped.Clear();
    wxLogNull quiet;
    // Held in a variable because the memory stream reads these bytes in place and does not copy
    // them.
    const wxScopedCharBuffer utf8 = xmlText.utf8_str();
    wxMemoryInputStream stream(utf8.data(), utf8.length());
    wxXmlDocument document;
    if (!document.Load(stream, "UTF-8") || document.GetRoot() == nullptr) {
        problem = "not an XML document";
        return false;
    }
    if (!IsElement(document.GetRoot(), kRoot)) {
        problem = wxString("the document is not a list of General MIDI notes (its root is not ") + kRoot + ")";
        return false;
    }
    int position = 0;
    for (const wxXmlNode* node = document.GetRoot()->GetChildren(); node; node = node->GetNext()) {
        if (!IsElement(node, kEntry)) {
            continue;
        }
        // Counts SOUND elements only, from 1, so comments and other elements do not shift the
        // numbers in the skipped list.
        ++position;
        wxString file;
        wxString noteText;
        int note = 0;
        const wxString entry = wxString::Format("entry %d", position);
        if (!FindAttribute(node, kFileAttribute, file) || file.empty()) {
            m_skipped.Add(entry + ": no file name");
        } else if (!FindAttribute(node, kNoteAttribute, noteText) || !ParseNote(noteText, note)) {
            m_skipped.Add(entry + " (" + file + "): the note is not a whole number from 35 to 81");
        } else if (!m_notes.emplace(file, note).second) {
            // emplace does not overwrite: with NOTE 36 and later 38 for one file, 36 stays.
            m_skipped.Add(entry + " (" + file + "): the file has a note already");
        }
    }
    return true;
}

int GmNoteTable::NoteOf(const wxString& fileName) const
{
    const auto found = m_notes.find(fileName);
    return found == m_notes.end() ? -1 : found->second;
}

std::vector<SampleNote> GmNoteTable::NotesBySample(const SoundSetArray& sets, const wxString& soundsFolder) const
{
    std::vector<SampleNote> notes;
    int position = 0;
    for (const SoundSet& set : sets) {
        for (const Sound& sound : set.m_sounds) {
            // The position advances for loaded sounds too: after a set of two sounds, the first
            // unloaded sound of the next set gets index 2.
            const int index = sound.IsSampleLoaded() ? sound.m_sampleIndex : position;
            ++position;
            if (index < 0) {
                continue;
            }
            // Indexes may come in any order; gaps opened by growing keep note -1 and an empty
            // name.
            if (static_cast<size_t>(index) >= notes.size()) {
                notes.resize(static_cast<size_t>(index) + 1);
            }
            SampleNote& entry = notes[static_cast<size_t>(index)];
            entry.name = sound.m_name.utf8_string();
            wxString relative;
            // Every path starts with an empty prefix, so without the first test an empty folder
            // would send the user's sounds to the table. With "/data/Sounds/", the file
            // "/data/Sounds/acoustic/kick.wav" is looked up as "acoustic/kick.wav".
            if (!soundsFolder.empty() && sound.m_sampleFile.StartsWith(soundsFolder, &relative)) {
                entry.note = NoteOf(relative);
            } else {
                // A sound the user added: the note it was given.
                entry.note = sound.m_gmNote;
            }
        }
    }
    return notes;
}
