// SPDX-License-Identifier: MIT
// Painting of the wheel picture: ring, pointer, beat number, direction arrow
// and the slots. The geometry it shares with hit testing is in WheelDisplay.cpp.
#include "WheelDisplay.h"

#include "CircleStamps.h"
#include "IconSystem.h"
#include "ScaledIconCache.h"
#include "SlotVolume.h"
#include "VolumeColours.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPointerHeight = 11;
constexpr int kPointerHalfWidth = 8;
constexpr int kArrowInset = 15;
constexpr double kArrowArcStart = 90.0;
constexpr double kArrowArcEnd = 150.0;
constexpr int kArrowHeadLength = 5;
constexpr int kArrowHeadBack = 2;
constexpr double kMarkerCorners[] = {90.0, 225.0, 315.0};
// An icon fills two thirds of the gap between its slot centre and the ring.
constexpr double kIconShareOfGap = 0.6666666666666666;
// The ring around the sounding slot clears its marker by this much.
constexpr int kSoundingRingGap = 3;
// Half the width kept for the beat number where the ring is narrower.
constexpr int kBeatNumberHalfWidth = 60;

// Pens and brushes are made on first use and kept for the program's life.
struct Tools
{
    wxPen ringPen{wxColour(wxT("BLUE")), 2, wxPENSTYLE_SOLID};
    wxBrush hollowBrush{wxColour(wxT("BLACK")), wxBRUSHSTYLE_TRANSPARENT};
    wxPen cyanPen{wxColour(wxT("CYAN")), 1, wxPENSTYLE_SOLID};
    wxPen cyanWidePen{wxColour(wxT("CYAN")), 2, wxPENSTYLE_SOLID};
    wxBrush cyanBrush{wxColour(wxT("CYAN")), wxBRUSHSTYLE_SOLID};
    wxBrush lowBrush{VolumeFillColour(kVolumeLow), wxBRUSHSTYLE_SOLID};
    wxBrush mediumBrush{VolumeFillColour(kVolumeMedium), wxBRUSHSTYLE_SOLID};
    wxBrush highBrush{VolumeFillColour(kVolumeHigh), wxBRUSHSTYLE_SOLID};
    wxBrush mutedVeil{MutedVeilColour(), wxBRUSHSTYLE_SOLID};
    // The colour the strip marks meeting steps with.
    wxPen rimMarkPen{wxColour(255, 200, 0), 1, wxPENSTYLE_SOLID};
    wxBrush rimMarkBrush{wxColour(255, 200, 0), wxBRUSHSTYLE_SOLID};
    wxColour cyan{wxT("CYAN")};
};

Tools& GetTools()
{
    static Tools* tools = new Tools;
    return *tools;
}

// Stock tools rather than null ones: an SVG device context cannot write the
// next shape's style from a null pen or brush.
void ReleaseTools(wxDC& dc)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
}

int Trunc(double value)
{
    return static_cast<int>(std::trunc(value));
}

// The corners of a slot's marker: a triangle turned with the slot, its
// corners `s` from the slot centre.
void MarkerCorners(const wxPoint& pos, double angle, int s, wxPoint corners[3])
{
    for (int i = 0; i < 3; ++i) {
        const double alpha = (angle + kMarkerCorners[i]) * WheelDisplay::kRadiansPerDegree;
        corners[i] = wxPoint(pos.x + Trunc(s * std::cos(alpha)), pos.y + Trunc(s * std::sin(alpha)));
    }
}

} // namespace

void WheelDisplay::Draw(wxDC& dc)
{
    DrawStaticLayer(dc);
    DrawTurning(dc);
}

void WheelDisplay::DrawStaticLayer(wxDC& dc)
{
    dc.Clear();
    DrawParts(dc);
}

