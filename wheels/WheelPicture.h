// SPDX-License-Identifier: MIT
#pragma once

#include "CircleStamps.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

#include <functional>
#include <vector>

class WheelDisplay;

// What a wheel window keeps between paints, so a turning wheel costs little:
// the layer that does not turn (background, arrow, ring, pointer) drawn once
// per size, the beat number drawn once per value, and the key of the last
// picture asked for, so a step that changes no pixel repaints nothing. A
// paint composes the part asked for in a bitmap and puts it on the window in
// one piece. The picture is pixel for pixel WheelDisplay::Draw's.
class WheelPicture
{
public:
    // The colours and font the window paints with; set once, so no paint
    // asks the theme.
    WheelPicture(const wxColour& background, const wxFont& font);

    // True when the display at this size would draw another picture than
    // the one last asked for (and remembers this one).
    bool Changed(WheelDisplay& display, const wxSize& size);

    // Paints the part `update` of the display's picture at `size` onto dc;
    // `overlay` draws over it (in window coordinates) before it goes out, so
    // the window never shows the picture without it.
    void Paint(wxDC& dc, WheelDisplay& display, const wxSize& size, const wxRect& update,
               const std::function<void(wxDC&)>& overlay = {});

private:
    // The composing bitmap for this size, and from the second picture at a
    // size on the static layer too: the first picture (a window's first
    // paint, or the one after a resize) is drawn whole, so a window comes up
    // without making a layer it may never turn over. False while there is
    // no static layer.
    bool PrepareFor(WheelDisplay& display, const wxSize& size, double scale);
    // The beat number's text on the static layer, made when the beat changes.
    void PrepareBeatNumber(WheelDisplay& display, const wxSize& size);

    wxColour m_background;
    wxFont m_font;
    // Measured once: the beat number is centred by it.
    double m_charWidth = 0.0;
    wxSize m_size;
    // The screen's pixels per window pixel the bitmaps are made for.
    double m_scale = 1.0;
    wxBitmap m_static;
    wxBitmap m_compose;
    // The beat number drawn in m_beat.
    long long m_beatShown = 0;
    wxRect m_beatRect;
    wxBitmap m_beat;
    std::vector<int> m_key;
    CircleStamps m_circles;
};
