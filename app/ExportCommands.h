// SPDX-License-Identifier: MIT
#pragma once

#include "Rhythm.h"
#include "SoundSet.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class wxWindow;

// File > Export Audio..., Export MIDI..., Export Picture... and File >
// Print...: asks for a file (and a
// picture size), writes it through MidiExport or PictureExport, and tells the
// user of a failure (naming the file and the reason) or of sounds left out.
// The rhythm is taken from the window at the moment of the command. The
// rhythm's own file is never written over.
class ExportCommands
{
public:
    // capture: the rhythm as it plays (its tempo the one heard); file: the
    // current rhythm file, empty for none (its name without folder and
    // extension is the picture's title and the name offered).
    ExportCommands(wxWindow& parent, const SoundSetArray& sets, std::function<Rhythm()> capture,
                   std::function<wxString()> file);

    // The sizes offered for a picture, smallest first.
    static const std::vector<wxSize>& PictureSizes();
    // The size chosen when the dialog opens.
    static constexpr int kDefaultSizeChoice = 1;

    // The rhythm rendered to a sound file through AudioExportCommand, which
    // asks for the file and the length (repeat: the rhythm is playing under
    // repeat, so the length is asked as a number of cycles).
    void ExportAudio(bool repeat);
    // Both answer true when a file was written.
    bool ExportMidi();
    bool ExportPicture();
    // File > Print...: the picture on one page, through the print dialog.
    // False when cancelled or failed (a failure is shown).
    bool Print();

private:
    // A file name from the save dialog, empty when cancelled. The filter's
    // extension is added to a name without one.
    wxString AskPath(const wxString& caption, const wxString& wildcard, const std::vector<wxString>& extensions);
    wxString DefaultName() const;
    wxString Title() const;
    // True when path is the current rhythm file, which is then not written:
    // the user is told so under caption.
    bool RefuseRhythmFile(const wxString& path, const wxString& what, const wxString& caption);

    wxWindow& m_parent;
    const SoundSetArray& m_sets;
    std::function<Rhythm()> m_capture;
    std::function<wxString()> m_file;
};
