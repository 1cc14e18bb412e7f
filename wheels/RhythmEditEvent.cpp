// SPDX-License-Identifier: MIT
#include "RhythmEditEvent.h"

#include <wx/window.h>

wxDEFINE_EVENT(EVT_RHYTHM_EDIT, wxCommandEvent);

void SendRhythmEdit(wxWindow& source)
{
    wxCommandEvent event(EVT_RHYTHM_EDIT, source.GetId());
    event.SetEventObject(&source);
    // Handlers run inside this call, so the event can live on the stack.
    source.ProcessWindowEvent(event);
}
