// SPDX-License-Identifier: MIT
#pragma once

#include "SessionObserver.h"
#include "StripModel.h"

#include <vector>

class RhythmSession;
class wxStripWindow;

// Feeds the strip under the wheels from the session: its rows (each shown
// wheel's schedule, icons and volumes in play order) whenever the rhythm
// changes, and its playhead at every tick of the transport.
class StripFeed : public SessionObserver
{
public:
    // Both must outlive the feed.
    StripFeed(RhythmSession& session, wxStripWindow& strip);
    ~StripFeed() override;
    StripFeed(const StripFeed&) = delete;
    StripFeed& operator=(const StripFeed&) = delete;

    // The rows of the session's shown wheels as they are now.
    static std::vector<StripRow> Rows(const RhythmSession& session);

    void WheelChanged(int wheel) override;
    void TempoChanged() override;
    void WheelCountChanged() override;
    void RhythmReplaced() override;
    void TransportMoved() override;

private:
    void ShowRows();

    RhythmSession& m_session;
    wxStripWindow& m_strip;
};
