#include "Mixer.h"

#include <algorithm>
#include <limits>

namespace
{
// Commands waiting for later buffers; reserved so that the audio callback
// rarely allocates.
constexpr std::size_t kCommandReserve = 1024;
constexpr std::size_t kAccumulatorReserve = 8192;

int16_t Saturate(int32_t value)
{
    constexpr int32_t lowest = std::numeric_limits<int16_t>::min();
    constexpr int32_t highest = std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(std::clamp(value, lowest, highest));
}
} // namespace

Mixer::Mixer()
{
    m_waiting.reserve(kCommandReserve);
    m_accumulator.reserve(kAccumulatorReserve);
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
    m_accumulator.assign(static_cast<std::size_t>(frames) * kChannels, 0);
    const int64_t bufferStart = m_renderedFrames;
    const int64_t bufferEnd = bufferStart + frames;

    int done = 0;
    std::size_t next = 0;
    while (next < m_waiting.size() && m_waiting[next].frame < bufferEnd) {
        const int at = static_cast<int>(std::max<int64_t>(m_waiting[next].frame - bufferStart, 0));
        if (at > done) {
            Mix(&m_accumulator[static_cast<std::size_t>(done) * kChannels], at - done);
            done = at;
        }
        Apply(m_waiting[next]);
        ++next;
    }
    m_waiting.erase(m_waiting.begin(), m_waiting.begin() + static_cast<std::ptrdiff_t>(next));
    Mix(&m_accumulator[static_cast<std::size_t>(done) * kChannels], frames - done);

    // Volumes are applied as v/255 after summing, so that each voice's
    // share stays exact and only the final sum is rounded and clipped.
    for (std::size_t i = 0; i < m_accumulator.size(); ++i) {
        out[i] = Saturate(m_accumulator[i] / kMaxVolume);
    }
    m_renderedFrames = bufferEnd;
}

void Mixer::Apply(const MixCommand& command)
{
    if (command.voice < 0 || command.voice >= kMaxVoices) {
        return;
    }
    Voice& voice = m_voices[static_cast<std::size_t>(command.voice)];
    switch (command.kind) {
    case MixCommand::Kind::Play:
        voice.sample = command.sample;
        voice.position = 0;
        voice.volume = std::clamp(command.volume, 0, kMaxVolume);
        voice.generation = command.generation;
        break;
    case MixCommand::Kind::Stop:
        if (voice.generation == command.generation) {
            voice.sample.reset();
        }
        break;
    case MixCommand::Kind::Volume:
        if (voice.generation == command.generation) {
            voice.volume = std::clamp(command.volume, 0, kMaxVolume);
        }
        break;
    }
}

void Mixer::Mix(int32_t* accumulator, int frames)
{
    if (frames <= 0) {
        return;
    }
    for (Voice& voice : m_voices) {
        if (!voice.sample) {
            continue;
        }
        const std::size_t left = voice.sample->FrameCount() - voice.position;
        const std::size_t count = std::min<std::size_t>(left, static_cast<std::size_t>(frames));
        const int16_t* in = voice.sample->Frames() + voice.position * kChannels;
        const int32_t volume = voice.volume;
        for (std::size_t i = 0; i < count * kChannels; ++i) {
            accumulator[i] += in[i] * volume;
        }
        voice.position += count;
        if (voice.position >= voice.sample->FrameCount()) {
            voice.sample.reset();
        }
    }
}

bool Mixer::IsVoicePlaying(int voice) const
{
    return voice >= 0 && voice < kMaxVoices && m_voices[static_cast<std::size_t>(voice)].sample != nullptr;
}

void Mixer::Reset()
{
    for (Voice& voice : m_voices) {
        voice = Voice{};
    }
    m_waiting.clear();
    m_renderedFrames = 0;
}
