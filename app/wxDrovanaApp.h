// SPDX-License-Identifier: MIT
#pragma once

#include <wx/app.h>

// The application object: starts the media systems, checks the program's
// files and shows the main frame; releases the media systems at the end.
class wxDrovanaApp : public wxApp
{
public:
    ~wxDrovanaApp() override;

    // Starts the toolkit without its OpenGL probe (see the source).
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    // drovana [FILE.dv]: see CommandLine.
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    // The rhythm file given on the command line, opened once the main frame
    // shows; empty for none.
    wxString m_startFile;
};

wxDECLARE_APP(wxDrovanaApp);
