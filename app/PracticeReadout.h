// SPDX-License-Identifier: MIT
#pragma once

#include "SessionObserver.h"

#include <wx/string.h>

class RhythmSession;
class Transport;
class wxControlPanel;
class wxStaticText;

// What the practice aids are doing while the rhythm plays, read from the
// transport (Transport::GetPracticeMoment) at every tick the session tells:
// the count-in's count ("Count-in: 3"), the trainer's tempo (also shown in
// the control panel, whose tempo controls rest while the trainer sets the
// tempo), and the drill's "sounding" or "silent: keep time". A click sound
// that failed to load is said there too. Hidden while there is nothing to say.
class PracticeReadout : public SessionObserver
{
public:
    // All must outlive the readout; panel may be null.
    PracticeReadout(RhythmSession& session, const Transport& transport, wxStaticText& text, wxControlPanel* panel);
    ~PracticeReadout() override;
    PracticeReadout(const PracticeReadout&) = delete;
    PracticeReadout& operator=(const PracticeReadout&) = delete;

    void TransportChanged() override;
    void TransportMoved() override;

private:
    void ShowText(const wxString& text);
    // The tempo controls take no edits while the trainer runs.
    void EnableTempo(bool enable);

    RhythmSession& m_session;
    const Transport& m_transport;
    wxStaticText& m_text;
    wxControlPanel* m_panel;
    bool m_trainerRunning = false;
};
