#pragma once

#include <wx/app.h>

// The application object: starts the media systems, checks the program's
// files and shows the main frame; releases the media systems at the end.
class wxDrovanaApp : public wxApp
{
public:
    ~wxDrovanaApp() override;

    // The program takes no command line, so the toolkit's parsing is skipped.
    bool OnInit() override;
};

wxDECLARE_APP(wxDrovanaApp);
