// SPDX-License-Identifier: MIT
#pragma once

#include "RhythmPicture.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

// Writes a RhythmPicture to a PNG or SVG file (chosen by the file name's
// extension, letter case aside), through a temporary file renamed into
// place. Drawing needs the toolkit's GUI started and a display: bitmaps,
// fonts and the icons all come from it, for SVG as well.
class PictureExport
{
public:
    enum class Format { Png, Svg };

    // The size a picture gets when none is chosen (the command line).
    static const wxSize kDefaultSize;

    // False for an extension other than .png and .svg.
    static bool FormatOf(const wxString& path, Format& format);

    // False, leaving any file at path as it was, with error naming the file
    // and the reason.
    static bool Write(const RhythmPicture& picture, const wxSize& size, const wxString& path, wxString& error);
};

// For the command line (needs a display): the rhythm file at rhythmPath as a
// picture of kDefaultSize at outPath, with the icons of the shipped and the
// user's sound sets (CommandLineSounds) and the rhythm's file name as its
// title. False with error naming the file and the reason; on true, warning
// holds what the window warns of when it opens the rhythm, such as the slots
// whose sound is in no set now (drawn as rests), or is empty.
bool ExportPictureFile(const wxString& rhythmPath, const wxString& outPath, wxString& error, wxString& warning);
