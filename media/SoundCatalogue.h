#pragma once

#include "SoundSet.h"

#include <wx/string.h>

// Reads a sound catalogue and appends its sets to sets (which is not emptied
// first); loads no samples and no icons. ICON and FILENAME texts become full
// paths under the "Sounds" folder of the data folder (DataFolder.h).
//
// Answers false, leaving sets as it was, when the document cannot be read or
// parsed, its root is not DROVANASOUNDS or it has no SOUNDSETS element; also
// false for a SOUNDSETS element without children. Element names are matched
// without regard to letter case, the NAME attribute of SOUNDSET exactly.
bool LoadSoundCatalogue(SoundSetArray& sets, const wxString& path);

// The same, reading the document from xmlText instead of a file.
bool LoadSoundCatalogueFromString(SoundSetArray& sets, const wxString& xmlText);
