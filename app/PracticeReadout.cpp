// SPDX-License-Identifier: MIT
#include "PracticeReadout.h"

#include "RhythmSession.h"
#include "Transport.h"
#include "wxControlPanel.h"

#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

namespace {

// Shows one line of text about the running practice aids and locks the control panel's tempo
// controls while the trainer runs. The object observes the session from constructor to destructor.
// TransportChanged acts when the trainer starts or stops, while TransportMoved rebuilds the line
// from the transport's current moment and passes it to ShowText, which hides an empty one.
const char* const kTempoControls[] = {"sound_tempo_slider", "sound_bpm_text", "sound_tap_button"};

} // namespace

PracticeReadout::PracticeReadout(RhythmSession& session, const Transport& transport, wxStaticText& text,
                                 wxControlPanel* panel)
    : m_session(session)
    , m_transport(transport)
    , m_text(text)
    , m_panel(panel)
{
    m_text.Hide();
    m_session.AddObserver(*this);
}

PracticeReadout::~PracticeReadout()
{
    m_session.RemoveObserver(*this);
}

void PracticeReadout::TransportChanged()
{
    // The trainer counts as running only during playback, so stopping gives the tempo controls
    // back even with the setting still on.
    const bool trainer = m_session.GetTransport().m_playing && m_session.GetPractice().m_trainer;
    if (trainer != m_trainerRunning) {
        m_trainerRunning = trainer;
        EnableTempo(!trainer);
        if (!trainer && m_panel != nullptr) {
            // The rhythm's own tempo again, which the trainer left as it was.
            m_panel->ShowTempo(m_session.GetExactTempo());
        }
    }
}

void PracticeReadout::TransportMoved()
{
    const TransportState& state = m_session.GetTransport();
    if (state.m_tick.m_moment != TransportTick::Moment::kPlaying) {
        ShowText(wxString());
        return;
    }
    const PracticeSettings& practice = m_session.GetPractice();
    const Transport::PracticeMoment moment = m_transport.GetPracticeMoment();
    wxString text;
    // Only one branch speaks: a click problem hides the count-in, and either of them keeps the
    // trainer's tempo from reaching the panel.
    if (!m_transport.GetClickProblem().empty()) {
        text = "The click sounds did not load: " + wxString::FromUTF8(m_transport.GetClickProblem());
    } else if (moment.m_countIn > 0) {
        text = wxString::Format("Count-in: %d", moment.m_countIn);
    } else {
        if (practice.m_trainer) {
            text = wxString::FromUTF8(moment.m_tempo.FormatBpm()) + " BPM";
            if (m_panel != nullptr && m_panel->GetShownTempo() != moment.m_tempo) {
                m_panel->ShowTempo(moment.m_tempo);
            }
        }
        if (practice.m_drill) {
            // With both aids on, three spaces part the tempo from the drill's word, as in "90 BPM
            // sounding"; with the drill alone nothing precedes it.
            text += (text.empty() ? "" : "   ") + wxString(moment.m_silent ? "silent: keep time" : "sounding");
        }
    }
    ShowText(text);
}

void PracticeReadout::ShowText(const wxString& text)
{
    // Set only when it says something else: a new label lays the row out again.
    if (text == m_text.GetLabel() && m_text.IsShown() == !text.empty()) {
        return;
    }
    m_text.SetLabel(text);
    m_text.Show(!text.empty());
    if (wxWindow* parent = m_text.GetParent()) {
        parent->Layout();
    }
}

void PracticeReadout::EnableTempo(bool enable)
{
    if (m_panel == nullptr) {
        return;
    }
    for (const char* name : kTempoControls) {
        if (wxWindow* control = m_panel->FindWindow(XRCID(name))) {
            control->Enable(enable);
        }
    }
}
