#include "wxStripWindow.h"

#include "SlotVolume.h"
#include "StripDrawing.h"
#include "wxWheelPanel.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

namespace {

constexpr int kBestWidth = 400;
// Room for the largest number of wheels, so the strip does not jump in
// height when a wheel is added.
constexpr int kBestRows = 3;

} // namespace

wxStripWindow::wxStripWindow(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE, wxT("strip"))
{
    // Every pixel comes from the still picture: no erase before it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Its own font and colours (the theme's of now), so a paint never looks
    // them up.
    SetOwnFont(GetFont());
    SetOwnForegroundColour(GetForegroundColour());
    SetOwnBackgroundColour(GetBackgroundColour());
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
    const wxSize size = GetClientSize();
    const wxRect before = StripDrawing(m_model).PlayheadRect(size);
    m_model.playheadBeats = beats;
    const wxRect after = StripDrawing(m_model).PlayheadRect(size);
    if (after == before) {
        return;
    }
    if (!before.IsEmpty()) {
        RefreshRect(before, false);
    }
    if (!after.IsEmpty()) {
        RefreshRect(after, false);
    }
}

wxSize wxStripWindow::DoGetBestSize() const
{
    return wxSize(kBestWidth, StripDrawing::HeightFor(kBestRows));
}

void wxStripWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    if (!m_still.IsOk() || size != m_stillSize || m_model.rows != m_stillRows) {
        m_still = wxBitmap(size.x, size.y, 24);
        wxMemoryDC still(m_still);
        StripDrawing(m_model).DrawStill(still);
        m_stillRows = m_model.rows;
        m_stillSize = size;
    }
    const wxRect area = GetUpdateRegion().GetBox().Intersect(wxRect(size));
    {
        wxMemoryDC still(m_still);
        dc.Blit(area.GetPosition(), area.GetSize(), &still, area.GetPosition());
    }
    StripDrawing(m_model).DrawPlayhead(dc);
}
