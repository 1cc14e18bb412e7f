// SPDX-License-Identifier: MIT
#pragma once

#include <wx/string.h>

// A General MIDI percussion note guessed from a sound's name, for the sounds
// of a set the user added (the shipped ones have theirs in gm-notes.xml):
// "Kick" 36, "Snare" 38, "Closed Hat" 42, "Open hat" 46, "Low Tom" 45,
// "Crash 2" 49, ... The words are matched in any letter case, as whole
// words or at the start of one ("Kicks 01", "BD", "hihat"; abbreviations of
// one or two letters whole only); the more
// particular name wins ("open hat" before "hat", "cowbell" before "bell").
// -1 when nothing matches.
int GuessGmNote(const wxString& name);
