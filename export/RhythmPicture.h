// SPDX-License-Identifier: MIT
#pragma once

#include "Rhythm.h"
#include "StripModel.h"
#include "WheelDisplay.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

#include <memory>
#include <vector>

// A rhythm as one picture, for export and print: its wheels side by side,
// standing at their start, drawn by the same WheelDisplay code as the screen
// (with the marks of the slots that sound together), one cycle of the strip
// under them (StripDrawing), and a caption under the strip: the title when
// there is one, the tempo, and where the wheels line up.
//
// The layout depends on the picture size alone, so tests need no device
// context; Draw paints onto any wxDC (memory, SVG, printer).
class RhythmPicture
{
public:
    // The ground of the whole picture: the wheels' own on the screen.
    static const wxColour kGround;
    static const wxColour kCaptionColour;
    static constexpr int kMargin = 12;
    static constexpr int kCaptionLineHeight = 22;
    static constexpr int kCaptionPointSize = 12;
    // Smaller pictures have no room for a wheel.
    static constexpr int kMinWidth = 200;
    static constexpr int kMinHeight = 200;

    // periodMs: the beat the caption states; title: its first line, or empty.
    RhythmPicture(const Rhythm& rhythm, int periodMs, const wxString& title);
    ~RhythmPicture();

    int GetWheelCount() const { return static_cast<int>(m_wheels.size()); }
    // Area of wheel m, of the strip and of the caption in a picture of size.
    wxRect WheelArea(int wheel, const wxSize& size) const;
    wxRect StripArea(const wxSize& size) const;
    wxRect CaptionArea(const wxSize& size) const;
    // "Tempo: 120 BPM (a beat of 500 ms)", "The wheels line up every ...".
    const wxArrayString& GetCaption() const { return m_caption; }

    // Paints the whole picture into the area (0, 0, size) of dc.
    void Draw(wxDC& dc, const wxSize& size) const;

private:
    std::vector<std::unique_ptr<WheelDisplay>> m_wheels;
    StripModel m_strip;
    wxArrayString m_caption;
};
