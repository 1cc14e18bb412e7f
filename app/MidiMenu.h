// SPDX-License-Identifier: MIT
#pragma once

#include "MidiLink.h"
#include "SoundSet.h"
#include "Transport.h"

#include <wx/timer.h>

#include <functional>
#include <string>

class PlaybackCommands;
class SoundSetChooser;
class wxCommandEvent;
class wxConfigBase;
class wxFrame;
class wxMenu;

// The MIDI menu and the MIDI link behind it. At start Drovana connects to
// a running JACK server as "drovana" (ports drovana:midi_in and
// drovana:midi_out); the menu's first line says so, or why MIDI is off.
// "Send MIDI clock" (kept in the settings) sends clock, Start and Stop with
// the onsets; "Start/Stop note..." chooses the note that starts and stops
// playing from a MIDI instrument (kept too); "Note of a Sound..." gives a
// sound of the user's sets its General MIDI note (kept with the set).
//
// The link follows the transport (its listener), with every sound's General
// MIDI note read afresh at every Start from the sound sets the program has
// now. Notes played in are handed to the note handler (the play-along's),
// read from the link on a short timer.
class MidiMenu : public TransportListener
{
public:
    static constexpr int kPollMs = 5;

    MidiMenu(wxFrame& frame, PlaybackCommands& playback, SoundSetChooser& sets, wxConfigBase* settings,
             const std::string& clientName = "drovana");
    ~MidiMenu() override;
    MidiMenu(const MidiMenu&) = delete;
    MidiMenu& operator=(const MidiMenu&) = delete;

    MidiLink& GetLink() { return m_link; }
    // The menu's first line.
    wxString GetStatusText() const;

    void OnsetIssued(const IssuedOnset& onset) override;
    void PlaybackEnded(double outputSeconds) override;

private:
    void OnSendClock(wxCommandEvent& event);
    void OnStartStopNote(wxCommandEvent& event);
    // MIDI > Note of a Sound...: a sound of a set the user added, then its
    // note.
    void OnSoundNote(wxCommandEvent& event);
    void ToggleFromNote();

    wxFrame& m_frame;
    PlaybackCommands& m_playback;
    SoundSetChooser& m_sets;
    wxConfigBase* m_settings;
    MidiLink m_link;
    wxMenu* m_menu = nullptr;
    wxTimer m_poll;
};
