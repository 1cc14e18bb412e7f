// SPDX-License-Identifier: MIT
#include "StripFeed.h"

#include "RhythmSession.h"
#include "SlotVolume.h"
#include "wxStripWindow.h"

StripFeed::StripFeed(RhythmSession& session, wxStripWindow& strip)
    : m_session(session)
    , m_strip(strip)
{
    // Fills the strip at once, since the observer calls come only with later changes.
    ShowRows();
    m_session.AddObserver(*this);
}

StripFeed::~StripFeed()
{
    m_session.RemoveObserver(*this);
}

std::vector<StripRow> StripFeed::Rows(const RhythmSession& session)
{
    std::vector<StripRow> rows;
    for (int wheel = 0; wheel < session.GetWheelCount(); ++wheel) {
        const WheelRhythm& shown = session.GetWheel(wheel);
        const int slots = session.GetSlotCount(wheel);
        StripRow row;
        row.schedule = WheelSchedule(slots, session.GetTurnBeats(wheel), shown.m_swing);
        // Icons come in wheel order, volumes already in play order.
        wxArrayInt icons;
        // Stops at the shorter of the slot count and the icon list: with 8 slots and 6 icons, 6
        // are taken.
        for (int position = 0; position < slots && position < static_cast<int>(shown.m_icons.size()); ++position) {
            icons.Add(shown.m_icons[static_cast<size_t>(position)]);
        }
        icons = ConvertSlotOrder(icons);
        row.icons.assign(icons.begin(), icons.end());
        // Volumes beyond the number of icons are dropped, and a shorter volume list stays short: 6
        // icons and 8 volumes give 6, 6 and 4 give 4.
        const size_t volumes = std::min(shown.m_volumes.size(), shown.m_icons.size());
        row.volumes.assign(shown.m_volumes.begin(), shown.m_volumes.begin() + static_cast<std::ptrdiff_t>(volumes));
        rows.push_back(row);
    }
    return rows;
}

void StripFeed::ShowRows()
{
    m_strip.SetRows(Rows(m_session));
}

void StripFeed::WheelChanged(int)
{
    // The wheel number is ignored, because the strip takes its rows as a whole.
    ShowRows();
}

void StripFeed::TempoChanged()
{
    ShowRows();
}

void StripFeed::WheelCountChanged()
{
    ShowRows();
}

void StripFeed::RhythmReplaced()
{
    ShowRows();
}

void StripFeed::TransportMoved()
{
    // Only the playhead moves here; the rows are not rebuilt at each tick.
    m_strip.SetPlayhead(m_session.GetTransport().m_tick.m_playedBeats);
}
