#pragma once

#include "SoundSet.h"

#include <wx/string.h>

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
bool LoadSoundCatalogue(SoundSetArray& sets, const wxString& path);

// The same, reading the document from xmlText instead of a file.
bool LoadSoundCatalogueFromString(SoundSetArray& sets, const wxString& xmlText);

// text without the blanks and line breaks (spaces, tabs, CR, LF) around it.
wxString TrimmedCatalogueText(const wxString& text);

// The document that LoadSoundCatalogueFromString reads back into sets (paths
// written as they are, so give absolute ones). Loaded state is not written.
wxString FormatSoundCatalogue(const SoundSetArray& sets);
