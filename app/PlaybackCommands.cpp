// SPDX-License-Identifier: MIT
#include "PlaybackCommands.h"

#include "AudioDeviceWatch.h"
#include "AudioPreferences.h"
#include "MessageText.h"
#include "RhythmSession.h"
#include "RhythmTempo.h"
#include "SampleDecoding.h"
#include "WheelRow.h"
#include "wxControlPanel.h"
#include "wxPreferencesDialog.h"
#include "wxWheelPanel.h"

#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

namespace {

const char* const kStartCaption = "Start";
const char* const kNotStarted = "Playback did not start.";
const char* const kChooseTempo = "Choose a tempo with the slider, the BPM field or Tap.";
const char* const kSoundOutputCaption = "Sound Output";

TransportTick::Moment TickMoment(Transport::Moment moment)
{
    switch (moment) {
    case Transport::Moment::kPlaying:
        return TransportTick::Moment::kPlaying;
    case Transport::Moment::kEnded:
        return TransportTick::Moment::kEnded;
    case Transport::Moment::kStopped:
        break;
    }
    return TransportTick::Moment::kStopped;
}

} // namespace

PlaybackCommands::PlaybackCommands(wxWindow& window, RhythmSession& session, const WheelRow& wheels,
                                   AudioPreferences& audio, std::function<wxString()> file)
    : m_window(window)
    , m_session(session)
    , m_wheels(wheels)
    , m_audio(audio)
    , m_file(std::move(file))
    , m_tempo(session.GetExactTempo())
{
    m_transport.SetTickHandler([this](Transport::Moment moment) { Tick(moment); });
    m_window.Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Start(); }, XRCID("sound_start_button"));
    m_window.Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Stop(); }, XRCID("sound_stop_button"));
    m_window.Bind(
        wxEVT_TOGGLEBUTTON,
        [this](wxCommandEvent& event) {
            m_transport.SetRepeat(event.IsChecked());
            m_session.SetRepeat(event.IsChecked());
        },
        XRCID("sound_repeat_toggle"));
    m_window.Bind(wxEVT_CHAR_HOOK, &PlaybackCommands::OnCharHook, this);
    m_window.Bind(wxEVT_MENU, &PlaybackCommands::OnPreferences, this, wxID_PREFERENCES);
    m_window.Bind(EVT_AUDIO_DEVICE_REMOVED, &PlaybackCommands::OnAudioDeviceRemoved, this);
    m_session.AddObserver(*this);
}

PlaybackCommands::~PlaybackCommands()
{
    m_session.RemoveObserver(*this);
    m_transport.SetTickHandler(nullptr);
    m_window.Unbind(wxEVT_CHAR_HOOK, &PlaybackCommands::OnCharHook, this);
    m_window.Unbind(wxEVT_MENU, &PlaybackCommands::OnPreferences, this, wxID_PREFERENCES);
    m_window.Unbind(EVT_AUDIO_DEVICE_REMOVED, &PlaybackCommands::OnAudioDeviceRemoved, this);
}

void PlaybackCommands::SetControlPanel(wxControlPanel* panel)
{
    m_controlPanel = panel;
    ShowTempo(m_tempo);
}

void PlaybackCommands::PlayTempo(const Tempo& tempo, bool settled)
{
    m_tempo = tempo;
    m_transport.ChangeTempo(m_tempo);
    if (settled) {
        m_session.SetTempo(tempo);
    }
}

void PlaybackCommands::ShowTempo(const Tempo& tempo)
{
    m_tempo = tempo;
    if (m_controlPanel != nullptr) {
        m_controlPanel->ShowTempo(tempo);
    }
    m_transport.ChangeTempo(m_tempo);
}

Rhythm PlaybackCommands::PlayedRhythm() const
{
    Rhythm rhythm = m_session.GetRhythm();
    RhythmTempo::Set(rhythm, m_tempo);
    // The wheels kept unshown do not play, so they are not exported either.
    rhythm.m_wheels.resize(static_cast<size_t>(m_session.GetWheelCount()));
    return rhythm;
}

bool PlaybackCommands::TempoPlayable(const wxString& caption, const wxString& notDone)
{
    if (m_tempo.IsPlayable()) {
        return true;
    }
    const wxString file = m_file ? m_file() : wxString();
    MessageText::Show(notDone + "\n\n" + (file.empty() ? wxString("The rhythm") : file) + ": " +
                          wxString::FromUTF8(RhythmTempo::Problem(m_tempo.GetMilliseconds())) + ".\n\n" + kChooseTempo,
                      caption, wxOK | wxICON_WARNING, &m_window);
    return false;
}

bool PlaybackCommands::LoopBoxesReady()
{
    // A wrong loop box is said before anything stops: a Start refused while
    // playing leaves the playback running.
    const std::vector<wxWheelPanel*>& panels = m_wheels.GetPanels();
    for (size_t m = 0; m < panels.size(); ++m) {
        const wxString problem = panels[m]->GetLoopCountProblem();
        if (!problem.empty()) {
            MessageText::Show(
                wxString::Format("Playback did not start: the loop count of wheel %zu is wrong.\n\n", m + 1) + problem,
                kStartCaption, wxOK | wxICON_WARNING, &m_window);
            return false;
        }
    }
    return true;
}