void WheelDisplay::DrawIn(wxDC& dc, const wxRect& area, const wxColour& ground)
{
    // The parts measure AreaSize and draw from (0, 0): the area stands in for
    // the device context's size, and the origin moves to its corner.
    const wxPoint origin = dc.GetDeviceOrigin();
    m_areaSize = area.GetSize();
    dc.SetDeviceOrigin(origin.x + area.x, origin.y + area.y);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ground));
    dc.DrawRectangle(0, 0, area.width, area.height);
    ReleaseTools(dc);
    DrawParts(dc);
    DrawTurning(dc);
    dc.SetDeviceOrigin(origin.x, origin.y);
    m_areaSize = wxSize();
}

wxSize WheelDisplay::AreaSize(wxDC& dc) const
{
    return m_areaSize.x > 0 && m_areaSize.y > 0 ? m_areaSize : dc.GetSize();
}

// The parts that do not turn.
void WheelDisplay::DrawParts(wxDC& dc)
{
    DrawDirectionArrow(dc);
    DrawRing(dc);
    DrawPointer(dc);
}

void WheelDisplay::DrawTurning(wxDC& dc)
{
    DrawBeatNumber(dc);
    DrawSlots(dc);
}

wxRect WheelDisplay::TurningArea(const wxSize& size) const
{
    const wxPoint c = CentreOf(size);
    // Rim marks (with their outline) reach furthest out of the ring.
    const int reach = RingRadiusOf(size) + kRimMarkDistance + kRimMarkRadius + 2;
    // The beat number stands under the pointer, down to the window's edge,
    // and may be wider than a small ring.
    const int halfWidth = std::max(reach, kBeatNumberHalfWidth);
    const wxRect area(c.x - halfWidth, c.y - reach, 2 * halfWidth + 1, size.y - (c.y - reach));
    return area.Intersect(wxRect(size));
}

std::vector<int> WheelDisplay::PictureKey(const wxSize& size)
{
    std::vector<int> key{size.x, size.y, static_cast<int>(m_beat), static_cast<int>(m_beat >> 32), m_soundingSlot,
                         m_slotCount, m_dimmed ? 1 : 0};
    if (m_slotCount <= 0) {
        return key;
    }
    const wxPoint c = CentreOf(size);
    const int r = RingRadiusOf(size);
    const int d = SlotDistance(r);
    const double step = 360.0 / m_slotCount;
    double phi = m_angle;
    for (int i = 0; i < m_slotCount; ++i) {
        const wxPoint p = SlotCentre(c, d, phi);
        wxPoint corners[3];
        MarkerCorners(p, phi, r - Trunc(Distance(p, c)), corners);
        key.insert(key.end(), {p.x, p.y, GetIcon(i), GetVolume(i), IsCoincidentSlot(i) ? 1 : 0});
        for (const wxPoint& corner : corners) {
            key.insert(key.end(), {corner.x, corner.y});
        }
        if (IsCoincidentSlot(i)) {
            const wxPoint mark = SlotCentre(c, r + kRimMarkDistance, phi);
            key.insert(key.end(), {mark.x, mark.y});
        }
        phi += step;
    }
    return key;
}

void WheelDisplay::DrawRing(wxDC& dc)
{
    const wxPoint c = CentreOf(AreaSize(dc));
    const int r = RingRadiusOf(AreaSize(dc));
    dc.SetPen(GetTools().ringPen);
    dc.SetBrush(GetTools().hollowBrush);
    dc.DrawEllipse(c.x - r, c.y - r, 2 * r, 2 * r);
    ReleaseTools(dc);
}

void WheelDisplay::DrawPointer(wxDC& dc)
{
    const wxPoint c = CentreOf(AreaSize(dc));
    const int r = RingRadiusOf(AreaSize(dc));
    const wxPoint corners[] = {
        wxPoint(c.x, c.y + r),
        wxPoint(c.x - kPointerHalfWidth, c.y + r + kPointerHeight),
        wxPoint(c.x + kPointerHalfWidth, c.y + r + kPointerHeight),
    };
    dc.SetPen(GetTools().cyanPen);
    dc.SetBrush(GetTools().cyanBrush);
    dc.DrawPolygon(3, corners, 0, 0, wxODDEVEN_RULE);
    ReleaseTools(dc);
}

void WheelDisplay::DrawBeatNumber(wxDC& dc)
{
    DrawBeatNumberAt(dc, AreaSize(dc), dc.GetCharWidth());
}

