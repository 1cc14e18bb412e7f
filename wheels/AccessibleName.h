// SPDX-License-Identifier: MIT
#pragma once

#include <wx/string.h>

class wxWindow;

// Gives a window the name a screen reader announces. wxAccessible does not
// exist on GTK and a plain window has no label GTK would read, so the name is
// set on the window's accessible object itself, and also as its help text
// and, with `tooltip`, as its tooltip unless it has one (for a sighted user
// and for ATK's description). A picture the user watches (a wheel) takes no
// tooltip: it would cover what it names.
void SetAccessibleName(wxWindow& window, const wxString& name, bool tooltip = true);

// What the window's accessible object announces; empty when none.
wxString GetAccessibleName(wxWindow& window);
