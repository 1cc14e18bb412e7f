// SPDX-License-Identifier: MIT
#include "LineUpReadout.h"

#include "PolySchedule.h"
#include "RhythmSession.h"

#include <wx/stattext.h>

// Keeps one line of text in step with the session by observing it from construction to
// destruction. Each notification refreshes the stored tempo or turn lengths and then calls
// ShowText, which composes the line from the schedule, the tempo and the note. The turn lengths
// are kept so that WheelChanged can compare them with the new ones.
LineUpReadout::LineUpReadout(RhythmSession& session, wxStaticText& text)
    : m_session(session)
    , m_text(text)
    , m_tempo(session.GetExactTempo())
    , m_turns(Turns())
{
    ShowText();
    m_session.AddObserver(*this);
}

LineUpReadout::~LineUpReadout()
{
    m_session.RemoveObserver(*this);
}

void LineUpReadout::ShowTempo(const Tempo& tempo)
{
    // Stays on this object only; the next TempoChanged or RhythmReplaced puts the session's tempo
    // back.
    m_tempo = tempo;
    ShowText();
}

void LineUpReadout::ShowText()
{
    wxString text = wxString::FromUTF8(m_session.GetSchedule().LineUpText(m_tempo));
    if (!m_note.empty()) {
        text += " \u2014 " + m_note;
    }
    // Set only when it says something else: a new label lays the row out again.
    if (text != m_text.GetLabel()) {
        m_text.SetLabel(text);
    }
}

std::vector<int> LineUpReadout::Turns() const
{
    std::vector<int> turns;
    for (int wheel = 0; wheel < m_session.GetWheelCount(); ++wheel) {
        turns.push_back(m_session.GetTurnBeats(wheel));
    }
    return turns;
}

void LineUpReadout::WheelChanged(int wheel)
{
    const std::vector<int> was = m_turns;
    m_turns = Turns();
    m_note.clear();
    const auto index = static_cast<std::size_t>(wheel);
    // A lone wheel has no others to leave, and lists of different length cannot be compared wheel
    // by wheel.
    if (was.size() == m_turns.size() && index < was.size() && was.size() > 1 && m_turns[index] != was[index]) {
        bool shared = true;
        for (std::size_t other = 0; other < was.size(); ++other) {
            // Turns of 4, 4, 4 becoming 4, 5, 4 give the note for wheel 2; from 4, 3, 4 there is
            // none, as wheel 2 did not share its turn before.
            shared = shared && (other == index || was[other] == was[index]);
        }
        if (shared) {
            m_note = wxString::Format("Wheel %d now turns in %d beats, no longer with the others", wheel + 1,
                                      m_turns[index]);
        }
    }
    ShowText();
}

void LineUpReadout::TempoChanged()
{
    m_tempo = m_session.GetExactTempo();
    ShowText();
}

void LineUpReadout::WheelCountChanged()
{
    m_turns = Turns();
    m_note.clear();
    ShowText();
}

void LineUpReadout::RhythmReplaced()
{
    m_turns = Turns();
    m_note.clear();
    m_tempo = m_session.GetExactTempo();
    ShowText();
}
