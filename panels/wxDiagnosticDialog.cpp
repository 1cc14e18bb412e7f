#include "wxDiagnosticDialog.h"

#include "ResourceFiles.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

const wxSize kDialogSize(300, 100);
const int kSizerRows = 2;
const int kSizerColumns = 0; // as many as the items need
const int kRowGap = 10;
const int kColumnGap = 0;

} // namespace

wxIMPLEMENT_CLASS(wxDiagnosticDialog, wxDialog);

wxBEGIN_EVENT_TABLE(wxDiagnosticDialog, wxDialog)
    EVT_CLOSE(wxDiagnosticDialog::OnClose)
wxEND_EVENT_TABLE()

wxDiagnosticDialog::wxDiagnosticDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Drovana Diagnostics", wxDefaultPosition, kDialogSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "dialog")
{
    m_sizer = new wxFlexGridSizer(kSizerRows, kSizerColumns, kRowGap, kColumnGap);
    // Lines are not wrapped so that every path stays on one line.
    m_text = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxHSCROLL, wxDefaultValidator, "text");
    m_okButton = new wxButton(this, wxID_OK, "Ok", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "button");

    m_sizer->Add(m_text, 1, wxEXPAND | wxALL, 0);
    m_sizer->Add(m_okButton, 1, wxALIGN_CENTER | wxALL, 0);
    m_sizer->SetMinSize(kDialogSize);

    wxString report;
    if (FindMissingFiles()) {
        report = "Some Drovana files seem to be missing:\n";
        for (const wxString& path : m_missing) {
            report += path + "\n";
        }
    } else {
        report = "All Drovana files seem to be in their proper place.";
    }
    if (!report.EndsWith("\n")) {
        report += "\n";
    }
    report += "\n" + DescribeDataFolder(FindDataFolder());
    m_text->SetValue(report);

    m_sizer->AddGrowableCol(0, 0);
    m_sizer->AddGrowableRow(0, 0);

    SetSizer(m_sizer);
    m_sizer->SetSizeHints(this);
    Centre(wxBOTH);
}

bool wxDiagnosticDialog::FindMissingFiles()
{
    m_missing.clear();
    AppendMissingFiles(ListResourceFiles(), m_missing);
    AppendMissingFiles(ListSoundFiles(), m_missing);
    return !m_missing.empty();
}

void wxDiagnosticDialog::OnClose(wxCloseEvent& event)
{
    // The close box means the same as "Ok".
    if (IsModal()) {
        EndModal(wxID_OK);
    } else {
        event.Skip();
    }
}
