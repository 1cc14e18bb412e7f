// SPDX-License-Identifier: MIT
#pragma once

#include "StripModel.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

#include <cstdint>
#include <vector>

class wxWheelPanel;

// The window of the unrolled strip under the wheels. It keeps the last model
// it was given and repaints only what changes. A cycle too long for the
// window at a readable scale (StripDrawing::ReadableWidth) is drawn at that
// scale and scrolls: with the mouse wheel, and along with the playhead,
// which it keeps in view.
class wxStripWindow : public wxWindow
{
public:
    explicit wxStripWindow(wxWindow* parent);

    // Shows these rows;
    // false when nothing changed.
    bool SetRows(const std::vector<StripRow>& rows);
    // The rows of these wheels as they are now; false when nothing changed.
    bool ShowWheels(const std::vector<wxWheelPanel*>& panels);
    // Beats played, or StripModel::kNoPlayhead.
    void SetPlayhead(double beats);
    const StripModel& GetModel() const { return m_model; }
    // How many playhead moves SetPlayhead has drawn straight on the window.
    int PlayheadMovesDrawn() const { return m_movesDrawn; }
    // The width of the whole cycle as drawn, and how far along it the
    // window's left edge is (0 when the cycle fits the window).
    int GetStripWidth() const;
    int GetScroll() const { return m_scroll; }
    // Shows the strip from x on (kept between the ends).
    void ScrollTo(int x);

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    // The whole strip's area, placed for the current scroll.
    wxRect StripArea(const wxSize& size) const;
    // Draws the still picture again when the rows or the size changed.
    void PrepareStill(const wxSize& size);
    // The still picture's part `area` onto dc (the playhead not yet over it).
    void CopyStill(wxDC& dc, const wxRect& area);

    StripModel m_model;
    // m_model.CycleBeats(), computed once per change of the rows.
    int64_t m_cycleBeats = 0;
    // The still picture (all but the playhead) of the rows at m_stillSize,
    // drawn again only when either changes: the playhead moves many times a
    // second, and only its old and new columns are drawn then. m_stillDC
    // keeps it selected, ready to copy from.
    wxBitmap m_still;
    wxMemoryDC m_stillDC;
    bool m_stillCurrent = false;
    wxSize m_stillSize;
    int m_scroll = 0;
    int m_stillScroll = 0;
    int m_movesDrawn = 0;
};
