// SPDX-License-Identifier: MIT
#pragma once

#include <wx/string.h>

#include <vector>

// The example rhythms shipped in the "Examples" folder of the data folder.
struct ExampleRhythm
{
    wxString label; // the file name without ".dv", as the menu shows it
    wxString path;  // full path of the file
};

class ExampleRhythms
{
public:
    // The ".dv" files directly inside folder (letter case of the extension
    // ignored), sorted by label without regard to case. An empty or missing
    // folder gives none.
    static std::vector<ExampleRhythm> List(const wxString& folder);
};
