#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxConfigBase;
class wxTopLevelWindow;

// What the main window remembers between runs, in the program's wxConfig:
// its place on the screen and the sound set chosen last. (The folder of the
// file dialogs and the Recent list belong to RhythmFiles.)
class AppSettings
{
public:
    // The window's place: its outer rectangle, in screen pixels.
    static constexpr const char* kWindowXKey = "/Window/X";
    static constexpr const char* kWindowYKey = "/Window/Y";
    static constexpr const char* kWindowWidthKey = "/Window/Width";
    static constexpr const char* kWindowHeightKey = "/Window/Height";
    static constexpr const char* kSoundSetKey = "/Sounds/Set";

    // config: where the settings live; nullptr keeps nothing.
    explicit AppSettings(wxConfigBase* config);

    // Puts window where it was when it last closed, moved and shrunk as
    // needed to lie on the display under its centre. False, changing
    // nothing, when no place was saved or the saved one is on no display:
    // the caller places the window itself.
    bool RestoreWindow(wxTopLevelWindow& window) const;
    void SaveWindow(const wxTopLevelWindow& window);

    // "" when none was saved.
    wxString GetSoundSet() const;
    void SetSoundSet(const wxString& name);

    // rect as it may be shown: moved and shrunk into the working area of the
    // display under its centre; false when that centre is on no display.
    static bool FitOnScreen(wxRect& rect);

private:
    wxConfigBase* m_config;
};
