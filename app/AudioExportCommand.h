#pragma once

#include "AudioExporter.h"

#include <wx/string.h>

#include <string>
#include <vector>

class wxWindow;
struct Rhythm;

// File > Export Audio…: asks for the file, its format and rate (one file
// dialog, a filter per choice), renders the rhythm with a progress dialog
// that can cancel once the render takes more than a moment, and tells the
// user, naming the file, why an export failed.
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

    // parent: the dialogs' parent; rhythm and repeat: what is on the screen;
    // samplePaths: the sample table; folder and name: where the file dialog
    // starts and the name it offers (without extension).
    AudioExportCommand(wxWindow* parent, const Rhythm& rhythm, bool repeat, std::vector<std::string> samplePaths);

    // The whole command; true when a file was written.
    bool Run(const wxString& folder, const wxString& name);
    // Exports to path with the choice, progress and messages but no file
    // dialog; true when written.
    bool ExportTo(const wxString& path, const Choice& choice);

private:
    wxWindow* m_parent;
    const Rhythm& m_rhythm;
    bool m_repeat;
    std::vector<std::string> m_samplePaths;
};