wxString WheelDisplay::BeatText() const
{
    return wxString::Format(wxT("%lld"), m_beat);
}

wxRect WheelDisplay::BeatNumberRect(const wxSize& size, double charWidth, const wxSize& textExtent) const
{
    const wxPoint c = CentreOf(size);
    const int r = RingRadiusOf(size);
    const int x = Trunc(c.x - charWidth * static_cast<double>(BeatText().length()) * 0.5);
    return wxRect(wxPoint(x, c.y + r + kPointerHeight), textExtent);
}

void WheelDisplay::DrawBeatNumberAt(wxDC& dc, const wxSize& size, double charWidth)
{
    const wxRect place = BeatNumberRect(size, charWidth, wxSize());
    dc.SetTextForeground(GetTools().cyan);
    dc.DrawText(BeatText(), place.GetPosition());
}

void WheelDisplay::DrawDirectionArrow(wxDC& dc)
{
    const wxPoint c = CentreOf(AreaSize(dc));
    const int a = RadiusOf(AreaSize(dc)) - kArrowInset;
    dc.SetPen(GetTools().cyanWidePen);
    dc.SetBrush(GetTools().hollowBrush);
    dc.DrawEllipticArc(c.x - a, c.y - a, 2 * a, 2 * a, kArrowArcStart, kArrowArcEnd);
    const int t = c.y - a;
    const wxPoint head[] = {
        wxPoint(c.x + kArrowHeadLength, t),
        wxPoint(c.x - kArrowHeadBack, t + kArrowHeadLength),
        wxPoint(c.x - kArrowHeadBack, t - kArrowHeadLength),
    };
    dc.SetPen(GetTools().cyanPen);
    dc.SetBrush(GetTools().cyanBrush);
    dc.DrawPolygon(3, head, 0, 0, wxODDEVEN_RULE);
    ReleaseTools(dc);
}

void WheelDisplay::DrawSlots(wxDC& dc)
{
    if (m_slotCount <= 0) {
        return;
    }
    const wxPoint c = CentreOf(AreaSize(dc));
    const int r = RingRadiusOf(AreaSize(dc));
    const int d = SlotDistance(r);
    const double step = 360.0 / m_slotCount;
    double phi = m_angle;
    for (int i = 0; i < m_slotCount; ++i) {
        const wxPoint p = SlotCentre(c, d, phi);
        // A slot without a volume entry is drawn as high.
        const int volume = GetVolume(i);
        DrawSlotMarker(dc, p, phi, r, volume == -1 ? kVolumeHigh : volume);
        DrawSlotIcon(dc, GetIcon(i), p, phi, r);
        // Dimmed, the slots all lie under the veil first and the marks go
        // over it afterwards.
        if (!m_dimmed && i == m_soundingSlot) {
            DrawSoundingRing(dc, p, r);
        }
        if (!m_dimmed && IsCoincidentSlot(i)) {
            DrawRimMark(dc, c, r, phi);
        }
        phi += step;
    }
    if (!m_dimmed) {
        return;
    }
    // Inside the ring, whose blue line stays whole.
    const int veil = r - 2;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(GetTools().mutedVeil);
    dc.DrawEllipse(c.x - veil, c.y - veil, 2 * veil, 2 * veil);
    ReleaseTools(dc);
    phi = m_angle;
    for (int i = 0; i < m_slotCount; ++i) {
        if (i == m_soundingSlot) {
            DrawSoundingRing(dc, SlotCentre(c, d, phi), r);
        }
        if (IsCoincidentSlot(i)) {
            DrawRimMark(dc, c, r, phi);
        }
        phi += step;
    }
}

void WheelDisplay::DrawSoundingRing(wxDC& dc, const wxPoint& pos, const int& ringRadius)
{
    // Around the slot's marker, whose corners lie this far from its centre.
    const int s = ringRadius - Trunc(Distance(pos, CentreOf(AreaSize(dc))));
    DrawCircle(dc, GetTools().cyanWidePen, GetTools().hollowBrush, pos, s + kSoundingRingGap);
}

