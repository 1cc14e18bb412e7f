// SPDX-License-Identifier: MIT
#pragma once

#include <wx/event.h>

class wxWindow;

// Told after every edit a user makes on a wheel (a volume click or menu
// choice, a slot-count label, a typed loop count), never for changes made by
// the program. It is a command event, so it rises from the wheel's controls
// to the window that holds the wheels, which binds it; the wheels need
// nothing of that window.
wxDECLARE_EVENT(EVT_RHYTHM_EDIT, wxCommandEvent);

// Sends EVT_RHYTHM_EDIT from `source` and handles it before returning, so the
// edit is recorded before anything else can change the rhythm.
void SendRhythmEdit(wxWindow& source);
