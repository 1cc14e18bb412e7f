// SPDX-License-Identifier: MIT
#include "Mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Commands waiting for later buffers; reserved so that the audio callback
// rarely allocates.
constexpr std::size_t kCommandReserve = 1024;

int16_t ToSample(float value)
{
    constexpr long lowest = std::numeric_limits<int16_t>::min();
    constexpr long highest = std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(std::clamp(std::lrint(value), lowest, highest));
}

float GainOf(int volume)
{
    return static_cast<float>(std::clamp(volume, 0, Mixer::kMaxVolume)) / Mixer::kMaxVolume;
}
} // namespace

static_assert(Mixer::kLatencyFrames <= 2 * Mixer::kFadeFrames, "the look-ahead is meant to be short");

Mixer::Mixer()
{
    m_waiting.reserve(kCommandReserve);
}

void Mixer::Queue(std::vector<MixCommand>& batch)
{
    // Each command goes after every waiting command of the same or an earlier
    // frame, so commands for one frame keep the order they were given in.
    // Inserting into the reserved vector keeps the audio callback free of the
    // temporary buffers a sort or merge would allocate.
    auto byFrame = [](int64_t frame, const MixCommand& waiting) { return frame < waiting.frame; };
    for (MixCommand& command : batch) {
        const auto at = std::upper_bound(m_waiting.begin(), m_waiting.end(), command.frame, byFrame);
        m_waiting.insert(at, std::move(command));
    }
    batch.clear();
}

void Mixer::Render(int16_t* out, int frames)
{
    if (frames <= 0) {
        return;
    }
    if (m_mixedFrames == m_renderedFrames) {
        // The first render fills the limiter's look-ahead with the frames it
        // will give out first; what it gives back now is its initial silence.
        MixAhead(m_block.data(), kLatencyFrames);
        m_limiter.Process(m_block.data(), kLatencyFrames);
    }
    int done = 0;
    while (done < frames) {
        const int count = std::min(frames - done, kBlockFrames);
        float* block = m_block.data();
        MixAhead(block, count);
        m_limiter.Process(block, count);
        int16_t* to = out + static_cast<std::ptrdiff_t>(done) * kChannels;
        for (int i = 0; i < count * kChannels; ++i) {
            to[i] = ToSample(block[i]);
        }
        done += count;
    }
    m_renderedFrames += frames;
}

void Mixer::MixAhead(float* accumulator, int frames)
{
    std::fill(accumulator, accumulator + static_cast<std::ptrdiff_t>(frames) * kChannels, 0.0f);
    const int64_t start = m_mixedFrames;
    const int64_t end = start + frames;

    int done = 0;
    std::size_t next = 0;
    while (next < m_waiting.size() && m_waiting[next].frame < end) {
        const int at = static_cast<int>(std::max<int64_t>(m_waiting[next].frame - start, 0));
        if (at > done) {
            Mix(accumulator + static_cast<std::ptrdiff_t>(done) * kChannels, at - done);
            done = at;
        }
        Apply(m_waiting[next]);
        ++next;
    }
    m_waiting.erase(m_waiting.begin(), m_waiting.begin() + static_cast<std::ptrdiff_t>(next));
    Mix(accumulator + static_cast<std::ptrdiff_t>(done) * kChannels, frames - done);

    for (int i = 0; i < frames * kChannels; ++i) {
        accumulator[i] *= kMasterGain;
    }
    m_mixedFrames = end;
}

void Mixer::StartRamp(Voice& voice, float target) const
{
    if (voice.position == 0) {
        // Not heard yet: nothing to smooth.
        voice.gain = target;
        voice.target = target;
        voice.rampLeft = 0;
        return;
    }
    voice.target = target;
    voice.step = (target - voice.gain) / kFadeFrames;
    voice.rampLeft = kFadeFrames;
}

void Mixer::Apply(const MixCommand& command)
{
    if (command.voice < 0 || command.voice >= kMaxVoices) {
        return;
    }
    Voice& voice = m_voices[static_cast<std::size_t>(command.voice)];
    switch (command.kind) {
    case MixCommand::Kind::Play: {
        // The voice moves to the end of the order, as the newest sound.
        const auto end = m_order.begin() + m_orderCount;
        const auto kept = std::remove(m_order.begin(), end, command.voice);
        m_orderCount = static_cast<int>(kept - m_order.begin());
        m_order[static_cast<std::size_t>(m_orderCount++)] = command.voice;
        voice = Voice{};
        voice.sample = command.sample;
        voice.generation = command.generation;
        voice.gain = GainOf(command.volume);
        voice.target = voice.gain;
        break;
    }
    case MixCommand::Kind::Stop:
        if (voice.generation != command.generation || !voice.sample || voice.stopping) {
            break;
        }
        if (voice.position == 0) {
            voice.sample.reset();
            break;
        }
        voice.stopping = true;
        StartRamp(voice, 0.0f);
        break;
    case MixCommand::Kind::Volume:
        if (voice.generation == command.generation && voice.sample && !voice.stopping) {
            StartRamp(voice, GainOf(command.volume));
        }
        break;
    }
}

void Mixer::MixVoice(Voice& voice, float* accumulator, int frames)
{
    const std::size_t left = voice.sample->FrameCount() - voice.position;
    const int count = static_cast<int>(std::min<std::size_t>(left, static_cast<std::size_t>(frames)));
    const int16_t* in = voice.sample->Frames() + voice.position * kChannels;
    int f = 0;
    // Frame k of a ramp (counted from 0 on its command's frame) is at
    // gain + (k + 1) * step; the last lands on the target exactly.
    for (; f < count && voice.rampLeft > 0; ++f) {
        --voice.rampLeft;
        voice.gain = voice.rampLeft == 0 ? voice.target : voice.gain + voice.step;
        for (int c = 0; c < kChannels; ++c) {
            accumulator[f * kChannels + c] += static_cast<float>(in[f * kChannels + c]) * voice.gain;
        }
    }
    if (voice.stopping && voice.rampLeft == 0) {
        voice.sample.reset();
        return;
    }
    const float gain = voice.gain;
    for (int i = f * kChannels; i < count * kChannels; ++i) {
        accumulator[i] += static_cast<float>(in[i]) * gain;
    }
    voice.position += static_cast<std::size_t>(count);
    if (voice.position >= voice.sample->FrameCount()) {
        voice.sample.reset();
    }
}

void Mixer::Mix(float* accumulator, int frames)
{
    if (frames <= 0) {
        return;
    }
    for (int i = 0; i < m_orderCount; ++i) {
        Voice& voice = m_voices[static_cast<std::size_t>(m_order[static_cast<std::size_t>(i)])];
        if (voice.sample) {
            MixVoice(voice, accumulator, frames);
        }
    }
}

bool Mixer::IsVoicePlaying(int voice) const
{
    return voice >= 0 && voice < kMaxVoices && m_voices[static_cast<std::size_t>(voice)].sample != nullptr;
}

bool Mixer::IsSilent() const
{
    if (!m_waiting.empty()) {
        return false;
    }
    for (const Voice& voice : m_voices) {
        if (voice.sample != nullptr) {
            return false;
        }
    }
    return true;
}

void Mixer::Reset()
{
    for (Voice& voice : m_voices) {
        voice = Voice{};
    }
    m_orderCount = 0;
    m_waiting.clear();
    m_limiter.Reset();
    m_renderedFrames = 0;
    m_mixedFrames = 0;
}
