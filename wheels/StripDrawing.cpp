// SPDX-License-Identifier: MIT
#include "StripDrawing.h"

#include "IconSystem.h"
#include "ScaledIconCache.h"
#include "SlotVolume.h"
#include "SystemHolder.h"
#include "VolumeColours.h"

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>

namespace {

// Boxes leave this gap to the next step, so neighbours stay apart.
constexpr int kBoxGap = 2;
// Below this width a box has no room for an icon.
constexpr int kMinIconSize = 6;
// Taken once from the box's shorter side, so a centred icon keeps 2 pixels free at each edge.
constexpr int kIconInset = 4;

struct StripTools
{
    wxBrush groundBrush{WheelGroundColour(), wxBRUSHSTYLE_SOLID};
    wxPen beatPen{wxColour(100, 100, 100), 1, wxPENSTYLE_SOLID};
    wxPen turnPen{wxColour(140, 140, 140), 1, wxPENSTYLE_SOLID};
    wxPen boxPen{wxColour(wxT("BLUE")), 1, wxPENSTYLE_SOLID};
    wxBrush lowBrush{VolumeFillColour(kVolumeLow), wxBRUSHSTYLE_SOLID};
    wxBrush mediumBrush{VolumeFillColour(kVolumeMedium), wxBRUSHSTYLE_SOLID};
    wxBrush highBrush{VolumeFillColour(kVolumeHigh), wxBRUSHSTYLE_SOLID};
    wxBrush mutedVeil{MutedVeilColour(), wxBRUSHSTYLE_SOLID};
    wxPen markPen{wxColour(255, 200, 0), 1, wxPENSTYLE_SOLID};
    wxBrush markBrush{wxColour(255, 200, 0), wxBRUSHSTYLE_SOLID};
    wxBrush playheadBrush{wxColour(wxT("CYAN")), wxBRUSHSTYLE_SOLID};
};

// Built at the first call, since wx pens, brushes and named colours need the toolkit started, and
// kept for good so that no destructor runs after wx has shut down.
StripTools& Tools()
{
    static StripTools* tools = new StripTools;
    return *tools;
}

// Only the exact low and medium levels have their own brush; a value between levels, such as 100,
// is shown as high.
const wxBrush& VolumeBrush(int volume)
{
    if (volume == kVolumeLow) {
        return Tools().lowBrush;
    }
    if (volume == kVolumeMedium) {
        return Tools().mediumBrush;
    }
    return Tools().highBrush;
}

// A list shorter than the row's slot count is allowed: the missing entries read as the fallback.
int Entry(const std::vector<int>& list, int index, int fallback)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : fallback;
}

void DrawIcon(wxDC& dc, int icon, const wxRect& box)
{
    IconSystem* store = GetIconSystemHolder()->m_instance;
    if (store == nullptr || icon < 0 || icon >= static_cast<int>(store->m_icons.size())) {
        return;
    }
    const IconEntry& entry = store->m_icons[static_cast<size_t>(icon)];
    // The icon is a square that fits the shorter side of the box. In a narrow box it falls below
    // kMinIconSize and the box stays plain.
    const int size = std::min(box.width, box.height) - kIconInset;
    if (!entry.m_image.IsOk() || size < kMinIconSize) {
        return;
    }
    // Scaled from the larger drawing when the slot has more screen pixels
    // than the icon.
    const double scale = dc.GetContentScaleFactor();
    const wxImage& image = entry.SourceFor(static_cast<int>(std::lround(size * scale)));
    const wxBitmap& bitmap = ScaledIconCache::Shared().Get(icon, image, size, scale);
    if (bitmap.IsOk()) {
        dc.DrawBitmap(bitmap, box.x + (box.width - static_cast<int>(bitmap.GetLogicalWidth())) / 2,
                      box.y + (box.height - static_cast<int>(bitmap.GetLogicalHeight())) / 2, true);
    }
}

} // namespace

StripDrawing::StripDrawing(const StripModel& model)
    : StripDrawing(model, model.CycleBeats())
{
}

// The span drawn may differ from the model's own cycle; every position below is scaled to this
// one.
StripDrawing::StripDrawing(const StripModel& model, int64_t cycleBeats)
    : m_model(model)
    , m_cycleBeats(cycleBeats)
{
}

int StripDrawing::AxisWidth(const wxSize& size)
{
    // At least 1 even when the margins take the whole width, so positions never run backwards.
    return std::max(size.x - 2 * kMargin, 1);
}

int StripDrawing::HeightFor(int rows)
{
    // Gaps lie between rows only: three rows have two gaps, one row or none has no gap.
    return 2 * kMargin + rows * kRowHeight + std::max(rows - 1, 0) * kRowGap;
}

