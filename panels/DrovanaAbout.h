// SPDX-License-Identifier: MIT
#pragma once

#include <wx/aboutdlg.h>

// What Help > About shows: the program's name, version and picture, its
// licence and the credits of the shipped sounds and pictures.
wxAboutDialogInfo DrovanaAboutInfo();
