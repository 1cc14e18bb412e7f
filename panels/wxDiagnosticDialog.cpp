// SPDX-License-Identifier: MIT
#include "wxDiagnosticDialog.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <utility>

namespace {

// The smallest the user can make it; it opens at the size of its report.
const wxSize kMinimumSize(300, 100);
const int kSizerRows = 2;
const int kSizerColumns = 0; // as many as the items need
const int kRowGap = 10;
const int kColumnGap = 0;
// At most this share of the screen; a longer report scrolls.
const double kLargestScreenShare = 0.8;

const char* const kSomeMissing = "Some Drovana files seem to be missing:\n";
const char* const kSomeDamaged = "Some Drovana files seem to be damaged:\n";
const char* const kAllPresent = "All Drovana files seem to be in their proper place.";
const char* const kReasonIndent = "    ";

} // namespace

wxIMPLEMENT_CLASS(wxDiagnosticDialog, wxDialog);

wxBEGIN_EVENT_TABLE(wxDiagnosticDialog, wxDialog)
    EVT_CLOSE(wxDiagnosticDialog::OnClose)
wxEND_EVENT_TABLE()

wxDiagnosticDialog::wxDiagnosticDialog(wxWindow* parent, std::optional<std::vector<DamagedFile>> checkedLayouts)
    : wxDialog(parent, wxID_ANY, "Drovana Diagnostics", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "dialog")
    , m_checkedLayouts(std::move(checkedLayouts))
{
    m_sizer = new wxFlexGridSizer(kSizerRows, kSizerColumns, kRowGap, kColumnGap);
    // Lines are not wrapped so that every path stays on one line.
    m_text = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxHSCROLL, wxDefaultValidator, "text");
    m_okButton = new wxButton(this, wxID_OK, "Ok", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "button");

    m_sizer->Add(m_text, 1, wxEXPAND | wxALL, 0);
    m_sizer->Add(m_okButton, 1, wxALIGN_CENTER | wxALL, 0);
    m_sizer->SetMinSize(kMinimumSize);
    m_sizer->AddGrowableCol(0, 0);
    m_sizer->AddGrowableRow(0, 0);

    m_text->SetValue(BuildReport());

    SetSizer(m_sizer);
    // May be made as small as the sizer's minimum, and then scrolls; opens
    // showing the whole report.
    SetMinSize(m_sizer->ComputeFittingWindowSize(this));
    m_text->SetMinSize(ReportSize());
    const wxSize whole = m_sizer->ComputeFittingWindowSize(this);
    m_text->SetMinSize(wxDefaultSize);
    SetSize(whole);
    Centre(wxBOTH);
}

wxString wxDiagnosticDialog::BuildReport()
{
    const bool missing = FindMissingFiles();
    const bool damaged = FindDamagedFiles();
    wxString report;
    if (!missing && !damaged) {
        report = kAllPresent;
    }
    if (missing) {
        report = kSomeMissing;
        for (const wxString& path : m_missing) {
            report += path + "\n";
        }
    }
    if (damaged) {
        if (missing) {
            report += "\n";
        }
        report += kSomeDamaged;
        for (const DamagedFile& file : m_damaged) {
            report += file.path + "\n" + kReasonIndent + file.reason + "\n";
        }
    }
    if (!report.EndsWith("\n")) {
        report += "\n";
    }
    // Which folder was checked, or where the program looked for one.
    return report + "\n" + DescribeDataFolder(FindDataFolder());
}

wxSize wxDiagnosticDialog::ReportSize()
{
    wxClientDC dc(m_text);
    dc.SetFont(m_text->GetFont());
    wxCoord width = 0;
    wxCoord height = 0;
    wxCoord lineHeight = 0;
    dc.GetMultiLineTextExtent(m_text->GetValue(), &width, &height, &lineHeight);
    // Room for the control's frame and inner margins, and a scroll bar in
    // each direction should the toolkit show one anyway.
    const int scrollBar = std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_text), 0);
    wxSize size(width + 4 * dc.GetCharWidth() + scrollBar, height + 2 * lineHeight + scrollBar);

    const int display = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    size.x = std::min(size.x, static_cast<int>(area.width * kLargestScreenShare));
    size.y = std::min(size.y, static_cast<int>(area.height * kLargestScreenShare));
    return size;
}

bool wxDiagnosticDialog::FindMissingFiles()
{
    m_missing.clear();
    AppendMissingFiles(ListResourceFiles(), m_missing);
    AppendMissingFiles(ListSoundFiles(), m_missing);
    return !m_missing.empty();
}

bool wxDiagnosticDialog::FindDamagedFiles()
{
    m_damaged.clear();
    if (m_checkedLayouts) {
        AppendDamagedFiles(*m_checkedLayouts, m_damaged);
    } else {
        AppendDamagedFiles(m_damaged);
    }
    return !m_damaged.empty();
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
