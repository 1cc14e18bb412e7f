// SPDX-License-Identifier: MIT
#pragma once

#include "PolySchedule.h"
#include "Rhythm.h"
#include "RhythmTempo.h"
#include "RhythmFileState.h"
#include "RhythmHistory.h"
#include "TransportState.h"
#include "WheelPattern.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class SessionObserver;

// The rhythm being made, with no window behind it: the rhythm value, its undo
// history, its file and the transport state. Every user action is one call,
// made alike by the windows, the keyboard, the command line and the tests;
// views observe the session (SessionObserver) and redraw from it.
//
// Wheels are counted from 0. The first GetWheelCount() wheels of the rhythm
// are shown and played; a file's wheels after the most shown
// (kMaxShownWheelCount) are kept unshown and saved back as they are, until
// the user chooses a wheel count. Slot positions are wheel positions
// (clockwise from the pointer, as a click finds them); a rhythm's icon lists
// are in wheel order, its sample and volume lists in play order (see
// Rhythm.h), and position p sounds at step ConvertSlotIndex(p, n).
//
// Each edit answers whether the rhythm changed. One that changed it is one
// step of the history (successive edits of one tempo, or of one wheel's
// loops or swing, make one step); one that changed nothing stores and tells
// nothing.
class RhythmSession
{
public:
    // Puts the names of the sounds a rhythm uses into it before it is saved
    // (RhythmSounds::Name over the sets loaded).
    using NameSounds = std::function<void(Rhythm&)>;
    // Maps an opened rhythm's sounds back by their names and answers the
    // slots whose sound is gone, one a line (RhythmSounds::Restore and
    // Describe); "" when all were found.
    using RestoreSounds = std::function<std::string(Rhythm&)>;

    // What an Open that succeeded has to tell the user.
    struct OpenReport
    {
        // Why the file's extra settings were damaged and left out; "" when
        // they were not.
        std::string m_extrasWarning;
        // How many of the file's wheels are kept without being shown.
        int m_unshownWheels = 0;
        // The slots made rests since their sound is in no set now, one a line.
        std::string m_lostSounds;
    };

    // Starts with a new rhythm (see New), stopped, no file.
    RhythmSession();
    RhythmSession(const RhythmSession&) = delete;
    RhythmSession& operator=(const RhythmSession&) = delete;

    // Observers are told in the order they were added; an observer must be
    // removed before it goes.
    void AddObserver(SessionObserver& observer);
    void RemoveObserver(SessionObserver& observer);

    // Without these, files go by sample number alone.
    void SetSoundNaming(NameSounds name, RestoreSounds restore);
    // The icon of a rest, which an unshown wheel that a file could not say
    // anything about gets (0 unless set).
    void SetRestIcon(int icon) { m_restIcon = icon; }

    // ---- What the session holds --------------------------------------
    // Every wheel, the shown ones first, then the unshown ones.
    const Rhythm& GetRhythm() const { return m_rhythm; }
    // The wheels shown and played.
    int GetWheelCount() const;
    int GetUnshownWheelCount() const;
    int GetTempo() const { return m_rhythm.m_tempo; }
    // The tempo exactly, as set in milliseconds or in BPM.
    Tempo GetExactTempo() const { return RhythmTempo::Of(m_rhythm); }
    // Wheel `wheel` (shown or not); the wheel must exist.
    const WheelRhythm& GetWheel(int wheel) const;
    int GetSlotCount(int wheel) const;
    // The turn length in beats: the one chosen, else the slot count.
    int GetTurnBeats(int wheel) const;
    // One slot by wheel position; a rest for a position outside the ring.
    WheelSlot GetSlot(int wheel, int position) const;
    // The shown slots in play order.
    SlotPattern GetPattern(int wheel) const;
    // When the shown wheels sound, alone and together: their slot counts,
    // turn lengths and swings.
    PolySchedule GetSchedule() const;

    // ---- Slots ----------------------------------------------------------
    // A palette sound dropped on a slot: icon and sample, at high volume.
    bool DropSound(int wheel, int position, int icon, int sample);
    // Icon, sample and volume of one slot together.
    bool SetSlot(int wheel, int position, const WheelSlot& slot);
    // The sound of slot `from` into slot `to` with its icon, sample and
    // volume; unless `copy`, the source becomes a rest.
    bool MoveSlot(int fromWheel, int from, int toWheel, int to, bool copy);
    // High -> low -> medium -> high (NextVolumeLevel); false for a volume
    // below low, which has no next level.
    bool CycleVolume(int wheel, int position);
    // Any volume from 0 up.
    bool SetVolume(int wheel, int position, int volume);

