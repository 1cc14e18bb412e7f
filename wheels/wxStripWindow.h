#pragma once

#include "StripModel.h"

#include <wx/bitmap.h>
#include <wx/window.h>

#include <vector>

class wxWheelPanel;

// The window of the unrolled strip under the wheels. It keeps the last model
// it was given and repaints only what changes.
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

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);

    StripModel m_model;
    // The still picture (all but the playhead) of m_stillRows at m_stillSize,
    // drawn again only when either changes: the playhead moves many times a
    // second, and only its old and new columns are painted then.
    wxBitmap m_still;
    std::vector<StripRow> m_stillRows;
    wxSize m_stillSize;
};
