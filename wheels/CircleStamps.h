// SPDX-License-Identifier: MIT
#pragma once

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <map>
#include <memory>
#include <tuple>

struct _cairo_surface;

// Anti-aliased circles drawn once per pen, brush and radius into a small
// surface with alpha, then stamped where dc.DrawCircle would draw them: a
// turning wheel draws the same few circles (the sounding ring, the rim marks)
// at another place every tick, and stroking a circle costs far more than
// copying one. Stamped on a device context drawn with cairo, the pixels are
// those DrawCircle gives there; other device contexts (SVG, print) are given
// the circle itself.
class CircleStamps
{
public:
    void DrawCircle(wxDC& dc, const wxPen& pen, const wxBrush& brush, const wxPoint& centre, int radius);

    // How many stamps have been made, one per pen, brush and radius.
    int GetStampCount() const { return static_cast<int>(m_stamps.size()); }

private:
    using Surface = std::shared_ptr<_cairo_surface>;
    struct Stamp
    {
        // The fill and the outline apart, stamped in this order as they are
        // drawn: one stamp of both would blend their shared edge once, and
        // differ from the circle drawn by a step of colour there.
        Surface m_fill;
        Surface m_outline;
        // From the stamp's corner to the circle's centre, both ways.
        int m_margin = 0;
    };
    // Pen colour, pen width, pen style, brush colour, brush style, radius.
    using Key = std::tuple<wxUint32, int, int, wxUint32, int, int>;

    const Stamp& StampFor(wxGraphicsContext& gc, const wxPen& pen, const wxBrush& brush, int radius);
    static Surface Make(wxGraphicsContext& gc, const wxPen& pen, const wxBrush& brush, int radius, int margin);

    std::map<Key, Stamp> m_stamps;
};
