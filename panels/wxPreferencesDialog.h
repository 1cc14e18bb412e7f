// SPDX-License-Identifier: MIT
#pragma once

#include "AudioOutputSettings.h"

#include <wx/dialog.h>

#include <string>
#include <vector>

class wxChoice;
class wxStaticText;

// Edit > Preferences, from the layout "preferences_dialog": the output
// device (the default output first, then the devices given), the buffer
// size and the rate, with the latency of the values chosen. It only shows
// and collects a choice; applying it is the caller's.
class wxPreferencesDialog : public wxDialog
{
public:
    // devices: SDL's playback devices; current: what the output runs with
    // (a device no longer in the list is still offered, so OK keeps it);
    // driver: SDL's driver, named in the latency note.
    wxPreferencesDialog(wxWindow* parent, const std::vector<std::string>& devices,
                        const AudioOutputSettings& current, const std::string& driver);

    // The choice shown now.
    AudioOutputSettings GetSettings() const;

    wxChoice* m_device = nullptr;
    wxChoice* m_buffer = nullptr;
    wxChoice* m_rate = nullptr;
    wxStaticText* m_latency = nullptr;
    wxStaticText* m_latencyNote = nullptr;

private:
    void ShowLatency();
    int SelectedBufferFrames() const;

    // SDL's names in the order of m_device; "" (the default output) first.
    std::vector<std::string> m_deviceNames;
    std::string m_driver;
    // The buffer entry standing for "no size chosen" (the driver's), or -1.
    int m_unchosenBuffer = -1;
};