    // ---- A wheel's settings -------------------------------------------
    // 1 to 16; a smaller count hides the slots beyond it, a larger one shows
    // hidden slots again before it adds rests (HiddenSlots). Under same span
    // the wheel keeps its turn length.
    bool SetSlotCount(int wheel, int count);
    // Turns a wheel plays before the rhythm ends; any count a loop box or a
    // file can give.
    bool SetLoops(int wheel, int loops);
    // 1 to 16, or kTurnFollowsSlots.
    bool SetTurnBeats(int wheel, int beats);
    // kMinSwing to kMaxSwing percent.
    bool SetSwing(int wheel, int percent);
    // No edit: not stored in the history, not saved, not a modification.
    bool SetMute(int wheel, bool muted);

    // ---- The rhythm's settings ----------------------------------------
    // A beat of `milliseconds`; false for one that does not play
    // (RhythmTempo).
    bool SetTempo(int milliseconds);
    // A tempo set in BPM keeps its BPM; the tempo line of a file holds its
    // nearest whole milliseconds.
    bool SetTempo(const Tempo& tempo);
    // 1 to kMaxShownWheelCount. The rhythm then has exactly these wheels:
    // new ones are one rest, the unshown ones are dropped.
    bool SetWheelCount(int count);

    // A polyrhythm as a ratio (RatioText): as many wheels as counts, wheel w
    // with counts[w] slots, all over one common turn (the span), each
    // wheel's first sound moved to its first slot so the wheels sound
    // together where they line up. A wheel with no sound gets sounds[w]
    // (when given) on every slot. One edit; false when it changes nothing
    // or the counts are not 2 to kMaxShownWheelCount of 1 to 16.
    bool SetRatio(const std::vector<int>& counts, const std::vector<WheelSlot>& sounds);

    // ---- Practice (count-in, guide click, tempo trainer, gap drill) -----
    // Each is one edit of the rhythm's PracticeSettings, false when it
    // changes nothing or gives a value a file cannot keep (RhythmExtras).
    // bars 0 to 2; beatsPerBar 1 to 16, or 0 for the first wheel's turn.
    bool SetCountIn(int bars, int beatsPerBar);
    bool SetClick(ClickLevel level);
    // From `from` to `to` (20 to 400 BPM) by `step` every everyCycles (1 to
    // 64) cycles; the values are kept when off.
    bool SetTrainer(bool on, const Tempo& from, const Tempo& to, const Tempo& step, int everyCycles);
    // soundingCycles then silentCycles (1 to 64 each), over and over;
    // `wheels` counted from 0, each once, empty for all.
    bool SetDrill(bool on, int soundingCycles, int silentCycles, const std::vector<int>& wheels,
                  bool clickKeepsGoing);
    const PracticeSettings& GetPractice() const { return m_rhythm.m_practice; }
    // Same span: a slot-count change (SetSlotCount) keeps the wheel's turn
    // length, so wheels turning together go on turning together. One edit,
    // told as PracticeChanged.
    bool SetSameSpan(bool same);
    bool IsSameSpan() const { return m_rhythm.m_sameSpan; }

    // ---- Wheel commands (WheelPattern) --------------------------------
    bool Clear(int wheel);
    // `steps` later (negative: earlier), wrapping round.
    bool Rotate(int wheel, int steps);
    bool Reverse(int wheel);
    // `sound` on the first slot and every `every`-th after it.
    bool FillEvery(int wheel, int every, const WheelSlot& sound);
    // `hits` onsets spread over the wheel's slots, turned `rotation` steps
    // later; rests between.
    bool EuclideanFill(int wheel, int hits, int rotation, const WheelSlot& sound);
    // Keeps the wheel's shown slots for Paste; no edit, always false.
    bool Copy(int wheel);
    bool HasCopy() const { return m_copied.has_value(); }
    // The slots last copied, with their count.
    bool Paste(int wheel);

