// SPDX-License-Identifier: MIT
#pragma once

class RhythmHistory;
class wxMenu;

// The Edit menu's Undo and Redo items follow a rhythm history: their labels
// name the edit ("&Undo Tempo\tCtrl+Z") and they are greyed when there is
// nothing to undo or redo. The history itself needs no window; this binds it
// to one.
class HistoryEditMenu
{
public:
    // menu holds wxID_UNDO and wxID_REDO and outlives the history's use of
    // it; from now on they follow `history`, which tells no other listener.
    static void Attach(RhythmHistory& history, wxMenu& menu);
    // Shows the history's labels and enabling on the menu now.
    static void Update(const RhythmHistory& history, wxMenu& menu);
};
