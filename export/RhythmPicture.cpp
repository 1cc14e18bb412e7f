// SPDX-License-Identifier: MIT
#include "RhythmPicture.h"

#include "RhythmTempo.h"

#include "PolySchedule.h"
#include "SlotVolume.h"
#include "StripDrawing.h"

#include <wx/brush.h>
#include <wx/font.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>

namespace {

// Builds a rhythm's picture once, in the constructor, and paints it at whatever size Draw is
// given. For each wheel the constructor makes a display, a strip row and a schedule under the same
// index; the schedules together then give the marks for coincident slots and the line-up text of
// the caption. The layout is worked out from the bottom up: the number of caption lines places the
// strip, and the top of the strip sets the height left for the wheels.
int TurnBeats(const WheelRhythm& wheel)
{
    const int slots = static_cast<int>(wheel.m_icons.size());
    return wheel.m_turnBeats == kTurnFollowsSlots ? slots : wheel.m_turnBeats;
}

// The volumes of a wheel's slots, play order, one per slot.
wxArrayInt SlotVolumes(const WheelRhythm& wheel)
{
    wxArrayInt volumes;
    for (size_t k = 0; k < wheel.m_icons.size(); ++k) {
        // A volume list shorter than the icons is filled up with kVolumeHigh, and entries past the
        // last icon are dropped.
        volumes.Add(k < wheel.m_volumes.size() ? wheel.m_volumes[k] : kVolumeHigh);
    }
    return volumes;
}

} // namespace

const wxColour RhythmPicture::kGround(68, 68, 68);
const wxColour RhythmPicture::kCaptionColour(255, 255, 255);

RhythmPicture::RhythmPicture(const Rhythm& rhythm, int periodMs, const wxString& title)
{
    std::vector<WheelSchedule> schedules;
    for (const WheelRhythm& wheel : rhythm.m_wheels) {
        auto display = std::make_unique<WheelDisplay>();
        const wxArrayInt icons(wheel.m_icons.begin(), wheel.m_icons.end());
        const wxArrayInt volumes = SlotVolumes(wheel);
        // A wheel the file could not give (skipped, or no slots) stands as a
        // new wheel does: one empty slot.
        if (!wheel.m_skipped && display->SetIcons(icons)) {
            // The display takes icons and volumes in the stored order, the strip takes both in
            // play order. So the volumes are converted here and the icons below, by the same
            // conversion.
            display->SetVolumes(ConvertSlotOrder(volumes));
            StripRow row;
            row.schedule = WheelSchedule(display->GetSlotCount(), TurnBeats(wheel), wheel.m_swing);
            const wxArrayInt playIcons = ConvertSlotOrder(icons);
            row.icons.assign(playIcons.begin(), playIcons.end());
            row.volumes.assign(volumes.begin(), volumes.end());
            m_strip.rows.push_back(row);
        } else {
            // The empty row keeps rows, displays and schedules at the same index.
            m_strip.rows.push_back(StripRow());
        }
        schedules.push_back(m_strip.rows.back().schedule);
        m_wheels.push_back(std::move(display));
    }
    const PolySchedule schedule(schedules);
    // A second loop, because the coincident steps of one wheel depend on the schedules of all of
    // them.
    for (size_t m = 0; m < m_wheels.size(); ++m) {
        m_wheels[m]->SetCoincidentSteps(schedule.CoincidentSteps(static_cast<int>(m)));
    }
    if (!title.empty()) {
        m_caption.Add(title);
    }
    // The rhythm's own tempo exactly, in BPM when it was set so.
    const Tempo tempo = periodMs == rhythm.m_tempo ? RhythmTempo::Of(rhythm) : Tempo::FromMilliseconds(periodMs);
    if (tempo.IsPlayable()) {
        m_caption.Add(wxString::Format("Tempo: %s BPM (a beat of %d ms)", tempo.FormatBpm(), tempo.GetMilliseconds()));
    }
    const std::string lineUp = schedule.LineUpText(tempo);
    if (!lineUp.empty()) {
        m_caption.Add(wxString::FromUTF8(lineUp));
    }
}

RhythmPicture::~RhythmPicture() = default;

wxRect RhythmPicture::CaptionArea(const wxSize& size) const
{
    const int height = static_cast<int>(m_caption.GetCount()) * kCaptionLineHeight;
    return wxRect(kMargin, size.y - kMargin - height, std::max(size.x - 2 * kMargin, 1), height);
}

wxRect RhythmPicture::StripArea(const wxSize& size) const
{
    const int height = StripDrawing::HeightFor(static_cast<int>(m_strip.rows.size()));
    // With three caption lines and a height of 600, the caption starts at 600 - 12 - 66 = 522 and
    // the strip ends at 510.
    const int bottom = CaptionArea(size).GetTop() - kMargin;
    return wxRect(kMargin, bottom - height, std::max(size.x - 2 * kMargin, 1), height);
}

wxRect RhythmPicture::WheelArea(int wheel, const wxSize& size) const
{
    // Without wheels the count is taken as 1, which keeps the division below valid.
    const int count = std::max(GetWheelCount(), 1);
    // Three wheels in a width of 800 get (800 - 48) / 3 = 250 each, at x = 12, 274 and 536.
    const int width = std::max((size.x - kMargin * (count + 1)) / count, 1);
    const int height = std::max(StripArea(size).GetTop() - 2 * kMargin, 1);
    return wxRect(kMargin + wheel * (width + kMargin), kMargin, width, height);
}

void RhythmPicture::Draw(wxDC& dc, const wxSize& size) const
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kGround));
    dc.DrawRectangle(0, 0, size.x, size.y);

    for (int m = 0; m < GetWheelCount(); ++m) {
        m_wheels[static_cast<size_t>(m)]->DrawIn(dc, WheelArea(m, size), kGround);
    }
    if (!m_strip.rows.empty()) {
        StripDrawing(m_strip).DrawIn(dc, StripArea(size));
    }

    const wxRect caption = CaptionArea(size);
    dc.SetFont(wxFont(wxFontInfo(kCaptionPointSize)));
    dc.SetTextForeground(kCaptionColour);
    for (size_t line = 0; line < m_caption.GetCount(); ++line) {
        dc.DrawText(m_caption[line], caption.x, caption.y + static_cast<int>(line) * kCaptionLineHeight);
    }
}
