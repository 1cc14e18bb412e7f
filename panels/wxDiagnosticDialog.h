#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxButton;
class wxFlexGridSizer;
class wxTextCtrl;

// Lists the program's files that are missing from its data folder, and names
// that folder (or the folders tried when none was found). The
// check runs once, when the dialog is built; the caller shows it modally.
class wxDiagnosticDialog : public wxDialog
{
public:
    explicit wxDiagnosticDialog(wxWindow* parent);

    // Refills m_missing; true when at least one file is missing.
    virtual bool FindMissingFiles();

    wxArrayString m_missing;
    wxFlexGridSizer* m_sizer = nullptr;
    wxTextCtrl* m_text = nullptr;
    wxButton* m_okButton = nullptr;

private:
    void OnClose(wxCloseEvent& event);

    wxDECLARE_CLASS(wxDiagnosticDialog);
    wxDECLARE_EVENT_TABLE();
};
