// SPDX-License-Identifier: MIT
#include "AppSettings.h"

#include <wx/config.h>
#include <wx/display.h>
#include <wx/toplevel.h>

#include <algorithm>

// Keeps the window's place, the sound set and the audio output under fixed keys of a wxConfigBase
// that is only pointed to, so the config must outlive this object. With a null config the setters
// do nothing and the getters answer defaults. Stored values are checked on the way out, not on the
// way in: a rectangle goes through FitOnScreen before it reaches the window, and the audio values
// go through Normalised.
AppSettings::AppSettings(wxConfigBase* config) : m_config(config)
{
}

bool AppSettings::FitOnScreen(wxRect& rect)
{
    if (rect.width <= 0 || rect.height <= 0) {
        return false;
    }
    const int index = wxDisplay::GetFromPoint(rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2));
    if (index == wxNOT_FOUND) {
        return false;
    }
    const wxRect area = wxDisplay(static_cast<unsigned>(index)).GetClientArea();
    rect.width = std::min(rect.width, area.width);
    rect.height = std::min(rect.height, area.height);
    // Shrinking comes first because std::clamp needs a lower bound no greater than its upper one.
    // GetRight is the last column inside the area, hence the + 1: on an area from 0 to 1919, a
    // window 800 wide may start at 1120 at most.
    rect.x = std::clamp(rect.x, area.x, area.GetRight() + 1 - rect.width);
    rect.y = std::clamp(rect.y, area.y, area.GetBottom() + 1 - rect.height);
    return true;
}

bool AppSettings::RestoreWindow(wxTopLevelWindow& window) const
{
    // The width key alone marks a saved place. Other missing keys read as 0, and a height of 0 is
    // then refused by FitOnScreen.
    if (m_config == nullptr || !m_config->HasEntry(kWindowWidthKey)) {
        return false;
    }
    wxRect rect(m_config->ReadLong(kWindowXKey, 0), m_config->ReadLong(kWindowYKey, 0), m_config->ReadLong(kWindowWidthKey, 0),
                m_config->ReadLong(kWindowHeightKey, 0));
    if (!FitOnScreen(rect)) {
        return false;
    }
    window.SetSize(rect);
    return true;
}

void AppSettings::SaveWindow(const wxTopLevelWindow& window)
{
    // An iconised window's rectangle says nothing about where it was shown.
    if (m_config == nullptr || window.IsIconized()) {
        return;
    }
    const wxRect rect = window.GetRect();
    m_config->Write(kWindowXKey, rect.x);
    m_config->Write(kWindowYKey, rect.y);
    m_config->Write(kWindowWidthKey, rect.width);
    m_config->Write(kWindowHeightKey, rect.height);
    m_config->Flush();
}

wxString AppSettings::GetSoundSet() const
{
    return m_config == nullptr ? wxString() : m_config->Read(kSoundSetKey, wxString());
}

void AppSettings::SetSoundSet(const wxString& name)
{
    if (m_config == nullptr) {
        return;
    }
    m_config->Write(kSoundSetKey, name);
    m_config->Flush();
}

AudioOutputSettings AppSettings::GetAudioOutput() const
{
    AudioOutputSettings settings;
    if (m_config == nullptr) {
        return settings;
    }
    settings.device = m_config->Read(kAudioDeviceKey, wxString()).utf8_string();
    // The default already in settings is the fallback for a missing key.
    settings.bufferFrames = static_cast<int>(m_config->ReadLong(kAudioBufferKey, settings.bufferFrames));
    settings.rate = static_cast<int>(m_config->ReadLong(kAudioRateKey, settings.rate));
    return settings.Normalised();
}

void AppSettings::SetAudioOutput(const AudioOutputSettings& settings)
{
    if (m_config == nullptr) {
        return;
    }
    m_config->Write(kAudioDeviceKey, wxString::FromUTF8(settings.device));
    m_config->Write(kAudioBufferKey, settings.bufferFrames);
    m_config->Write(kAudioRateKey, settings.rate);
    m_config->Flush();
}
