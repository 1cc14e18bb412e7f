// SPDX-License-Identifier: MIT
#pragma once

#include "AudioOutputSettings.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxConfigBase;
class wxTopLevelWindow;

// What the main window remembers between runs, in the program's wxConfig:
// its place on the screen, the sound set chosen last and the audio output. (The folder of the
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
    static constexpr const char* kAudioDeviceKey = "/Audio/Device";
    static constexpr const char* kAudioBufferKey = "/Audio/BufferFrames";
    static constexpr const char* kAudioRateKey = "/Audio/Rate";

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

    // The output chosen in the preferences; the defaults for what was never
    // saved, and the nearest offered buffer size and rate for values a hand
    // edit left outside them.
    AudioOutputSettings GetAudioOutput() const;
    void SetAudioOutput(const AudioOutputSettings& settings);

    // rect as it may be shown: moved and shrunk into the working area of the
    // display under its centre; false when that centre is on no display.
    static bool FitOnScreen(wxRect& rect);

private:
    wxConfigBase* m_config;
};
