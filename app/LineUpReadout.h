// SPDX-License-Identifier: MIT
#pragma once

#include "SessionObserver.h"
#include "Tempo.h"

#include <wx/string.h>

#include <vector>

class RhythmSession;
class wxStaticText;

// "The wheels line up every 12 beats (3.0 s)" under the wheels, made again
// from the session whenever the wheels or the tempo change, and while the
// control panel's tempo is being moved (ShowTempo). When a slot-count change
// takes a wheel's turn length away from the one the others share (same span
// off), it says so: "Wheel 2 now turns in 5 beats, no longer with the others".
class LineUpReadout : public SessionObserver
{
public:
    // Both must outlive the readout.
    LineUpReadout(RhythmSession& session, wxStaticText& text);
    ~LineUpReadout() override;
    LineUpReadout(const LineUpReadout&) = delete;
    LineUpReadout& operator=(const LineUpReadout&) = delete;

    // The beat that plays, before the session has it.
    void ShowTempo(const Tempo& tempo);

    void WheelChanged(int wheel) override;
    void TempoChanged() override;
    void WheelCountChanged() override;
    void RhythmReplaced() override;

private:
    void ShowText();
    // The turn lengths of the shown wheels, to tell a turn that left the others'.
    std::vector<int> Turns() const;

    RhythmSession& m_session;
    wxStaticText& m_text;
    Tempo m_tempo;
    std::vector<int> m_turns;
    // What the latest edit did to a wheel's turn; "" when nothing to say.
    wxString m_note;
};
