// SPDX-License-Identifier: MIT
#include "wxStripWindow.h"

#include "DrawOutsidePaint.h"
#include "SlotVolume.h"
#include "StripDrawing.h"
#include "wxWheelPanel.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <algorithm>

namespace {

constexpr int kBestWidth = 400;
// Room for the largest number of wheels, so the strip does not jump in
// height when a wheel is added.
constexpr int kBestRows = 3;
// The mouse wheel scrolls this share of the window's width a notch.
constexpr int kWheelNotchShare = 8;
// Past the window's edge, the playhead comes back this share of the width
// from the left, so the strip scrolls a page at a time.
constexpr int kPlayheadPlaceShare = 6;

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
    Bind(wxEVT_MOUSEWHEEL, &wxStripWindow::OnMouseWheel, this);
}

int wxStripWindow::GetStripWidth() const
{
    return std::max(GetClientSize().x, StripDrawing(m_model, m_cycleBeats).ReadableWidth());
}

wxRect wxStripWindow::StripArea(const wxSize& size) const
{
    return wxRect(-m_scroll, 0, std::max(size.x, StripDrawing(m_model, m_cycleBeats).ReadableWidth()), size.y);
}

void wxStripWindow::ScrollTo(int x)
{
    const int scroll = std::clamp(x, 0, std::max(GetStripWidth() - GetClientSize().x, 0));
    if (scroll != m_scroll) {
        m_scroll = scroll;
        m_stillCurrent = false;
        Refresh(false);
    }
}

void wxStripWindow::OnMouseWheel(wxMouseEvent& event)
{
    if (event.GetWheelDelta() == 0) {
        return;
    }
    const int notches = event.GetWheelRotation() / event.GetWheelDelta();
    const int step = std::max(GetClientSize().x / kWheelNotchShare, 1);
    // Down and right go on in time, whichever wheel the mouse turns.
    const int sign = event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL ? 1 : -1;
    ScrollTo(m_scroll + sign * notches * step);
}

bool wxStripWindow::SetRows(const std::vector<StripRow>& rows)
{
    if (rows == m_model.rows) {
        return false;
    }
    m_model.rows = rows;
    m_cycleBeats = m_model.CycleBeats();
    m_stillCurrent = false;
    Refresh(false);
    ScrollTo(m_scroll);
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
        row.muted = panel->IsMuted();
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
    const StripDrawing drawing(m_model, m_cycleBeats);
    const wxRect area = StripArea(size);
    wxRect before = drawing.PlayheadRect(area.GetSize());
    before.Offset(area.GetPosition());
    m_model.playheadBeats = beats;
    wxRect after = drawing.PlayheadRect(area.GetSize());
    if (size.x > 0 && !after.IsEmpty() && (after.x < m_scroll || after.GetRight() >= m_scroll + size.x)) {
        // Out of view: the strip moves on a page and the playhead with it.
        ScrollTo(after.x - size.x / kPlayheadPlaceShare);
        return;
    }
    after.Offset(area.GetPosition());
    if (after == before || !IsShownOnScreen()) {
        return;
    }
    // Straight onto the window, as the turning wheels are drawn: a paint
    // event would have the toolkit build a back buffer and draw the window
    // tree beneath again, many times a second. Exposes still paint.
    if (CanDrawOutsidePaint() && size.x > 0 && size.y > 0) {
        PrepareStill(size);
        wxClientDC dc(this);
        // The old column back to the still picture, then the playhead over
        // its new one, which the copy may have touched where they meet.
        CopyStill(dc, before);
        CopyStill(dc, after);
        drawing.DrawPlayheadIn(dc, area);
        ++m_movesDrawn;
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

void wxStripWindow::PrepareStill(const wxSize& size)
{
    if (m_stillCurrent && size == m_stillSize && m_scroll == m_stillScroll &&
        GetContentScaleFactor() == m_still.GetScaleFactor()) {
        return;
    }
    // A window grown wider may show more of the strip than lies past the
    // scroll.
    m_scroll = std::clamp(m_scroll, 0, std::max(StripArea(size).width - size.x, 0));
    // At the screen's own resolution: on a doubled display the picture is
    // drawn with twice the pixels, not stretched.
    const double scale = GetContentScaleFactor();
    if (size != m_stillSize || scale != m_still.GetScaleFactor()) {
        m_stillDC.SelectObject(wxNullBitmap);
        m_still = wxBitmap();
        m_still.CreateWithDIPSize(size, scale, 24);
        m_stillDC.SelectObject(m_still);
    }
    StripDrawing(m_model, m_cycleBeats).DrawStillIn(m_stillDC, StripArea(size));
    m_stillCurrent = true;
    m_stillSize = size;
    m_stillScroll = m_scroll;
}

void wxStripWindow::CopyStill(wxDC& dc, const wxRect& area)
{
    const wxRect part = area.Intersect(wxRect(m_stillSize));
    if (!part.IsEmpty()) {
        dc.Blit(part.GetPosition(), part.GetSize(), &m_stillDC, part.GetPosition());
    }
}

void wxStripWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    PrepareStill(size);
    CopyStill(dc, GetUpdateRegion().GetBox());
    StripDrawing(m_model, m_cycleBeats).DrawPlayheadIn(dc, StripArea(size));
}
