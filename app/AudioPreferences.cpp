// SPDX-License-Identifier: MIT
#include "AudioPreferences.h"

#include "AudioEngine.h"
#include "SoundSystem.h"

namespace
{
// Chooses which output the engine plays through and words what happened when one does not open.
// Start, Apply and ReopenAfterRemoval share a pattern: copy the settings in use, try an output,
// and on failure fall back to the default device with the same buffer size and rate. Only a
// successful Apply writes to the settings, so a fallback never replaces the remembered choice.
// Error texts are read from the engine right after the attempt they explain.
const char* const kDefaultOutputLabel = "Default output";

// "“name” with 256 frames at 44100 Hz"
wxString Describe(const AudioOutputSettings& settings)
{
    const wxString buffer = settings.bufferFrames == AudioOutputSettings::kDriverBufferFrames
                                ? wxString("the audio driver's buffer size")
                                : wxString::Format("%d frames", settings.bufferFrames);
    return wxString::Format("\"%s\" with %s at %d Hz", AudioPreferences::DeviceLabel(settings.device), buffer,
                            settings.rate);
}

wxString Reason(const std::string& text)
{
    return text.empty() ? wxString() : " (" + wxString::FromUTF8(text) + ")";
}

// Taken by value, so the caller's settings keep their device name.
AudioOutputSettings DefaultDeviceOf(AudioOutputSettings settings)
{
    settings.device.clear();
    return settings;
}
} // namespace

AudioPreferences::AudioPreferences(AudioEngine& engine, const AppSettings& settings)
    : m_engine(engine)
    , m_settings(settings)
{
}

wxString AudioPreferences::DeviceLabel(const std::string& device)
{
    return device.empty() ? wxString(kDefaultOutputLabel) : wxString::FromUTF8(device);
}

AudioPreferences::Outcome AudioPreferences::Start(SoundSystem& sounds, AudioEngine& engine,
                                                  const AudioOutputSettings& remembered)
{
    Outcome outcome;
    // The settings have to be in place before Initialize, which is given none itself.
    engine.SetOutputSettings(remembered);
    outcome.opened = sounds.Initialize();
    // When the default output itself failed, a second try would ask for the same device, so opened
    // stays false and message stays empty.
    if (outcome.opened || remembered.device.empty()) {
        return outcome;
    }
    // Copied before the second attempt, so that the message explains why the remembered output
    // failed.
    const std::string reason = engine.GetOpenErrorText();
    const AudioOutputSettings fallback = DefaultDeviceOf(engine.GetOutputSettings());
    engine.SetOutputSettings(fallback);
    outcome.opened = sounds.Initialize();
    if (outcome.opened) {
        outcome.message = "The sound output " + Describe(remembered) + " could not be opened" + Reason(reason) +
                          ".\n\nDrovana plays through the default output; choose another in Edit > Preferences.";
    }
    return outcome;
}

AudioOutputSettings AudioPreferences::Current() const
{
    return m_engine.GetOutputSettings();
}

std::vector<std::string> AudioPreferences::Devices() const
{
    return AudioEngine::OutputDeviceNames();
}

std::string AudioPreferences::DriverName() const
{
    return AudioEngine::DriverName();
}

AudioPreferences::Outcome AudioPreferences::Apply(const AudioOutputSettings& wanted)
{
    const AudioOutputSettings previous = m_engine.GetOutputSettings();
    Outcome outcome;
    outcome.opened = m_engine.Reopen(wanted);
    if (outcome.opened) {
        // What gets remembered is what the engine reports after opening, not the values asked for.
        m_settings.SetAudioOutput(m_engine.GetOutputSettings());
        return outcome;
    }
    // Built before the next Reopen, while the engine's error text still belongs to the wanted
    // output.
    const wxString failed = "The sound output " + Describe(wanted.Normalised()) + " could not be opened" +
                            Reason(m_engine.GetOpenErrorText()) + ".";
    // From here on opened stays false even when a fallback plays: it answers whether the wanted
    // output opened. The reason in the last branch is that of the final attempt, on the default
    // output.
    if (m_engine.Reopen(previous)) {
        outcome.message = failed + "\n\nDrovana plays through " + Describe(previous) + " as before.";
    } else if (m_engine.Reopen(DefaultDeviceOf(previous))) {
        outcome.message = failed + "\n\nDrovana plays through the default output.";
    } else {
        outcome.message = failed + "\n\nNo sound output is open" + Reason(m_engine.GetOpenErrorText()) +
                          "; choose one in Edit > Preferences.";
    }
    return outcome;
}

bool AudioPreferences::IsOpen() const
{
    return m_engine.IsOpen();
}

bool AudioPreferences::IsOpenDevice(unsigned deviceId, unsigned opening) const
{
    // An id of 0 never matches. The opening must match as well: a device id seen at opening 3 is
    // turned down once the engine counts 4, even if the number is the same.
    return deviceId != 0 && deviceId == m_engine.GetDeviceId() && opening == m_engine.GetOpenings();
}

AudioPreferences::Outcome AudioPreferences::ReopenAfterRemoval(bool wasPlaying)
{
    // Read before the device is closed, as both the message and the fallback are made from it.
    const AudioOutputSettings lost = m_engine.GetOutputSettings();
    m_engine.CloseDevice();
    wxString message = "The sound output \"" + DeviceLabel(lost.device) + "\" was disconnected.";
    if (wasPlaying) {
        message += " Playback has stopped; the rhythm is unchanged.";
    }
    Outcome outcome;
    outcome.opened = m_engine.Reopen(DefaultDeviceOf(lost));
    if (outcome.opened) {
        outcome.message = message + "\n\nDrovana now plays through the default output.";
    } else {
        outcome.message = message + "\n\nThe default output could not be opened either" +
                          Reason(m_engine.GetOpenErrorText()) + "; choose an output in Edit > Preferences.";
    }
    return outcome;
}
