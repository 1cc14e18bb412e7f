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

    // SDL's name of a playback device; empty for the system's default output.
    std::string device;
    int bufferFrames = kDefaultBufferFrames;
    int rate = kDefaultRate;

    // The buffer sizes offered: powers of two from kMinBufferFrames to
    // kMaxBufferFrames, since some of SDL's drivers take nothing else.
    static std::vector<int> BufferSizes();
    // The rates offered: 44100 and 48000 Hz.
    static std::vector<int> Rates();

    // The same choice with the buffer size and rate moved to the nearest
    // offered ones (the larger on a tie), e.g. from a hand-edited settings
    // file.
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
