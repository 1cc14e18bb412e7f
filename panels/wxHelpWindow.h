// SPDX-License-Identifier: MIT
#pragma once

#include <wx/frame.h>

class wxHtmlWindow;

// The user guide shipped in "resource/help.html", in a window of its own
// beside the main frame. Its title is the page's title.
class wxHelpWindow : public wxFrame
{
public:
    // Shows the guide for parent, raising the window already open if there
    // is one. When the page is missing or cannot be read the user is told,
    // naming the file, and null is answered.
    static wxHelpWindow* ShowFor(wxWindow* parent);

    // The guide's path: the file in the "resource" folder of the working
    // directory.
    static wxString PagePath();

    wxHtmlWindow* m_html = nullptr;

private:
    explicit wxHelpWindow(wxWindow* parent);

    wxDECLARE_CLASS(wxHelpWindow);
};