    // ---- History --------------------------------------------------------
    bool Undo();
    bool Redo();
    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }
    // "&Undo Tempo\tCtrl+Z", "&Redo\tCtrl+Shift+Z" ...
    wxString GetUndoLabel() const { return m_history.GetUndoLabel(); }
    wxString GetRedoLabel() const { return m_history.GetRedoLabel(); }
    const RhythmHistory& GetHistory() const { return m_history; }

    // ---- Files ----------------------------------------------------------
    // A new rhythm: one wheel of one rest, tempo kDefaultTempoMs, no file,
    // nothing to undo. The caller asks about a modified rhythm first.
    void New();
    // Reads the rhythm at path and makes it the current file, with nothing
    // to undo. False, with nothing changed and `problem` saying why (the
    // system's text, or which line is wrong), when the file cannot be read
    // or is no rhythm.
    bool Open(const wxString& path, wxString& problem, OpenReport* report = nullptr);
    // The same, but the rhythm starts as a new, untitled one (an example),
    // so Save never writes over that file.
    bool OpenCopy(const wxString& path, wxString& problem, OpenReport* report = nullptr);
    // Writes the rhythm to path, replacing any file there only once the new
    // one is complete, and makes it the current file. False, with `problem`
    // saying why and the current file unchanged, when it cannot be written.
    bool Save(const wxString& path, wxString& problem);
    // Writes the rhythm to path as Save does, leaving the current file, the
    // modification and the history as they are: a copy.
    bool SaveCopy(const wxString& path, wxString& problem) const;
    // The current file; "" when there is none.
    const wxString& GetPath() const { return m_fileState.GetPath(); }
    // True when the rhythm differs from the one last opened, saved or started.
    bool IsModified() const { return m_fileState.IsModified(m_rhythm); }
    // "name.dv — Drovana", "*" in front when modified.
    wxString GetTitle() const { return m_fileState.GetTitle(IsModified()); }
    // The name, the save question, the dialogs' folder.
    RhythmFileState& GetFileState() { return m_fileState; }
    const RhythmFileState& GetFileState() const { return m_fileState; }

    // ---- Transport ------------------------------------------------------
    const TransportState& GetTransport() const { return m_transport; }
    bool SetPlaying(bool playing);
    bool SetRepeat(bool repeat);
    // The output-clock frame the transport reports playback has reached.
    bool SetPosition(std::int64_t frame);
    // A tick of the transport: where it has the wheels now. Told as
    // TransportMoved; a tick that ends the run or stops it also ends playing.
    void Tick(const TransportTick& tick);

private:
    // What the file and history parts of a view show, to tell what changed.
    struct Snapshot
    {
        wxString m_path;
        bool m_modified = false;
        wxString m_title;
        bool m_canUndo = false;
        bool m_canRedo = false;
        wxString m_undoLabel;
        wxString m_redoLabel;
    };

    Snapshot Snap() const;
    // Tells the file and history changes since `before`.
    void TellState(const Snapshot& before);
    // Tells what differs between two rhythms, wheel by wheel.
    void TellEdit(const Rhythm& previous);
    void TellReplaced(const Snapshot& before);
    // Makes `after` the rhythm as one edit of the user's.
    bool Commit(Rhythm after);
    bool CommitPractice(const PracticeSettings& practice);
    // Undo or Redo of the history, told as a rhythm replaced.
    bool StepHistory(bool (RhythmHistory::*step)());
    // The history shows an undone or redone rhythm.
    void ShowFromHistory(const Rhythm& rhythm);
    // A shown wheel number.
    bool IsShown(int wheel) const;
    // The wheel `wheel` with `pattern` as its shown slots, committed.
    bool CommitPattern(int wheel, const SlotPattern& pattern);
    bool ReadFile(const wxString& path, wxString& problem, Rhythm& shown, OpenReport* report);
    // Writes the rhythm, its sounds named, to path.
    bool WriteFile(const wxString& path, wxString& problem) const;
    // A rhythm read from a file as the session keeps it.
    Rhythm Loaded(Rhythm read) const;
    template <typename Call> void Tell(Call call);
    void SetTransport(const TransportState& state);

    Rhythm m_rhythm;
    RhythmHistory m_history;
    RhythmFileState m_fileState;
    TransportState m_transport;
    NameSounds m_nameSounds;
    RestoreSounds m_restoreSounds;
    int m_restIcon = 0;
    std::optional<SlotPattern> m_copied;
    std::vector<SessionObserver*> m_observers;
};
