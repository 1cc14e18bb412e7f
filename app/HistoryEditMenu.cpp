// SPDX-License-Identifier: MIT
#include "HistoryEditMenu.h"

#include "RhythmHistory.h"

#include <wx/menu.h>

// Makes each change of the history refresh the Undo and Redo items, with a first refresh at once
// because the hook runs only on later changes.
void HistoryEditMenu::Attach(RhythmHistory& history, wxMenu& menu)
{
    history.SetChangeHook([&history, &menu] { Update(history, menu); });
    Update(history, menu);
}

void HistoryEditMenu::Update(const RhythmHistory& history, wxMenu& menu)
{
    menu.SetLabel(wxID_UNDO, history.GetUndoLabel());
    menu.Enable(wxID_UNDO, history.CanUndo());
    menu.SetLabel(wxID_REDO, history.GetRedoLabel());
    menu.Enable(wxID_REDO, history.CanRedo());
}
