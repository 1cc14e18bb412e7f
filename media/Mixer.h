#pragma once

#include "SampleData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One change to a voice, stamped with the output frame at which it happens.
// A command whose frame lies before the buffer being rendered happens at the
// start of that buffer.
struct MixCommand
{
    enum class Kind
    {
        Play,   // starts sample on the voice from its first frame, at volume
        Stop,   // silences the voice
        Volume, // sets the voice's volume
    };

    Kind kind = Kind::Play;
    int64_t frame = 0;
    int voice = 0;
    // Only commands of the voice's current sound apply; a Play sets it.
    uint32_t generation = 0;
    int volume = 0;
    std::shared_ptr<const SampleData> sample;
};

// Sums up to kMaxVoices playing samples into interleaved 16-bit stereo,
// clipping the sum. Pure: no device and no thread of its own, so the audio
// callback and the tests drive it alike.
class Mixer
{
public:
    static constexpr int kMaxVoices = 32;
    static constexpr int kMaxVolume = 255;
    static constexpr int kChannels = SampleData::kChannels;

    Mixer();

    // Takes over the commands of batch (left empty); they may be in any
    // order, and those of one frame keep their order.
    void Queue(std::vector<MixCommand>& batch);

    // Renders the next frames of the output stream into out (frames x 2).
    void Render(int16_t* out, int frames);

    // Frames rendered since construction or Reset: the frame of the next
    // buffer's first sample.
    int64_t RenderedFrames() const { return m_renderedFrames; }

    bool IsVoicePlaying(int voice) const;

    // Silences every voice, drops waiting commands, restarts at frame 0.
    void Reset();

private:
    struct Voice
    {
        std::shared_ptr<const SampleData> sample;
        std::size_t position = 0;
        int volume = 0;
        uint32_t generation = 0;
    };

    void Apply(const MixCommand& command);
    void Mix(int32_t* accumulator, int frames);

    std::array<Voice, kMaxVoices> m_voices;
    std::vector<MixCommand> m_waiting; // sorted by frame, stable
    std::vector<int32_t> m_accumulator;
    int64_t m_renderedFrames = 0;
};
