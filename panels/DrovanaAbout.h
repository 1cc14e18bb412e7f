// SPDX-License-Identifier: MIT
#pragma once

#include <wx/aboutdlg.h>

class wxWindow;

// The side, in window pixels, of the program's picture in the About box.
constexpr int kAboutIconSide = 64;

// What Help > About shows: the program's name, version and picture, its
// licence and the credits of the shipped sounds and pictures. The picture is
// drawn for a screen of `scale` pixels per window pixel (that many times
// kAboutIconSide pixels wide); without one, for the main screen.
wxAboutDialogInfo DrovanaAboutInfo();
wxAboutDialogInfo DrovanaAboutInfo(double scale);

// Shows the box over parent, its picture sharp at the screen's resolution.
void ShowDrovanaAbout(wxWindow* parent);
