// SPDX-License-Identifier: MIT
#pragma once

#include "AppSettings.h"
#include "AudioOutputSettings.h"

#include <wx/string.h>

#include <string>
#include <vector>

class AudioEngine;
class SoundSystem;

// The audio output the user chose in Edit > Preferences: remembered in the
// settings, opened at start-up, applied by reopening the device with every
// loaded sample kept, and brought back to the default output when the
// device disappears. No window: the dialog presents it, the frame shows its
// messages.
class AudioPreferences
{
public:
    // What a change of output came to. message is empty when the output
    // opened as asked; otherwise it says what failed and what plays now.
    struct Outcome
    {
        bool opened = false;
        wxString message;
    };

    AudioPreferences(AudioEngine& engine, const AppSettings& settings);

    // At start-up: opens sounds with the remembered output; when that fails
    // and it was not the default, with the default output at the same buffer
    // size and rate. opened is false when neither opens (sounds' error
    // says why); message names a remembered output that did not open.
    static Outcome Start(SoundSystem& sounds, AudioEngine& engine, const AudioOutputSettings& remembered);

    // What the output is open with now (or was last asked to be).
    AudioOutputSettings Current() const;
    // SDL's playback devices, offered after the default output.
    std::vector<std::string> Devices() const;
    // The driver SDL plays through, for the latency note.
    std::string DriverName() const;

    // Reopens the output as wanted says. When it opens, it is remembered for
    // the next start. When it does not, the output it replaced is opened
    // again (the default output if that fails too) and message says so.
    Outcome Apply(const AudioOutputSettings& wanted);

    // False while no device is open (none could be, after a loss).
    bool IsOpen() const;
    // True when deviceId, seen at the engine's opening `opening`
    // (AudioEngine::GetOpenings), names the device the output is open on.
    bool IsOpenDevice(unsigned deviceId, unsigned opening) const;
    // The open device has disappeared: closes it and opens the default
    // output at the same buffer size and rate, with every sample kept. The
    // remembered choice stays, so the device is used again at the next start
    // when it is back. message always says what happened; wasPlaying adds
    // that playback stopped.
    Outcome ReopenAfterRemoval(bool wasPlaying);

    // "Default output" for the empty name.
    static wxString DeviceLabel(const std::string& device);

private:
    AudioEngine& m_engine;
    AppSettings m_settings;
};
