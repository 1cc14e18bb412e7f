// SPDX-License-Identifier: MIT
#pragma once

#include "SoundSet.h"

#include <wx/arrstr.h>
#include <wx/string.h>

// A folder the user adds as a sound set. A folder with a Hydrogen
// "drumkit.xml" is read as that kit (HydrogenDrumkit). Any other folder gives
// a set named after the folder with a sound for every file whose extension is
// one libsndfile reads (WAV, AIFF, FLAC, Ogg, ...), named after the file
// without its extension, in the order of their names; a BMP picture of the
// same name beside a file becomes its icon, otherwise the icon is drawn.
// Names are taken without the blanks and line breaks around them, as the
// sound catalogue keeps them (" lead.wav" is "lead").
// Nothing is loaded here: a file that turns out not to decode is found when
// the set's samples load (SoundSet::LoadWhatLoads).
class SoundFolder
{
public:
    // False, with problem naming the folder and why, when it cannot be read
    // or gives no sound. leftOut gets, one a line, what of the folder was
    // passed over and why (a kit's instruments, HydrogenDrumkit::Read).
    static bool Read(const wxString& folder, SoundSet& out, wxString& problem, wxArrayString& leftOut);

    // The extensions taken for sound files, lower case without the dot.
    static const wxArrayString& SoundExtensions();

    // The folder's own name ("kit" for "/home/me/kit/"), for naming its set.
    static wxString NameOf(const wxString& folder);
};
