// SPDX-License-Identifier: MIT
#pragma once

#include "SoundSet.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstddef>

// Reads a Hydrogen drumkit folder: its "drumkit.xml" names the kit and its
// instruments, each with layers of samples. Every instrument becomes a sound
// of its name playing its first layer's sample; instruments without a sample
// are passed over. The kit's files are only read, never written.
//
// Only files of the kit are read: a sample is named relative to the kit's
// folder, and one named by an absolute path or leading out of the folder
// ("../", "sub/../../") is left out, named. The path is taken by its names,
// not by where links in it lead, as the kit's own folder is.
class HydrogenDrumkit
{
public:
    static constexpr const char* kFileName = "drumkit.xml";
    // A kit description larger than this is no kit description.
    static constexpr std::size_t kMaxFileBytes = 4u << 20;
    // Instruments taken from one kit; the ones with a sample after these are
    // left out, with a note.
    static constexpr std::size_t kMaxInstruments = 256;

    // Parses the text of a drumkit.xml whose kit lives in folder into out (a
    // set named after the kit, or after the folder when the kit has no name;
    // its sounds' files full paths), in time linear in its length (XmlTree).
    // leftOut gets, one note each, the instruments left out (outside the
    // folder, beyond kMaxInstruments). False, leaving out and leftOut as they
    // were, with problem saying why, when the text is no drumkit or has no
    // instrument with a sample in the folder.
    static bool Parse(const wxString& xmlText, const wxString& folder, SoundSet& out, wxString& problem,
                      wxArrayString& leftOut);
    // The same for the drumkit.xml of folder.
    static bool Read(const wxString& folder, SoundSet& out, wxString& problem, wxArrayString& leftOut);
};
