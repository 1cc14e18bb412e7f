// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// How the sound output is opened: the device, how many frames the mixer
// hands over at a time, and the rate. A value: the audio layer opens with
// it, the preferences show and remember it.
struct AudioOutputSettings
{
    static constexpr int kMinBufferFrames = 64;
    static constexpr int kMaxBufferFrames = 2048;
    static constexpr int kDefaultBufferFrames = 256;
    static constexpr int kDefaultRate = 44100;
    // No size chosen: the output opens with the size that suits its audio
    // driver (DriverBufferFrames), and reports that size once open.
    static constexpr int kDriverBufferFrames = 0;
    // Through a sound server (PulseAudio, PipeWire) a buffer of 256 frames
    // makes the server wake every 5.8 ms; 1024 frames (23.2 ms) are still
    // inside the 30 ms a playback's first onset is placed ahead, and keep a
    // palette press within 1096 frames (24.9 ms at 44.1 kHz) of the mixer.
    static constexpr int kSoundServerBufferFrames = 1024;

    // SDL's name of a playback device; empty for the system's default output.
    std::string device;
    int bufferFrames = kDriverBufferFrames;
    int rate = kDefaultRate;

    // The buffer sizes offered: powers of two from kMinBufferFrames to
    // kMaxBufferFrames, since some of SDL's drivers take nothing else.
    static std::vector<int> BufferSizes();
    // The rates offered: 44100 and 48000 Hz.
    static std::vector<int> Rates();

    // The buffer size for an output with no size chosen, by SDL's name of
    // the audio driver: kSoundServerBufferFrames through a sound server,
    // kDefaultBufferFrames straight to the device (alsa) and otherwise.
    static int DriverBufferFrames(const std::string& driver);

    // The same choice with the buffer size and rate moved to the nearest
    // offered ones (the larger on a tie), e.g. from a hand-edited settings
    // file; kDriverBufferFrames stays as it is.
    AudioOutputSettings Normalised() const;

    // The longest wait, in frames of the output, from a sound asked for "now"
    // (a palette press) to its first frame leaving the mixer: the rest of the
    // buffer being played out (up to a whole one) plus the mixer's look-ahead.
    // What the driver, a sound server and the device add after that is not
    // reported by SDL and is not in it.
    int LatencyFrames() const;
    double LatencyMs() const;
    // "328 frames (7.4 ms)"
    std::string LatencyText() const;

    bool operator==(const AudioOutputSettings& other) const
    {
        return device == other.device && bufferFrames == other.bufferFrames && rate == other.rate;
    }
    bool operator!=(const AudioOutputSettings& other) const { return !(*this == other); }
};
