// SPDX-License-Identifier: MIT
#pragma once

#include <wx/utils.h>

// True when a window may be drawn on through a wxClientDC outside a paint
// event: only an X display takes such drawing; elsewhere what changed must
// go through a paint (RefreshRect).
inline bool CanDrawOutsidePaint()
{
    static const bool onX = wxGetDisplayInfo().type == wxDisplayX11;
    return onX;
}
