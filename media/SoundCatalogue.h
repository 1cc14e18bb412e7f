// SPDX-License-Identifier: MIT
#pragma once

#include "SoundSet.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstddef>

// A catalogue file larger than this is no catalogue (the shipped one has a
// few kilobytes, a user's with hundreds of sets well under a megabyte).
constexpr std::size_t kMaxCatalogueBytes = 4u << 20;

// Reads a sound catalogue and appends its sets to sets (which is not emptied
// first); loads no samples and no icons. ICON and FILENAME texts become full
// paths under the "Sounds" folder of the data folder (DataFolder.h); absolute
// ones stay as they are. Names, file names and icon paths are taken without
// the blanks and line breaks around them (TrimmedCatalogueText). A SOUNDSET
// with ADDED="1" is one the user added (SoundSet::m_userSet).
//
// Answers false, leaving sets as it was, when the document cannot be read or
// parsed, its root is not DROVANASOUNDS or it has no SOUNDSETS element; also
// false for a SOUNDSETS element without children. Element names are matched
// without regard to letter case, the NAME attribute of SOUNDSET exactly.
// The document is read in time linear in its length (XmlTree); a file that
// is not a regular file or is larger than kMaxCatalogueBytes is not read.
bool LoadSoundCatalogue(SoundSetArray& sets, const wxString& path);

// The same, with problem saying why not ("<path>: <reason>") when it answers
// false.
bool LoadSoundCatalogue(SoundSetArray& sets, const wxString& path, wxString& problem);

// The same, reading the document from xmlText instead of a file.
bool LoadSoundCatalogueFromString(SoundSetArray& sets, const wxString& xmlText);

// text without the blanks and line breaks (spaces, tabs, CR, LF) around it.
wxString TrimmedCatalogueText(const wxString& text);

// True when a catalogue can hold every character of text: XML has no way to
// write control characters other than tab, line feed and carriage return
// (a file named "esc\x1b[31mred.wav"), nor U+FFFE and U+FFFF.
bool CatalogueCanHold(const wxString& text);
// The same for every field of the sound.
bool CatalogueCanHold(const Sound& sound);

// text for a message, every character a catalogue cannot hold shown as
// "\xNN" ("esc\x1B[31mred").
wxString CatalogueTextForMessage(const wxString& text);

// The document that LoadSoundCatalogueFromString reads back into sets (paths
// written as they are, so give absolute ones). Loaded state is not written.
// What the document cannot hold is left out, never written raw: a sound with
// a field that CatalogueCanHold refuses, a set whose name it refuses; each is
// named in leftOut when given. Texts read back without the blanks around
// them (TrimmedCatalogueText), so give them without.
wxString FormatSoundCatalogue(const SoundSetArray& sets, wxArrayString* leftOut = nullptr);
