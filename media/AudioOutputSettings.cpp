// SPDX-License-Identifier: MIT
#include "AudioOutputSettings.h"

#include "Mixer.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// The offered value nearest to value; the larger one on a tie.
int Nearest(const std::vector<int>& offered, int value)
{
    // The callers pass lists that are never empty, which front() needs.
    int best = offered.front();
    for (int candidate : offered) {
        const long distance = std::labs(static_cast<long>(candidate) - value);
        const long bestDistance = std::labs(static_cast<long>(best) - value);
        // A value halfway between two sizes goes up: 96 lies 32 from both 64 and 128 and gives
        // 128.
        if (distance < bestDistance || (distance == bestDistance && candidate > best)) {
            best = candidate;
        }
    }
    return best;
}
} // namespace

std::vector<int> AudioOutputSettings::BufferSizes()
{
    std::vector<int> sizes;
    // Doubling from 64 gives 64, 128, 256, 512, 1024 and 2048; 4096 ends the loop.
    for (int frames = kMinBufferFrames; frames <= kMaxBufferFrames; frames *= 2) {
        sizes.push_back(frames);
    }
    return sizes;
}

std::vector<int> AudioOutputSettings::Rates()
{
    return {44100, 48000};
}

int AudioOutputSettings::DriverBufferFrames(const std::string& driver)
{
    return driver == "pulseaudio" || driver == "pipewire" ? kSoundServerBufferFrames : kDefaultBufferFrames;
}

AudioOutputSettings AudioOutputSettings::Normalised() const
{
    AudioOutputSettings settings = *this;
    // Zero marks "no size chosen". Nearest would turn it into 64 and lose that.
    if (bufferFrames != kDriverBufferFrames) {
        settings.bufferFrames = Nearest(BufferSizes(), bufferFrames);
    }
    // The rate has no such marker, so 0 becomes 44100.
    settings.rate = Nearest(Rates(), rate);
    return settings;
}

int AudioOutputSettings::LatencyFrames() const
{
    // With no size chosen this counts the mixer's look-ahead alone, as bufferFrames is then 0.
    return bufferFrames + Mixer::kLatencyFrames;
}

double AudioOutputSettings::LatencyMs() const
{
    // A rate of 0 gives 0 ms instead of a division by zero.
    return rate > 0 ? 1000.0 * LatencyFrames() / rate : 0.0;
}

std::string AudioOutputSettings::LatencyText() const
{
    char text[64];
    std::snprintf(text, sizeof text, "%d frames (%.1f ms)", LatencyFrames(), LatencyMs());
    return text;
}