bool PlaybackCommands::Start()
{
    if (m_decoding != nullptr) {
        m_decoding->Finish();
    }
    return LoopBoxesReady() && TempoPlayable(kStartCaption, kNotStarted) && StartPlayback();
}

bool PlaybackCommands::StartPlayback()
{
    std::vector<bool> muted;
    for (int wheel = 0; wheel < m_session.GetWheelCount(); ++wheel) {
        muted.push_back(m_session.GetWheel(wheel).m_muted);
    }
    const bool started = m_transport.Start(PlayedRhythm(), muted);
    m_session.SetPlaying(m_transport.IsPlaying());
    return started;
}

void PlaybackCommands::Stop()
{
    m_transport.Stop();
    m_session.SetPlaying(false);
}

void PlaybackCommands::UpdatePlayback()
{
    if (m_transport.IsPlaying()) {
        m_transport.Update(PlayedRhythm());
    }
}

void PlaybackCommands::ShowMutes()
{
    for (int wheel = 0; wheel < m_session.GetWheelCount(); ++wheel) {
        m_transport.SetMuted(wheel, m_session.GetWheel(wheel).m_muted);
    }
}

void PlaybackCommands::Tick(Transport::Moment moment)
{
    TransportTick tick;
    tick.m_moment = TickMoment(moment);
    tick.m_playedBeats = m_transport.GetPlayedBeats();
    for (int wheel = 0; wheel < m_session.GetWheelCount(); ++wheel) {
        tick.m_turns.push_back(m_transport.GetTurns(wheel));
        tick.m_loops.push_back(m_transport.GetLoops(wheel));
    }
    m_session.Tick(tick);
}

void PlaybackCommands::WheelChanged(int wheel)
{
    if (wheel < m_session.GetWheelCount()) {
        m_transport.SetMuted(wheel, m_session.GetWheel(wheel).m_muted);
    }
    UpdatePlayback();
}

void PlaybackCommands::TempoChanged()
{
    ShowTempo(m_session.GetExactTempo());
}

void PlaybackCommands::WheelCountChanged()
{
    // A wheel added while playing stays silent, a removed one stops.
    UpdatePlayback();
}

void PlaybackCommands::RhythmReplaced()
{
    ShowMutes();
    ShowTempo(m_session.GetExactTempo());
    // Playback goes on: a running wheel plays what it shows from its next step.
    UpdatePlayback();
}

void PlaybackCommands::OnCharHook(wxKeyEvent& event)
{
    // Space, T, comma and full stop belong to the text fields while one has
    // the keyboard.
    wxWindow* focus = wxWindow::FindFocus();
    const bool typing = wxDynamicCast(focus, wxTextCtrl) != nullptr || wxDynamicCast(focus, wxSpinCtrl) != nullptr;
    if (typing || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    const int key = event.GetKeyCode();
    if (key == WXK_SPACE) {
        // Space starts like the Start button, so it refuses a bad loop box
        // with the same message.
        if (m_transport.IsPlaying()) {
            m_transport.Stop();
        } else if (LoopBoxesReady() && TempoPlayable(kStartCaption, kNotStarted)) {
            StartPlayback();
        }
    } else if ((key == 'T' || key == ',' || key == '.') && TrainerHoldsTheTempo()) {
        // The trainer sets the tempo while it runs; the tempo controls are
        // off, and so are their keys.
        wxBell();
    } else if (key == 'T' && m_controlPanel != nullptr) {
        m_controlPanel->Tap();
    } else if ((key == ',' || key == '.') && m_controlPanel != nullptr) {
        // A whole BPM slower or faster (the keys of < and >), as typed in
        // the BPM field.
        m_controlPanel->StepBpm(key == '.' ? 1 : -1);
    } else {
        event.Skip();
    }
}

bool PlaybackCommands::TrainerHoldsTheTempo() const
{
    return m_transport.IsPlaying() && m_session.GetPractice().m_trainer;
}

void PlaybackCommands::OnPreferences(wxCommandEvent&)
{
    wxPreferencesDialog dialog(&m_window, m_audio.Devices(), m_audio.Current(), m_audio.DriverName());
    // The same choice again still opens an output that is closed.
    if (dialog.ShowModal() != wxID_OK || (dialog.GetSettings() == m_audio.Current() && m_audio.IsOpen())) {
        return;
    }
    // Reopening restarts the output clock the beats are placed on.
    m_transport.Stop();
    const AudioPreferences::Outcome outcome = m_audio.Apply(dialog.GetSettings());
    if (!outcome.message.empty()) {
        MessageText::Show(outcome.message, kSoundOutputCaption, wxOK | wxICON_WARNING, &m_window);
    }
}

void PlaybackCommands::OnAudioDeviceRemoved(wxCommandEvent& event)
{
    AudioDeviceWatch::DropQueuedEvents();
    // Another device, or one closed or replaced before its removal reached
    // the window (its id may name the device opened since).
    if (!m_audio.IsOpenDevice(static_cast<unsigned>(event.GetInt()), static_cast<unsigned>(event.GetExtraLong()))) {
        return;
    }
    const bool wasPlaying = m_transport.IsPlaying();
    m_transport.Stop();
    const AudioPreferences::Outcome outcome = m_audio.ReopenAfterRemoval(wasPlaying);
    MessageText::Show(outcome.message, kSoundOutputCaption, wxOK | wxICON_WARNING, &m_window);
}
