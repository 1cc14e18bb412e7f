// SPDX-License-Identifier: MIT
#include "WheelPicture.h"

#include "WheelDisplay.h"

#include <wx/brush.h>
#include <wx/dcmemory.h>

namespace {

// The wheel's pictures have no alpha; 24 bits is what the window shows.
constexpr int kDepth = 24;

} // namespace

WheelPicture::WheelPicture(const wxColour& background, const wxFont& font)
    : m_background(background)
    , m_font(font)
{
    wxBitmap probe(1, 1, kDepth);
    wxMemoryDC dc(probe);
    dc.SetFont(m_font);
    m_charWidth = dc.GetCharWidth();
}

bool WheelPicture::Changed(WheelDisplay& display, const wxSize& size)
{
    std::vector<int> key = display.PictureKey(size);
    if (key == m_key) {
        return false;
    }
    m_key.swap(key);
    return true;
}

bool WheelPicture::PrepareFor(WheelDisplay& display, const wxSize& size, double scale)
{
    // At the screen's own resolution: on a doubled display the picture is
    // drawn with twice the pixels, not stretched.
    if (size != m_size || scale != m_scale) {
        m_size = size;
        m_scale = scale;
        m_compose = wxBitmap();
        m_compose.CreateWithDIPSize(size, scale, kDepth);
        m_static = wxNullBitmap;
        m_beat = wxNullBitmap;
        return false;
    }
    if (m_static.IsOk()) {
        return true;
    }
    m_static.CreateWithDIPSize(size, scale, kDepth);
    wxMemoryDC dc(m_static);
    dc.SetBackground(wxBrush(m_background));
    dc.SetFont(m_font);
    display.DrawStaticLayer(dc);
    m_beat = wxNullBitmap;
    return true;
}

void WheelPicture::PrepareBeatNumber(WheelDisplay& display, const wxSize& size)
{
    // Compared as a number: the text is only made when it changes.
    const long long beat = display.GetBeat();
    if (beat == m_beatShown && m_beat.IsOk()) {
        return;
    }
    m_beatShown = beat;
    const wxString text = display.BeatText();
    wxMemoryDC dc;
    dc.SetFont(m_font);
    const wxRect rect =
        display.BeatNumberRect(size, m_charWidth, dc.GetTextExtent(text)).Intersect(wxRect(size));
    m_beatRect = rect;
    if (rect.IsEmpty()) {
        m_beat = wxNullBitmap;
        return;
    }
    // The text on the static layer beneath it, so the piece drops in as is.
    m_beat = m_static.GetSubBitmap(rect);
    dc.SelectObject(m_beat);
    dc.SetFont(m_font);
    dc.SetDeviceOrigin(-rect.x, -rect.y);
    display.DrawBeatNumberAt(dc, size, m_charWidth);
}

void WheelPicture::Paint(wxDC& dc, WheelDisplay& display, const wxSize& size, const wxRect& update,
                         const std::function<void(wxDC&)>& overlay)
{
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    const bool layered = PrepareFor(display, size, dc.GetContentScaleFactor());
    if (layered) {
        PrepareBeatNumber(display, size);
    }
    const wxRect area = update.Intersect(wxRect(size));
    if (area.IsEmpty()) {
        return;
    }
    // Only `area` of the composing bitmap goes out, so nothing drawn in it
    // needs clipping: what lies outside is never shown, and a clip costs
    // every paint more than the few pixels it saves.
    wxMemoryDC compose(m_compose);
    compose.SetFont(m_font);
    if (layered) {
        wxMemoryDC layer(m_static);
        compose.Blit(area.GetPosition(), area.GetSize(), &layer, area.GetPosition());
        if (m_beat.IsOk() && m_beatRect.Intersects(area)) {
            compose.DrawBitmap(m_beat, m_beatRect.GetPosition());
        }
    } else {
        compose.SetBackground(wxBrush(m_background));
        display.DrawStaticLayer(compose);
        display.DrawBeatNumberAt(compose, size, m_charWidth);
    }
    display.SetCircleStamps(&m_circles);
    display.DrawSlots(compose);
    display.SetCircleStamps(nullptr);
    if (overlay) {
        overlay(compose);
    }
    dc.Blit(area.GetPosition(), area.GetSize(), &compose, area.GetPosition());
}