int StripDrawing::BeatX(int64_t num, int64_t den, const wxSize& size) const
{
    // Without a cycle there is nothing to divide by, so every beat falls on the left edge.
    if (m_cycleBeats <= 0) {
        return AxisLeft();
    }
    // Multiplies first and rounds once, so errors do not add up along the strip. Beat 3/2 of a
    // 4-beat cycle on an axis of 400 pixels lies 3 * 400 / (2 * 4) = 150 pixels from the left
    // edge.
    return AxisLeft() + static_cast<int>(WheelSchedule::RoundHalfUp(num * AxisWidth(size), den * m_cycleBeats));
}

// The step counts on through the cycle and is not wrapped to one turn. The row must exist, as it
// is not checked.
int StripDrawing::StepX(int row, int64_t step, const wxSize& size) const
{
    const WheelSchedule& schedule = m_model.rows[static_cast<size_t>(row)].schedule;
    return BeatX(schedule.BeatNumerator(step), schedule.BeatDenominator(), size);
}

// Compares beats as fractions, not pixels, so two steps that merely round to the same column are
// not marked. The row itself is skipped, or each step would be matched with itself.
bool StripDrawing::SoundsTogether(int row, int64_t step) const
{
    const WheelSchedule& mine = m_model.rows[static_cast<size_t>(row)].schedule;
    for (int other = 0; other < static_cast<int>(m_model.rows.size()); ++other) {
        if (other != row &&
            m_model.rows[static_cast<size_t>(other)].schedule.SoundsAt(mine.BeatNumerator(step), mine.BeatDenominator())) {
            return true;
        }
    }
    return false;
}

int64_t StripDrawing::StepsInCycle(int row) const
{
    const WheelSchedule& schedule = m_model.rows[static_cast<size_t>(row)].schedule;
    // Whole turns times slots: a 12-beat cycle with 3 slots in a 4-beat turn gives 3 * 3 = 9
    // steps.
    return m_cycleBeats / schedule.GetTurnBeats() * schedule.GetSlotCount();
}

int StripDrawing::PlayheadX(const wxSize& size) const
{
    // A negative position means no playhead; the -1 is passed on to PlayheadRect, which answers
    // with an empty rectangle.
    if (m_model.playheadBeats < 0.0 || m_cycleBeats <= 0) {
        return -1;
    }
    // Playback runs on past the cycle, so the position is wrapped: beat 13.5 of a 12-beat cycle is
    // drawn at 1.5, which is 30 pixels along an axis of 240.
    const double beats = std::fmod(m_model.playheadBeats, static_cast<double>(m_cycleBeats));
    return AxisLeft() + static_cast<int>(std::lround(beats * AxisWidth(size) / static_cast<double>(m_cycleBeats)));
}

void StripDrawing::Draw(wxDC& dc) const
{
    DrawStill(dc);
    DrawPlayhead(dc);
}

void StripDrawing::DrawStill(wxDC& dc) const
{
    dc.SetBackground(Tools().groundBrush);
    dc.Clear();
    DrawContent(dc, dc.GetSize());
}

void StripDrawing::DrawIn(wxDC& dc, const wxRect& area) const
{
    const wxPoint origin = dc.GetDeviceOrigin();
    // Moving the origin lets the same drawing code work from 0, 0 inside the area. It adds to the
    // origin found, which must be put back at the end for whatever the caller draws next.
    dc.SetDeviceOrigin(origin.x + area.x, origin.y + area.y);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(Tools().groundBrush);
    // Fills the area alone; Clear would wipe the rest of the device context as well.
    dc.DrawRectangle(0, 0, area.width, area.height);
    DrawContent(dc, area.GetSize());
    DrawPlayheadAt(dc, area.GetSize());
    dc.SetDeviceOrigin(origin.x, origin.y);
}

// The picture of DrawIn without the playhead, which DrawPlayheadIn can add on top when given the
// same area.
void StripDrawing::DrawStillIn(wxDC& dc, const wxRect& area) const
{
    const wxPoint origin = dc.GetDeviceOrigin();
    dc.SetDeviceOrigin(origin.x + area.x, origin.y + area.y);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(Tools().groundBrush);
    dc.DrawRectangle(0, 0, area.width, area.height);
    DrawContent(dc, area.GetSize());
    dc.SetDeviceOrigin(origin.x, origin.y);
}

int StripDrawing::ReadableWidth() const
{
    // The row with the most steps a beat sets the scale.
    double stepsPerBeat = 0.0;
    for (const StripRow& row : m_model.rows) {
        // Leaves out a row without a turn length, which would divide by zero.
        if (row.schedule.GetTurnBeats() > 0) {
            stepsPerBeat = std::max(stepsPerBeat, static_cast<double>(row.schedule.GetSlotCount()) /
                                                      row.schedule.GetTurnBeats());
        }
    }
    // A row of 16 slots in 4 beats has 4 steps a beat, so 12 beats need room for 48 boxes with
    // their gaps.
    const double width = static_cast<double>(std::max<int64_t>(m_cycleBeats, 0)) * stepsPerBeat *
                         (kReadableBoxWidth + kBoxGap);
    // The limit comes before the conversion, since a very long cycle could exceed what an int
    // holds.
    return 2 * kMargin + static_cast<int>(std::ceil(std::min(width, 1.0e9)));
}

