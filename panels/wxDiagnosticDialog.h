#pragma once

#include "ResourceFiles.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <vector>

class wxButton;
class wxFlexGridSizer;
class wxTextCtrl;

// Lists the program's files that are missing from its working directory, and
// the layouts and catalogue that are there but cannot be used. The check runs
// once, when the dialog is built; the caller shows it modally. The dialog
// opens large enough to show every path whole (up to most of the screen) and
// can be resized.
class wxDiagnosticDialog : public wxDialog
{
public:
    explicit wxDiagnosticDialog(wxWindow* parent);

    // Refills m_missing; true when at least one file is missing.
    virtual bool FindMissingFiles();
    // Refills m_damaged; true when at least one file is damaged.
    virtual bool FindDamagedFiles();

    wxArrayString m_missing;
    std::vector<DamagedFile> m_damaged;
    wxFlexGridSizer* m_sizer = nullptr;
    wxTextCtrl* m_text = nullptr;
    wxButton* m_okButton = nullptr;

private:
    wxString BuildReport();
    // The size m_text needs to show the whole report without scrolling,
    // kept within the screen.
    wxSize ReportSize();
    void OnClose(wxCloseEvent& event);

    wxDECLARE_CLASS(wxDiagnosticDialog);
    wxDECLARE_EVENT_TABLE();
};
