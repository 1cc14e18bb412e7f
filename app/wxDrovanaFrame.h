// SPDX-License-Identifier: MIT
#pragma once

#include "AppSettings.h"
#include "AudioPreferences.h"
#include "RhythmFiles.h"
#include "RhythmSession.h"
#include "SoundSetChooser.h"
#include "Transport.h"
#include "WheelRow.h"

#include <wx/frame.h>

#include <memory>
#include <vector>

class AudioDeviceWatch;
class ExportCommands;
class LineUpReadout;
class MenuCommands;
class MidiMenu;
class PlaybackCommands;
class PracticeCommands;
class PracticeReadout;
class SampleDecoding;
class StripFeed;
class wxControlPanel;
class wxSoundPalette;
class wxSoundPanel;
class wxStaticText;
class wxStripWindow;
class wxWheelPanel;

// The program's main window: the sound panel, the palette above the row of
// wheels, the line-up readout, the strip, the control panel and the menus,
// built and connected. It owns the one RhythmSession they all show and the
// objects that do the work: the row of wheels (WheelRow), playback
// (PlaybackCommands), the menus' commands (MenuCommands, RhythmFiles,
// ExportCommands), the strip's and the readout's feeds from the session and
// the sound sets (SoundSetChooser).
class wxDrovanaFrame : public wxFrame
{
public:
    // Created hidden; the caller shows it when IsReady() answers true.
    explicit wxDrovanaFrame(wxWindow* parent);
    ~wxDrovanaFrame() override;

    // False when a sound set's samples or icons failed to load: the user has
    // been told, and the frame must be destroyed without being shown.
    bool IsReady() const { return m_ready; }

    // The rhythm, its history, its file and the transport state.
    RhythmSession& GetSession() { return m_session; }
    wxSoundPalette* GetPalette() const { return m_palette; }
    // The panels of the wheels shown, first wheel first.
    const std::vector<wxWheelPanel*>& GetWheelPanels() const;
    wxWheelPanel* GetWheelPanel(int wheel) const { return GetWheelPanels().at(static_cast<size_t>(wheel)); }
    // The wheel the Edit menu's wheel commands act on.
    wxWheelPanel* GetSelectedWheel() { return m_wheels->GetSelectedWheel(); }
    // While a slot is dragged, true.
    bool IsDraggingSlot() const { return m_wheels && m_wheels->IsDraggingSlot(); }
    // One cycle of the rhythm unrolled under the wheels.
    wxStripWindow* GetStrip() const { return m_strip; }
    // "The wheels line up every 12 beats (3.0 s)", under the wheels.
    wxStaticText* GetLineUpText() const { return m_lineUpText; }
    // The count-in, the trainer's tempo and the drill while playing; hidden
    // while there is nothing to say.
    wxStaticText* GetPracticeText() const { return m_practiceText; }
    // Options > Practice.
    PracticeCommands& GetPractice() { return *m_practice; }
    wxControlPanel* GetControlPanel() const { return m_controlPanel; }
    // The File menu's commands, dialogs, questions and messages.
    RhythmFiles& GetFiles() { return *m_files; }
    // The window's place and the sound set, kept for the next start.
    AppSettings& GetSettings() { return m_settings; }
    // The sound output of Edit > Preferences.
    AudioPreferences& GetAudio() { return m_audio; }
    // The catalogue's samples, decoded once the frame is on the screen; null
    // when there is nothing to decode.
    SampleDecoding* GetSampleDecoding() { return m_sampleDecoding.get(); }
    // The sound sets: which one the palette shows, and those the user added.
    SoundSetChooser& GetSetChooser() { return *m_sets; }
    // Start, Stop, the tempo that plays and the transport.
    PlaybackCommands& GetPlayback() { return *m_playback; }
    Transport& GetTransport();

    // Shows the rhythm of a ".dv" file named outside the Open dialog (the
    // command line, File > Examples); a refused file is reported in a
    // message naming it, and the rhythm shown stays. makeCurrent: the file
    // becomes the one Save writes to, as after Open.
    bool OpenRhythmFile(const wxString& path, bool makeCurrent);

private:
    // Files name their sounds by the sets loaded, and find them again there.
    void NameSoundsBySets();
    // The sound panel, palette, wheels, readout, strip and control panel,
    // one above the other.
    void BuildWindows();
    void LayOut();
    // Idle and update-UI events only for the windows that use them.
    void LimitIdleWork();
    void OnClose(wxCloseEvent& event);

    // First of the members, so it outlives every view of it.
    RhythmSession m_session;
    AppSettings m_settings;
    AudioPreferences m_audio;
    std::unique_ptr<RhythmFiles> m_files;
    std::unique_ptr<SoundSetChooser> m_sets;
    std::unique_ptr<ExportCommands> m_export;
    std::unique_ptr<AudioDeviceWatch> m_deviceWatch;
    std::unique_ptr<SampleDecoding> m_sampleDecoding;
    std::unique_ptr<WheelRow> m_wheels;
    std::unique_ptr<PlaybackCommands> m_playback;
    std::unique_ptr<StripFeed> m_stripFeed;
    std::unique_ptr<LineUpReadout> m_lineUp;
    std::unique_ptr<MenuCommands> m_menus;
    std::unique_ptr<PracticeCommands> m_practice;
    std::unique_ptr<PracticeReadout> m_practiceReadout;
    std::unique_ptr<MidiMenu> m_midi;
    wxSoundPanel* m_soundPanel = nullptr;
    wxControlPanel* m_controlPanel = nullptr;
    wxSoundPalette* m_palette = nullptr;
    wxStripWindow* m_strip = nullptr;
    wxStaticText* m_lineUpText = nullptr;
    wxStaticText* m_practiceText = nullptr;
    bool m_ready = false;

    wxDECLARE_CLASS(wxDrovanaFrame);
};
