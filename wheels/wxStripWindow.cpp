#include "wxStripWindow.h"

#include "SlotVolume.h"
#include "StripDrawing.h"
#include "wxWheelPanel.h"

#include <wx/dcbuffer.h>

namespace {

constexpr int kBestWidth = 400;
// Room for the largest number of wheels, so the strip does not jump in
// height when a wheel is added.
constexpr int kBestRows = 3;

} // namespace

wxStripWindow::wxStripWindow(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE, wxT("strip"))
{
    // Painted whole through a buffer: the playhead moves many times a second.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &wxStripWindow::OnPaint, this);
}

bool wxStripWindow::SetRows(const std::vector<StripRow>& rows)
{
    if (rows == m_model.rows) {
        return false;
    }
    m_model.rows = rows;
    Refresh(false);
    return true;
}

bool wxStripWindow::ShowWheels(const std::vector<wxWheelPanel*>& panels)
{
    std::vector<StripRow> rows;
    for (wxWheelPanel* panel : panels) {
        StripRow row;
        row.schedule = WheelSchedule(panel->GetSlotCount(), panel->GetTurnBeats(), panel->GetSwing());
        // Icons come in wheel order, volumes already in play order.
        wxArrayInt icons;
        wxArrayInt volumes;
        panel->GetSlotIcons(icons);
        panel->GetSlotVolumes(volumes);
        if (static_cast<int>(icons.GetCount()) > panel->GetSlotCount()) {
            icons.RemoveAt(panel->GetSlotCount(), icons.GetCount() - panel->GetSlotCount());
        }
        icons = ConvertSlotOrder(icons);
        row.icons.assign(icons.begin(), icons.end());
        row.volumes.assign(volumes.begin(), volumes.end());
        rows.push_back(row);
    }
    return SetRows(rows);
}

void wxStripWindow::SetPlayhead(double beats)
{
    if (beats == m_model.playheadBeats) {
        return;
    }
    m_model.playheadBeats = beats;
    Refresh(false);
}

wxSize wxStripWindow::DoGetBestSize() const
{
    return wxSize(kBestWidth, StripDrawing::HeightFor(kBestRows));
}

void wxStripWindow::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    StripDrawing(m_model).Draw(dc);
}
