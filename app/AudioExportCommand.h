// SPDX-License-Identifier: MIT
#pragma once

#include "AudioExporter.h"

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

class wxWindow;
struct Rhythm;

// File > Export Audio…: asks for the file, its format and rate (one file
// dialog, a filter per choice), asks again before audio that lasts over an
// hour, renders the rhythm with a progress dialog that can cancel once the
// render takes more than a moment, and tells the user, naming the file, why
// an export failed (the rhythm's own file is never written over).
class AudioExportCommand
{
public:
    // One entry of the file dialog's filter list.
    struct Choice
    {
        const char* label;
        const char* extension;
        AudioExporter::Format format;
        int rate;
    };
    static const std::vector<Choice>& Choices();
    // The file dialog's filter list, one entry per choice.
    static wxString Wildcard();

    // The progress dialog shows once a render has run this long.
    static constexpr long kQuietMilliseconds = 300;

    // The progress bar's steps: fine enough that a render of hours moves it
    // (and gives a remaining time) within its first seconds.
    static constexpr int kProgressRange = 10000;
    // The bar's value after done of total frames: above 0 once anything is
    // done, below kProgressRange (where the dialog hides itself) to the end.
    static int ProgressValue(int64_t done, int64_t total);

    // parent: the dialogs' parent; rhythm and repeat: what is on the screen;
    // samplePaths: the sample table; rhythmFile: the file the rhythm was
    // opened from or saved to (empty for none), which an export may not
    // replace. Run's folder and name: where the file dialog starts and the
    // name it offers (without extension).
    AudioExportCommand(wxWindow* parent, const Rhythm& rhythm, bool repeat, std::vector<std::string> samplePaths,
                       const wxString& rhythmFile = wxString());

    // The whole command; true when a file was written. A rhythm with a
    // count-in gets a box in the file dialog asking whether it goes in.
    bool Run(const wxString& folder, const wxString& name);
    // The rhythm's count-in goes before the wheels (off unless asked).
    void SetCountIn(bool countIn) { m_countIn = countIn; }
    // Exports to path with the choice, progress and messages but no file
    // dialog; true when written.
    bool ExportTo(const wxString& path, const Choice& choice);

private:
    // Over an hour: asks whether to go on.
    bool ConfirmLong(const wxString& path, int64_t frames, const Choice& choice, const AudioExporter::Plan& plan);
    // Prepares the render and writes it with the progress dialog.
    AudioExporter::Result Render(const std::string& file, const wxString& path, const Choice& choice,
                                 std::string& problem);

    wxWindow* m_parent;
    const Rhythm& m_rhythm;
    bool m_repeat;
    std::vector<std::string> m_samplePaths;
    wxString m_rhythmFile;
    bool m_countIn = false;
};
