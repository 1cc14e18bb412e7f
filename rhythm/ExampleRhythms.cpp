// SPDX-License-Identifier: MIT
#include "ExampleRhythms.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>

std::vector<ExampleRhythm> ExampleRhythms::List(const wxString& folder)
{
    std::vector<ExampleRhythm> examples;
    if (!wxDir::Exists(folder)) {
        return examples;
    }
    // A folder that cannot be read leaves the menu empty rather than raising
    // a box of the toolkit's own.
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened()) {
        return examples;
    }
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&name)) {
        const wxFileName file(folder, name);
        if (file.GetExt().IsSameAs("dv", false)) {
            examples.push_back({file.GetName(), file.GetFullPath()});
        }
    }
    std::sort(examples.begin(), examples.end(), [](const ExampleRhythm& a, const ExampleRhythm& b) {
        return a.label.CmpNoCase(b.label) < 0;
    });
    return examples;
}
