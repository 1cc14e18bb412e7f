// SPDX-License-Identifier: MIT
#pragma once

#include "ResourceFiles.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <optional>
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
    // With checkedLayouts, the report of a check whose caller has read the
    // layouts already: they stand for the layouts (see AppendDamagedFiles)
    // on every call of FindDamagedFiles, and only the catalogue is read.
    explicit wxDiagnosticDialog(wxWindow* parent,
                                std::optional<std::vector<DamagedFile>> checkedLayouts = std::nullopt);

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

    std::optional<std::vector<DamagedFile>> m_checkedLayouts;

    wxDECLARE_CLASS(wxDiagnosticDialog);
    wxDECLARE_EVENT_TABLE();
};
