#pragma once

#include <wx/aboutdlg.h>

// What Help > About shows: the program's name and version, its licence and
// the credits of the shipped sounds.
wxAboutDialogInfo DrovanaAboutInfo();
