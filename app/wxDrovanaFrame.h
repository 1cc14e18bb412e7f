// SPDX-License-Identifier: MIT
#pragma once

#include "AppSettings.h"
#include "AudioDeviceWatch.h"
#include "AudioPreferences.h"

#include "PolySchedule.h"
#include "RhythmFiles.h"
#include "RhythmSession.h"
#include "Rhythm.h"
#include "SessionObserver.h"
#include "SoundDrag.h"
#include "SoundSet.h"
#include "SoundSetChooser.h"
#include "Transport.h"
#include "WheelEditHost.h"
#include "WheelEditor.h"

#include <wx/frame.h>

#include <memory>
#include <vector>

class ExportCommands;
class SampleDecoding;
class wxControlPanel;
class wxFlexGridSizer;
class wxGridSizer;
class wxSoundPalette;
class wxSoundPanel;
class wxStaticText;
class wxMenu;
class wxStripWindow;
class wxWheelPanel;

// The program's main window: the sound panel, the palette above the wheels,
// the control panel and the menus, connected. It owns the one RhythmSession
// the wheels, the strip, the title, the Edit menu and the control panel show;
// every edit goes to the session, and they follow it as its observers. Start
// and Stop go to its Transport, which plays the session's rhythm. It owns the
// sound sets (SoundSetChooser).
class wxDrovanaFrame : public wxFrame, public WheelEditHost, public SessionObserver
{
public:
    // Created hidden; the caller shows it when IsReady() answers true.
    explicit wxDrovanaFrame(wxWindow* parent);
    ~wxDrovanaFrame() override;

    // The rhythm, its history, its file and the transport state.
    RhythmSession& GetSession() { return m_session; }

    // The wheels' own edits (WheelEditHost).
    wxSoundPalette* GetPalette() override { return m_palette; }
    wxString GetSampleName(int sample) override;
    int GetWheelNumber(wxWheelPanel* panel) override;
    void ChooseWheel(wxWheelPanel* panel) override;
    bool FocusWheel(wxWheelPanel* panel, int delta) override;
    void BeginSlotDrag(wxWheelPanel* panel, int slot) override;
    // The wheel the Edit menu's wheel commands act on: the one that had the
    // keyboard or a right click last, else the first.
    wxWheelPanel* GetSelectedWheel();

    // The panels of the wheels shown, first wheel first.
    const std::vector<wxWheelPanel*>& GetWheelPanels() const { return m_wheelPanels; }
    wxWheelPanel* GetWheelPanel(int wheel) const { return m_wheelPanels.at(static_cast<size_t>(wheel)); }
    // One cycle of the rhythm unrolled under the wheels.
    wxStripWindow* GetStrip() const { return m_strip; }
    // "The wheels line up every 12 beats (3.0 s)", under the wheels.
    wxStaticText* GetLineUpText() const { return m_lineUpText; }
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
    // While a slot is dragged, true.
    bool IsDraggingSlot() const { return m_dragSourceWheel != nullptr; }

    // 1 to kMaxShownWheelCount wheels: an edit of the session.
    virtual bool SetWheelCount(const int& count);
    virtual int GetWheelCount();
    // A beat of `milliseconds`: an edit of the session.
    virtual bool SetTempo(const int& milliseconds);
    // The beat playing: the session's, or the one the control panel is
    // being moved to.
    virtual int GetTempo();
    // A new rhythm, asking nothing (File > New asks first).
    virtual bool ResetRhythm();
    // The sets loaded, and those removed in this run whose sounds may still
    // be on the wheels, for rhythm files to name their sounds by.
    const SoundSetArray* GetSoundSets() { return m_sets->GetNamingSets(); }
    int GetRestIcon() { return m_sets->GetRestIcon(); }
    // The sound sets: which one the palette shows, and those the user added.
    SoundSetChooser& GetSetChooser() { return *m_sets; }
    // Writes a copy of the rhythm to a ".dv" file; false when it was not
    // written (any earlier file there is then as it was). The current file
    // stays as it is: File > Save and Save As name files, ask and tell.
    virtual bool SaveRhythm(const wxString& path);
    // Shows the rhythm of a ".dv" file as a new, untitled one with nothing
    // to undo, telling the user what it lost; false, changing nothing, when
    // the file cannot be read or is not a rhythm.
    virtual bool LoadRhythm(const wxString& path);
    // Shows the current file in the title, marked when the rhythm differs
    // from the one last opened or saved.
    void UpdateTitle();
    // Shows the rhythm of a ".dv" file named outside the Open dialog (the
    // command line, File > Examples); a refused file is reported in a
    // message naming it, and the rhythm shown stays. makeCurrent: the file
    // becomes the one Save writes to, as after Open.
    bool OpenRhythmFile(const wxString& path, bool makeCurrent);

    // The playback of the session's rhythm.
    Transport& GetTransport() { return m_transport; }

    // False when a sound set's samples or icons failed to load: the user has
    // been told, and the frame must be destroyed without being shown.
    bool IsReady() const { return m_ready; }

