// SPDX-License-Identifier: MIT
#include "CircleStamps.h"

#include <wx/dcgraph.h>

#include <cairo.h>

namespace {

// Room around the circle for its pen and the anti-aliased edge.
constexpr int kEdge = 2;

} // namespace

void CircleStamps::DrawCircle(wxDC& dc, const wxPen& pen, const wxBrush& brush, const wxPoint& centre,
                              int radius)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    cairo_t* target = gc && gc->GetRenderer() == wxGraphicsRenderer::GetCairoRenderer()
                          ? static_cast<cairo_t*>(gc->GetNativeContext())
                          : nullptr;
    if (target == nullptr || radius <= 0) {
        dc.SetPen(pen);
        dc.SetBrush(brush);
        dc.DrawCircle(centre, radius);
        return;
    }
    const Stamp& stamp = StampFor(*gc, pen, brush, radius);
    cairo_save(target);
    for (const Surface& surface : {stamp.m_fill, stamp.m_outline}) {
        if (surface) {
            cairo_set_source_surface(target, surface.get(), centre.x - stamp.m_margin, centre.y - stamp.m_margin);
            cairo_paint(target);
        }
    }
    cairo_restore(target);
}

const CircleStamps::Stamp& CircleStamps::StampFor(wxGraphicsContext& gc, const wxPen& pen, const wxBrush& brush,
                                                  int radius)
{
    const Key key{pen.IsOk() ? pen.GetColour().GetRGBA() : 0, pen.IsOk() ? pen.GetWidth() : 0,
                  pen.IsOk() ? static_cast<int>(pen.GetStyle()) : 0, brush.IsOk() ? brush.GetColour().GetRGBA() : 0,
                  brush.IsOk() ? static_cast<int>(brush.GetStyle()) : 0, radius};
    auto found = m_stamps.find(key);
    if (found != m_stamps.end()) {
        return found->second;
    }
    Stamp stamp;
    const bool outlined = pen.IsOk() && pen.GetStyle() != wxPENSTYLE_TRANSPARENT;
    const bool filled = brush.IsOk() && brush.GetStyle() != wxBRUSHSTYLE_TRANSPARENT;
    stamp.m_margin = radius + (outlined ? pen.GetWidth() : 0) + kEdge;
    if (filled) {
        // An invisible pen of the same width: the fill lies where the pen
        // puts it (an odd width moves the shape half a pixel).
        wxPen invisible(pen);
        if (outlined) {
            invisible.SetColour(wxColour(0, 0, 0, wxALPHA_TRANSPARENT));
        }
        stamp.m_fill = Make(gc, invisible, brush, radius, stamp.m_margin);
    }
    if (outlined) {
        stamp.m_outline = Make(gc, pen, *wxTRANSPARENT_BRUSH, radius, stamp.m_margin);
    }
    return m_stamps.emplace(key, stamp).first->second;
}

CircleStamps::Surface CircleStamps::Make(wxGraphicsContext& gc, const wxPen& pen, const wxBrush& brush, int radius,
                                         int margin)
{
    const int side = 2 * margin + 1;
    // Transparent to begin with, drawn by the same code as the circle in
    // place and with the target's settings: the stamp holds exactly what
    // the circle adds to whatever lies beneath.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side), cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    {
        wxGraphicsContext* stampGc = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
        stampGc->EnableOffset(gc.OffsetEnabled());
        stampGc->SetAntialiasMode(gc.GetAntialiasMode());
        wxGCDC dc(stampGc);
        dc.SetPen(pen);
        dc.SetBrush(brush);
        dc.DrawCircle(wxPoint(margin, margin), radius);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}
