#pragma once

#include "SoundSet.h"

#include <wx/string.h>

// Reads a Hydrogen drumkit folder: its "drumkit.xml" names the kit and its
// instruments, each with layers of samples. Every instrument becomes a sound
// of its name playing its first layer's sample (files named relative to the
// kit's folder); instruments without a sample are passed over. The kit's
// files are only read, never written.
class HydrogenDrumkit
{
public:
    static constexpr const char* kFileName = "drumkit.xml";
    // A kit description larger than this is no kit description.
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

    // Parses the text of a drumkit.xml whose kit lives in folder into out (a
    // set named after the kit, or after the folder when the kit has no name;
    // its sounds' files full paths). False, leaving out as it was, with
    // problem saying why, when the text is no drumkit or has no instrument
    // with a sample.
    static bool Parse(const wxString& xmlText, const wxString& folder, SoundSet& out, wxString& problem);
    // The same for the drumkit.xml of folder.
    static bool Read(const wxString& folder, SoundSet& out, wxString& problem);
};