bool WheelDisplay::SetCoincidentSteps(const std::vector<bool>& steps)
{
    if (steps == m_coincidentSteps) {
        return false;
    }
    m_coincidentSteps = steps;
    return true;
}

bool WheelDisplay::IsCoincidentSlot(int slot) const
{
    const int step = ConvertSlotIndex(slot, m_slotCount);
    return step >= 0 && step < static_cast<int>(m_coincidentSteps.size()) &&
           m_coincidentSteps[static_cast<size_t>(step)];
}

void WheelDisplay::DrawRimMark(wxDC& dc, const wxPoint& centre, const int& ringRadius, const double& phi)
{
    // In the slot's direction, so the mark turns with the wheel.
    const wxPoint p = SlotCentre(centre, ringRadius + kRimMarkDistance, phi);
    DrawCircle(dc, GetTools().rimMarkPen, GetTools().rimMarkBrush, p, kRimMarkRadius);
}

void WheelDisplay::DrawCircle(wxDC& dc, const wxPen& pen, const wxBrush& brush, const wxPoint& centre, int radius)
{
    if (m_circleStamps) {
        m_circleStamps->DrawCircle(dc, pen, brush, centre, radius);
        return;
    }
    dc.SetPen(pen);
    dc.SetBrush(brush);
    dc.DrawCircle(centre, radius);
    ReleaseTools(dc);
}

void WheelDisplay::DrawSlotMarker(wxDC& dc, const wxPoint& pos, const double& angle, const int& ringRadius,
                                  const int& volume)
{
    wxPoint corners[3];
    MarkerCorners(pos, angle, ringRadius - Trunc(Distance(pos, CentreOf(AreaSize(dc)))), corners);
    Tools& tools = GetTools();
    dc.SetPen(tools.ringPen);
    if (volume == kVolumeLow) {
        dc.SetBrush(tools.lowBrush);
    } else if (volume == kVolumeMedium) {
        dc.SetBrush(tools.mediumBrush);
    } else {
        dc.SetBrush(tools.highBrush);
    }
    // Stroking the markers' outlines with anti-aliasing was most of a paint's
    // cost, and the wheels repaint many times a second while they turn.
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    const wxAntialiasMode previous = gc ? gc->GetAntialiasMode() : wxANTIALIAS_DEFAULT;
    if (gc) {
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    }
    dc.DrawPolygon(3, corners, 0, 0, wxODDEVEN_RULE);
    if (gc) {
        gc->SetAntialiasMode(previous);
    }
    ReleaseTools(dc);
}

void WheelDisplay::DrawSlotIcon(wxDC& dc, const int& icon, const wxPoint& pos, const double& /*angle*/,
                                const int& ringRadius)
{
    IconSystem* store = GetIconSystemHolder()->m_instance;
    // A number the store does not hold (a damaged rhythm file) is skipped.
    if (store == nullptr || icon < 0 || icon >= static_cast<int>(store->m_icons.size())) {
        return;
    }
    const IconEntry& entry = store->m_icons[static_cast<std::size_t>(icon)];
    const int size = Trunc((ringRadius - Trunc(Distance(pos, CentreOf(AreaSize(dc))))) * kIconShareOfGap);
    // In a very small window there is no room for an icon.
    if (!entry.m_image.IsOk() || size <= 0) {
        return;
    }
    // Scaled from the larger drawing when the slot has more screen pixels
    // than the icon.
    const double scale = dc.GetContentScaleFactor();
    const wxImage& image = entry.SourceFor(static_cast<int>(std::lround(size * scale)));
    const wxBitmap& bitmap = ScaledIconCache::Shared().Get(icon, image, size, scale);
    const int width = bitmap.IsOk() ? static_cast<int>(bitmap.GetLogicalWidth()) : 0;
    const int height = bitmap.IsOk() ? static_cast<int>(bitmap.GetLogicalHeight()) : 0;
    dc.DrawBitmap(bitmap, pos.x - width / 2, pos.y - height / 2, true);
}
