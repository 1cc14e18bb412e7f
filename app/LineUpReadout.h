// SPDX-License-Identifier: MIT
#pragma once

#include "SessionObserver.h"
#include "Tempo.h"

class RhythmSession;
class wxStaticText;

// "The wheels line up every 12 beats (3.0 s)" under the wheels, made again
// from the session whenever the wheels or the tempo change, and while the
// control panel's tempo is being moved (ShowTempo).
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

    RhythmSession& m_session;
    wxStaticText& m_text;
    Tempo m_tempo;
};