    // What the session tells the window.
    void WheelChanged(int wheel) override;
    void TempoChanged() override;
    void WheelCountChanged() override;
    void RhythmReplaced() override;
    void FileStateChanged() override;
    void HistoryChanged() override;

protected:
    void OnClose(wxCloseEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnFileNew(wxCommandEvent& event);
    void OnFileOpen(wxCommandEvent& event);
    void OnFileSave(wxCommandEvent& event);
    void OnFileSaveAs(wxCommandEvent& event);
    void OnExportAudio(wxCommandEvent& event);
    void OnFileRecent(wxCommandEvent& event);
    void OnExportMidi(wxCommandEvent& event);
    void OnExportPicture(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    // False, after telling the user which wheel's loop box is wrong and why,
    // when a box holds no loop count; playback must not start then.
    bool LoopBoxesReady();
    // False, after telling the user (in a box captioned caption, after what
    // did not happen) that the rhythm's tempo cannot be played, naming its
    // file; true when it plays (RhythmTempo).
    bool TempoPlayable(const wxString& caption, const wxString& notDone);
    void OnStart(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnRepeat(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnWheelNumChoice(wxCommandEvent& event);
    void OnOneWheel(wxCommandEvent& event);
    void OnTwoWheels(wxCommandEvent& event);
    void OnThreeWheels(wxCommandEvent& event);
    void OnLoopUntilLinedUp(wxCommandEvent& event);
    void OnViewStrip(wxCommandEvent& event);
    // Idle and update-UI events only for the windows that use them.
    void LimitIdleWork();
    void OnIdle(wxIdleEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnDiagnostics(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnUpdateLineUp(wxUpdateUIEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnPreferences(wxCommandEvent& event);
    // The output device has gone: playback stops, the default output
    // opens, a message says so; the rhythm stays as it is.
    void OnAudioDeviceRemoved(wxCommandEvent& event);

private:
    // A panel for the next wheel, at the end of the wheel row.
    void AddWheelPanel();
    void SelectWheelCount(const int& count);
    // As many panels as the session shows wheels, and the choice to match.
    void ShowWheelCount();
    // The Edit menu's items follow the history; Ctrl+Y redoes as well.
    void ConnectEditMenu();
    // Releases a slot drag at screen point `screen`: a move, or a copy.
    void DropSlot(const wxPoint& screen, bool copy);
    // Places a sound dragged from the palette on the slot under `screen`.
    void DropSound(const wxPoint& screen, const WheelSlot& slot);
    void OnWheelCommand(wxCommandEvent& event);
    void OnUpdatePaste(wxUpdateUIEvent& event);

    // The beat period playback and the exports use: the tempo as a rhythm
    // file or SetTempo gave it, inside the slider's range or not (the slider
    // shows its nearest end). RhythmTempo says whether it plays.
    int GetPlaybackTempo();

    // Shows the beat in the slider and in beats per minute, and hands it to
    // playback.
    void ShowTempo(const Tempo& tempo);

    // The rhythm as it plays and is exported: the shown wheels, at the
    // tempo that plays.
    Rhythm PlayedRhythm();
    // Starts playback of the session's rhythm, the muted wheels silent.
    bool StartPlayback();
    // While playing, the transport takes the rhythm as it stands now.
    void UpdatePlayback();
    // The wheels show where the transport has them; the strip's playhead too.
    void FollowTransport(Transport::Moment moment);
    // The wheels' slot counts, turn lengths and swings as they stand.
    PolySchedule ShownSchedule();

    // First of the members, so it outlives every view of it.
    RhythmSession m_session;
    // The beat playing in milliseconds: the session's, or the one the
    // control panel is being moved to.
    Tempo m_tempo = Tempo::FromMilliseconds(kDefaultTempoMs);
    std::vector<wxWheelPanel*> m_wheelPanels;
    wxWheelPanel* m_selectedWheel = nullptr;
    wxStripWindow* m_strip = nullptr;
    wxStaticText* m_lineUpText = nullptr;
    // The Edit menu, whose Undo and Redo follow the session's history.
    wxMenu* m_editMenu = nullptr;
    std::unique_ptr<RhythmFiles> m_files;
    // File > Export MIDI... and Export Picture....
    std::unique_ptr<ExportCommands> m_export;
    AppSettings m_settings;
    // Plays the rhythm the frame hands it.
    Transport m_transport;
    AudioPreferences m_audio;
    std::unique_ptr<AudioDeviceWatch> m_deviceWatch;
    std::unique_ptr<SampleDecoding> m_sampleDecoding;
    wxFlexGridSizer* m_mainSizer = nullptr;
    wxGridSizer* m_wheelSizer = nullptr;
    wxSoundPanel* m_soundPanel = nullptr;
    wxControlPanel* m_controlPanel = nullptr;
    wxSoundPalette* m_palette = nullptr;
    std::unique_ptr<SoundSetChooser> m_sets;
    // A slot dragged to another (or the same) wheel: the slot it carries,
    // a position of m_dragSourceWheel.
    SoundDrag m_slotDrag;
    wxWheelPanel* m_dragSourceWheel = nullptr;
    int m_dragSourceSlot = -1;
    bool m_ready = false;
    // The wheels and change counts the strip and rim marks were last made
    // from, and whether the strip was shown then.
    std::vector<std::pair<const wxWheelPanel*, unsigned>> m_wheelsShown;
    // What the line-up text was made from: the beat, then every wheel's turn.
    std::vector<int> m_lineUpKey;
    bool m_stripShown = false;

    wxDECLARE_CLASS(wxDrovanaFrame);
    wxDECLARE_EVENT_TABLE();
};
