#pragma once

#include "BeatClock.h"
#include "PaletteHost.h"
#include "RhythmFiles.h"
#include "RhythmHistory.h"
#include "RhythmHost.h"
#include "Rhythm.h"
#include "SoundSet.h"
#include "WheelTrack.h"

#include <wx/dragimag.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

class wxControlPanel;
class wxDVStaticBitmap;
class wxFlexGridSizer;
class wxGridSizer;
class wxSoundPanel;
class wxStaticText;
class wxWheelPanel;

// Timer ids of the two playback timers.
constexpr int kBeatTimerId = 100;
constexpr int kAnimationTimerId = 200;
// The wheels turn by measured time at every tick of this period.
constexpr int kAnimationPeriodMs = 35;
// Tempo and measured times reach the wheel models in seconds.
constexpr double kMillisecondsToSeconds = 0.001;
// Tempo of a new rhythm: the beat period in milliseconds.
constexpr int kDefaultTempoMs = 250;

// The program's main window: the sound palette above the wheels, the sound and
// control panels, the menus, and the two timers that play and turn the wheels.
// It owns the sound catalogue and one WheelTrack per wheel.
class wxDrovanaFrame : public wxFrame, public PaletteHost, public RhythmHost
{
public:
    // Created hidden; the caller shows it when IsReady() answers true.
    explicit wxDrovanaFrame(wxWindow* parent);
    ~wxDrovanaFrame() override;

    // Palette (the first four).
    void PlayPaletteSound(const int& paletteIndex) override;
    virtual int GetPaletteSampleIndex(const int& paletteIndex);
    virtual int GetPaletteIconIndex(const int& paletteIndex);
    void BeginPaletteDrag(const int& paletteIndex, const wxPoint& offset) override;

    virtual bool SetWheelCount(const int& count);
    virtual int GetWheelCount();
    virtual bool SetTempo(const int& milliseconds);
    virtual int GetTempo();
    virtual bool ResetRhythm();
    // Writes the rhythm shown to a ".dv" file; false when it was not written
    // (any earlier file there is then as it was). The current file stays as
    // it is: File > Save and Save As (m_files) name files, ask and tell.
    virtual bool SaveRhythm(const wxString& path);
    // Shows the rhythm of a ".dv" file, with nothing to undo; false,
    // changing nothing, when the file cannot be read or is not a rhythm. The
    // current file stays as it is: File > Open (m_files) names files.
    virtual bool LoadRhythm(const wxString& path);
    // Shows the current file in the title, marked when the rhythm differs
    // from the one last opened or saved. RhythmEdited, undo and redo call it.
    void UpdateTitle();

    // Every edit of the user ends here, once: a drop onto a slot, a volume,
    // a slot count, a loop count, the tempo, the wheel count. Changes the
    // program makes (New, Open, undo and redo) do not.
    virtual void RhythmEdited();

    // False when a sound set's samples or icons failed to load: the user has
    // been told, and the frame must be destroyed without being shown.
    bool IsReady() const { return m_ready; }

    wxFlexGridSizer* m_mainSizer = nullptr;
    wxGridSizer* m_wheelSizer = nullptr;
    wxGridSizer* m_iconSizer = nullptr;
    wxGridSizer* m_labelSizer = nullptr;
    wxSoundPanel* m_soundPanel = nullptr;
    wxControlPanel* m_controlPanel = nullptr;
    std::vector<wxWheelPanel*> m_wheelPanels;
    std::vector<wxDVStaticBitmap*> m_paletteIcons;
    std::vector<wxStaticText*> m_paletteLabels;
    wxTimer m_beatTimer;
    wxTimer m_animationTimer;
    int m_soundSetIndex = 0;
    int m_tempo = kDefaultTempoMs;
    int m_dragIconIndex = -1;
    int m_dragSampleIndex = -1;
    std::unique_ptr<wxDragImage> m_dragImage;
    SoundSetArray m_soundSets;
    std::vector<std::unique_ptr<WheelTrack>> m_tracks;
    // Undo and redo of the user's edits; New and Open start it afresh.
    RhythmHistory m_history;
    // The File menu: current file, save-changes questions, title, and
    // whether the rhythm is modified.
    std::unique_ptr<RhythmFiles> m_files;

    // The beat grid of the running playback, on the audio output's clock.
    BeatClock m_beatClock;
    // Time since the previous animation tick.
    wxStopWatch m_animationWatch;

protected:
    void OnClose(wxCloseEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnFileNew(wxCommandEvent& event);
    void OnFileOpen(wxCommandEvent& event);
    void OnFileSave(wxCommandEvent& event);
    void OnFileSaveAs(wxCommandEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnStart(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnTempoScroll(wxScrollEvent& event);
    void OnSoundCategory(wxCommandEvent& event);
    void OnWheelNumChoice(wxCommandEvent& event);
    void OnOneWheel(wxCommandEvent& event);
    void OnTwoWheels(wxCommandEvent& event);
    void OnThreeWheels(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnDiagnostics(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnBeatTimer(wxTimerEvent& event);
    void OnAnimationTimer(wxTimerEvent& event);

private:
    // The palette's entries, position 0 (the rest) first.
    struct PaletteEntry
    {
        wxString label;
        wxString tooltip;
        int iconIndex;
    };

    bool LoadCatalogue(std::vector<PaletteEntry>& entries, wxArrayString& setNames);
    std::vector<PaletteEntry> BuildPaletteEntries();
    void CreatePaletteControls(const std::vector<PaletteEntry>& entries);
    void RebuildPalette();
    // The sound behind palette position k (k >= 1) of the current set, or null.
    const Sound* GetPaletteSound(const int& paletteIndex) const;
    // A panel for the last track, at the end of the wheel row.
    void AddWheelPanel();
    void SelectWheelCount(const int& count);
    // The rhythm on the screen as a value, and a value shown on the screen.
    Rhythm CaptureRhythm();
    void ShowRhythm(const Rhythm& rhythm);
    // The Edit menu's items follow the history; Ctrl+Y redoes as well.
    void ConnectEditMenu();
    void EndPaletteDrag();

    // Steps every track for the next beat, its commands placed on that beat's
    // frame of the output stream.
    void PlayNextBeat(double seconds);
    void ArmBeatTimer();
    // The beat period playback uses: the tempo kept within the slider's
    // range, whatever a rhythm file or SetTempo put into m_tempo.
    int GetPlaybackTempo();
    void StopTimers();

    bool m_ready = false;

    wxDECLARE_CLASS(wxDrovanaFrame);
    wxDECLARE_EVENT_TABLE();
};
