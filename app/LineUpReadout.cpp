// SPDX-License-Identifier: MIT
#include "LineUpReadout.h"

#include "PolySchedule.h"
#include "RhythmSession.h"

#include <wx/stattext.h>

LineUpReadout::LineUpReadout(RhythmSession& session, wxStaticText& text)
    : m_session(session)
    , m_text(text)
    , m_tempo(session.GetExactTempo())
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
    m_tempo = tempo;
    ShowText();
}

void LineUpReadout::ShowText()
{
    const wxString text = wxString::FromUTF8(m_session.GetSchedule().LineUpText(m_tempo));
    // Set only when it says something else: a new label lays the row out again.
    if (text != m_text.GetLabel()) {
        m_text.SetLabel(text);
    }
}

void LineUpReadout::WheelChanged(int)
{
    ShowText();
}

void LineUpReadout::TempoChanged()
{
    m_tempo = m_session.GetExactTempo();
    ShowText();
}

void LineUpReadout::WheelCountChanged()
{
    ShowText();
}

void LineUpReadout::RhythmReplaced()
{
    m_tempo = m_session.GetExactTempo();
    ShowText();
}