// Expects the ground to be painted already. Later shapes cover earlier ones: the grid, then for
// each step its box, icon, veil and mark.
void StripDrawing::DrawContent(wxDC& dc, const wxSize& size) const
{
    StripTools& tools = Tools();
    if (m_model.rows.empty() || m_cycleBeats <= 0) {
        return;
    }
    // Everything lies on whole pixels; smoothing would only blur the edges
    // and cost time at every move of the playhead.
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // The graphics context can be null; then there is no smoothing to switch off or restore.
    const wxAntialiasMode previous = gc ? gc->GetAntialiasMode() : wxANTIALIAS_DEFAULT;
    if (gc) {
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    }
    const int top = RowTop(0);
    const int bottom = RowTop(static_cast<int>(m_model.rows.size()) - 1) + kRowHeight;

    // The beat grid; the line of the cycle's end closes it on the right.
    dc.SetPen(tools.beatPen);
    // Runs up to and including the cycle's end, so 4 beats give 5 lines.
    for (int64_t beat = 0; beat <= m_cycleBeats; ++beat) {
        const int x = BeatX(beat, 1, size);
        dc.DrawLine(x, top - kMarkHeight, x, bottom);
    }

    for (int row = 0; row < static_cast<int>(m_model.rows.size()); ++row) {
        const StripRow& strip = m_model.rows[static_cast<size_t>(row)];
        const int slots = strip.schedule.GetSlotCount();
        const int y = RowTop(row);
        for (int64_t step = 0; step < StepsInCycle(row); ++step) {
            // The icon and volume lists hold one turn, so the step is wrapped: step 9 of a 4-slot
            // row reads entry 1.
            const int slot = static_cast<int>(step % slots);
            const int x = StepX(row, step, size);
            // Measured to the next step's rounded column, so swung steps get their true lengths
            // and rounding leaves no uneven gaps. Columns 100 and 130 give a box 28 wide; crowded
            // steps still get 1 pixel.
            const int width = std::max(StepX(row, step + 1, size) - x - kBoxGap, 1);
            const wxRect box(x, y, width, kRowHeight);
            // Set again for every step, because the veil and the mark change the pen and brush.
            dc.SetPen(tools.boxPen);
            dc.SetBrush(VolumeBrush(Entry(strip.volumes, slot, kVolumeHigh)));
            dc.DrawRectangle(box);
            DrawIcon(dc, Entry(strip.icons, slot, -1), box);
            if (strip.muted) {
                // Dimmed, box and icon; the mark above keeps its colour.
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.SetBrush(tools.mutedVeil);
                dc.DrawRectangle(box);
            }
            if (SoundsTogether(row, step)) {
                dc.SetPen(tools.markPen);
                dc.SetBrush(tools.markBrush);
                // Leaves one row of pixels free between mark and box, and is never wider than the
                // box, so it stays off the next step's mark.
                dc.DrawRectangle(x, y - kMarkHeight - 1, std::min(width, kMarkHeight + 1), kMarkHeight);
            }
        }
    }

    // Stock tools rather than null ones: an SVG device context cannot write
    // the next shape's style from a null pen or brush.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (gc) {
        // The context belongs to the caller, who gets its smoothing back as it was.
        gc->SetAntialiasMode(previous);
    }
}

wxRect StripDrawing::PlayheadRect(const wxSize& size) const
{
    const int playhead = PlayheadX(size);
    // An empty rectangle tells DrawPlayheadAt that there is nothing to draw.
    if (playhead < 0 || m_model.rows.empty()) {
        return wxRect();
    }
    // The same top and bottom as the beat grid in DrawContent, so the playhead spans the marks and
    // all rows.
    const int top = RowTop(0);
    const int bottom = RowTop(static_cast<int>(m_model.rows.size()) - 1) + kRowHeight;
    // Three pixels wide, centred on its exact column.
    return wxRect(playhead - 1, top - kMarkHeight, 3, bottom - top + kMarkHeight + 1);
}

void StripDrawing::DrawPlayhead(wxDC& dc) const
{
    DrawPlayheadAt(dc, dc.GetSize());
}

// Draws over what is there and erases nothing, so an earlier playhead must be painted over first,
// for example with DrawStillIn.
void StripDrawing::DrawPlayheadIn(wxDC& dc, const wxRect& area) const
{
    const wxPoint origin = dc.GetDeviceOrigin();
    dc.SetDeviceOrigin(origin.x + area.x, origin.y + area.y);
    DrawPlayheadAt(dc, area.GetSize());
    dc.SetDeviceOrigin(origin.x, origin.y);
}

void StripDrawing::DrawPlayheadAt(wxDC& dc, const wxSize& size) const
{
    const wxRect rect = PlayheadRect(size);
    if (rect.IsEmpty()) {
        return;
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(Tools().playheadBrush);
    dc.DrawRectangle(rect);
    // Leaves stock tools behind, as DrawContent does.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
}
