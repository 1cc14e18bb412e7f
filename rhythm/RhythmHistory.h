// SPDX-License-Identifier: MIT
#pragma once

#include "Rhythm.h"

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <vector>

// The undo and redo history of the rhythm on the screen, kept as whole
// rhythm values: every edit is stored as the value before it and the value
// after it, and undoing or redoing hands one of them back to be shown. The
// values hold the slots a smaller wheel hides too, so growing a wheel after
// an undo still shows them.
//
// It knows nothing of windows: the caller captures the value after each edit
// and shows the values the history hands back. The steps are kept here rather
// than in the toolkit's command processor, which lives in its window library:
// the headless session keeps its history with the base library alone. Labels
// are the ones that processor gives ("&Undo Tempo\tCtrl+Z"); an Edit menu
// follows them through HistoryEditMenu (app).
class RhythmHistory
{
public:
    // Shows a rhythm value (undo and redo call it); it must not report an
    // edit back.
    using Show = std::function<void(const Rhythm&)>;

    explicit RhythmHistory(Show show);
    RhythmHistory(const RhythmHistory&) = delete;
    RhythmHistory& operator=(const RhythmHistory&) = delete;

    // Forgets every edit: the rhythm shown is now `current` (New, Open).
    void Reset(const Rhythm& current);

    // The rhythm after an edit of the user. False, storing nothing, when it
    // equals the rhythm before (a click that changed nothing). Successive
    // edits of one tempo or of one wheel's loop count make a single step, so
    // a slider drag or a typed number undoes at once.
    bool Record(const Rhythm& after);

    // Show the rhythm before the last edit / after the next undone edit;
    // false when there is none.
    bool Undo();
    bool Redo();
    bool CanUndo() const;
    bool CanRedo() const;

    // "&Undo <what>\tCtrl+Z" and "&Redo <what>\tCtrl+Shift+Z", or without a
    // name when there is nothing to undo or redo.
    wxString GetUndoLabel() const;
    wxString GetRedoLabel() const;
    // Told after every change of what can be undone or redone or of their
    // labels (Reset, Record, Undo, Redo); one listener, empty for none.
    void SetChangeHook(std::function<void()> changed) { m_changed = std::move(changed); }

    // The rhythm shown, as the history last saw it.
    const Rhythm& GetCurrent() const { return m_current; }
    // The rhythm shown was just saved: the next edit starts a step of its
    // own, so undo can always reach the saved rhythm. (Whether the rhythm is
    // modified is the file state's question, which compares it with the
    // rhythm last saved or opened; the history does not answer it.)
    void MarkSaved();

    // What an edit from `before` to `after` changed, as the undo menu names it.
    static wxString DescribeEdit(const Rhythm& before, const Rhythm& after);

private:
    // One edit: the rhythm before and after it, and its name in the menu.
    struct Edit
    {
        wxString m_name;
        Rhythm m_before;
        Rhythm m_after;
    };

    void Apply(const Rhythm& rhythm);
    // The stored edit that a new edit of this kind continues, or null.
    Edit* ContinuedEdit(const Rhythm& after);
    void Changed();

    Show m_show;
    std::function<void()> m_changed;
    Rhythm m_current;
    // True from a save until the next stored edit.
    bool m_savedSinceEdit = false;
    // Oldest first; the first m_done of them are done, the rest undone.
    std::vector<Edit> m_edits;
    std::size_t m_done = 0;
};
