// SPDX-License-Identifier: MIT
#pragma once

#include "Rhythm.h"
#include "SessionObserver.h"
#include "Transport.h"

#include <functional>

class AudioPreferences;
class RhythmSession;
class SampleDecoding;
class WheelRow;
class wxCommandEvent;
class wxControlPanel;
class wxKeyEvent;
class wxString;
class wxWindow;

// Start, Stop, Repeat and the Space and T keys of the window, the tempo
// that plays, and the sound output's preferences and loss: the Transport
// plays the session's rhythm (PlayedRhythm) and every tick it reports goes
// to the session (RhythmSession::Tick), which the wheels and the strip
// follow. While playing, each edit of the session reaches the transport.
class PlaybackCommands : public SessionObserver
{
public:
    // The buttons, keys and menu items of `window` (and its children) are
    // handled here; wheels: the loop boxes checked before a start; file: the
    // current rhythm file, named when its tempo does not play.
    PlaybackCommands(wxWindow& window, RhythmSession& session, const WheelRow& wheels, AudioPreferences& audio,
                     std::function<wxString()> file);
    ~PlaybackCommands() override;
    PlaybackCommands(const PlaybackCommands&) = delete;
    PlaybackCommands& operator=(const PlaybackCommands&) = delete;

    Transport& GetTransport() { return m_transport; }
    // The tempo shown and tapped; null while there is none.
    void SetControlPanel(wxControlPanel* panel);
    // Decoding a sample inside a beat could make it late: a start finishes
    // it first. Null when there is nothing to decode.
    void SetSampleDecoding(SampleDecoding* decoding) { m_decoding = decoding; }

    // A tempo the user sets plays at once and is one edit once settled.
    void PlayTempo(const Tempo& tempo, bool settled);
    // The beat period playback and the exports use, in whole milliseconds
    // (the nearest, for a tempo in BPM): the session's, or the one the
    // control panel is being moved to, inside the slider's range or not
    // (RhythmTempo says whether it plays).
    int GetPlaybackTempo() const { return m_tempo.GetMilliseconds(); }
    // The same exactly.
    const Tempo& GetExactPlaybackTempo() const { return m_tempo; }
    // The rhythm as it plays and is exported: the shown wheels, at the tempo
    // that plays.
    Rhythm PlayedRhythm() const;
    // False, after telling the user (in a box captioned caption, after what
    // did not happen) that the tempo cannot be played, naming the file.
    bool TempoPlayable(const wxString& caption, const wxString& notDone);
    // Start: refused with a message when a loop box holds no count or the
    // tempo does not play.
    bool Start();
    void Stop();

    // What the session tells playback.
    void WheelChanged(int wheel) override;
    void TempoChanged() override;
    void WheelCountChanged() override;
    void RhythmReplaced() override;

private:
    // False, after telling the user which wheel's loop box is wrong and why,
    // when a box holds no loop count.
    bool LoopBoxesReady();
    bool StartPlayback();
    // While playing, the transport takes the rhythm as it stands now.
    void UpdatePlayback();
    // Shows the beat in the control panel and hands it to playback.
    void ShowTempo(const Tempo& tempo);
    void ShowMutes();
    // Where the transport has the wheels, told to the session.
    void Tick(Transport::Moment moment);
    void OnCharHook(wxKeyEvent& event);
    // While playing under the tempo trainer, the trainer sets the tempo.
    bool TrainerHoldsTheTempo() const;
    void OnPreferences(wxCommandEvent& event);
    // The output device has gone: playback stops, the default output opens,
    // a message says so; the rhythm stays as it is.
    void OnAudioDeviceRemoved(wxCommandEvent& event);

    wxWindow& m_window;
    RhythmSession& m_session;
    const WheelRow& m_wheels;
    AudioPreferences& m_audio;
    std::function<wxString()> m_file;
    wxControlPanel* m_controlPanel = nullptr;
    SampleDecoding* m_decoding = nullptr;
    Tempo m_tempo = Tempo::FromMilliseconds(kDefaultTempoMs);
    Transport m_transport;
};
