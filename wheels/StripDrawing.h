// SPDX-License-Identifier: MIT
#pragma once

#include "StripModel.h"

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include <cstdint>

// Paints a StripModel onto any device context: one cycle of the rhythm laid
// out from left to right, one row per wheel. Every step is a box at its
// exact time (a swung step late by its share of a slot, so the box before
// it is wider and its own narrower), shaded by its volume with the slot's icon on it; the beat grid
// lies behind the boxes, steps that sound together with another wheel carry
// a mark above their box, and the playhead is a vertical line.
//
// The geometry answers for an area size alone, so tests and hit tests need
// no device context.
class StripDrawing
{
public:
    explicit StripDrawing(const StripModel& model);
    // With the model's CycleBeats() already at hand: a window that draws
    // many times a second computes it once per change of its rows.
    StripDrawing(const StripModel& model, int64_t cycleBeats);

    // Everything: the still picture, then the playhead over it.
    void Draw(wxDC& dc) const;
    // The same in one area of dc (its ground included), leaving the rest of
    // dc as it is: the strip under the wheels of an exported picture.
    void DrawIn(wxDC& dc, const wxRect& area) const;
    // All but the playhead: what stays while the rhythm plays.
    void DrawStill(wxDC& dc) const;
    // The still picture of a strip `area` in size, drawn from its corner at
    // area's position in dc (left of dc's edge for a strip scrolled along).
    void DrawStillIn(wxDC& dc, const wxRect& area) const;
    void DrawPlayhead(wxDC& dc) const;
    // The playhead of a strip `area` in size drawn from area's position.
    void DrawPlayheadIn(wxDC& dc, const wxRect& area) const;
    // Where the playhead covers for an area size; empty when there is none.
    wxRect PlayheadRect(const wxSize& size) const;

    // Left edge of the time axis and its width in pixels, for an area size.
    static int AxisLeft() { return kMargin; }
    static int AxisWidth(const wxSize& size);
    // Top of row r and the height of every row.
    static int RowTop(int row) { return kMargin + row * (kRowHeight + kRowGap); }
    static int RowHeight() { return kRowHeight; }
    // The height an area needs to show `rows` rows.
    static int HeightFor(int rows);

    // x of step s (counted from the start) of row r: its exact beat scaled to
    // the axis, rounded once to the nearest pixel.
    int StepX(int row, int64_t step, const wxSize& size) const;
    // x of the playhead, -1 when there is none.
    int PlayheadX(const wxSize& size) const;
    // True when step s of row r sounds at the very moment of a step of
    // another row.
    bool SoundsTogether(int row, int64_t step) const;
    // Steps of row r in one cycle.
    int64_t StepsInCycle(int row) const;
    // The least width that shows every box of one cycle at least
    // kReadableBoxWidth pixels wide, margins included.
    int ReadableWidth() const;

    static constexpr int kReadableBoxWidth = 18;

    static constexpr int kMargin = 8;
    static constexpr int kRowHeight = 28;
    static constexpr int kRowGap = 8;
    // The coincidence mark sits in the gap above the box.
    static constexpr int kMarkHeight = 5;

private:
    // Everything but the ground, for an area of the given size at the origin.
    void DrawContent(wxDC& dc, const wxSize& size) const;
    void DrawPlayheadAt(wxDC& dc, const wxSize& size) const;
    // x of a beat given as num / den.
    int BeatX(int64_t num, int64_t den, const wxSize& size) const;

    const StripModel& m_model;
    int64_t m_cycleBeats;
};
