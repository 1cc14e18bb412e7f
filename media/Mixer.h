// SPDX-License-Identifier: MIT
#pragma once

#include "Limiter.h"
#include "SampleData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One change to a voice, stamped with the output frame at which it happens.
// A command whose frame has already been mixed happens at the first frame
// that has not (see Mixer::kLatencyFrames).
struct MixCommand
{
    enum class Kind
    {
        Play,   // starts sample on the voice from its first frame, at volume
        Stop,   // fades the voice out over kFadeFrames
        Volume, // moves the voice's volume there over kFadeFrames
    };

    Kind kind = Kind::Play;
    int64_t frame = 0;
    int voice = 0;
    // Only commands of the voice's current sound apply; a Play sets it.
    uint32_t generation = 0;
    int volume = 0;
    std::shared_ptr<const SampleData> sample;
};

// Sums up to kMaxVoices playing samples in float, each at volume / 255,
// scales the sum by a fixed master gain, and passes it through a look-ahead
// limiter before rounding to interleaved 16-bit stereo.
//
// Stops and volume changes of a sounding voice never jump: they ramp
// linearly over kFadeFrames starting on their own frame. A voice that has not
// yet sounded a frame (a Stop or Volume on the frame of its Play) changes at
// once, so an onset keeps its shape.
//
// The limiter's look-ahead delays its output by kLatencyFrames; the mixer
// mixes that far ahead of the output, so a command stamped frame F is still
// heard at output frame F. Pure: no device and no thread of its own, so the
// audio callback and the tests drive it alike; Render never allocates.
class Mixer
{
public:
    static constexpr int kMaxVoices = 32;
    static constexpr int kMaxVolume = 255;
    static constexpr int kChannels = SampleData::kChannels;

    // -6 dB: a lone sound up to full scale stays below the limiter's
    // ceiling; two or three sounds on one beat are caught by the limiter.
    static constexpr float kMasterGain = 0.5f;
    // The limiter's ceiling: 1 dB under full scale, so that the peaks between
    // samples that a converter rebuilds stay below it too.
    static constexpr float kCeiling = 32767.0f * 0.891250938f;
    // 1.45 ms of look-ahead (the limiter's attack) at 44.1 kHz.
    static constexpr int kLookAheadFrames = 64;
    // 60 ms release time constant at 44.1 kHz.
    static constexpr int kReleaseFrames = 2646;
    static constexpr int kLatencyFrames = kLookAheadFrames + Limiter::kDetectorDelay;
    // 4 ms at 44.1 kHz: a stop or a volume change.
    static constexpr int kFadeFrames = 176;

    Mixer();

    // Takes over the commands of batch (left empty); they may be in any
    // order, and those of one frame keep their order.
    void Queue(std::vector<MixCommand>& batch);

    // Renders the next frames of the output stream into out (frames x 2).
    void Render(int16_t* out, int frames);

    // Frames rendered since construction or Reset: the frame of the next
    // buffer's first sample.
    int64_t RenderedFrames() const { return m_renderedFrames; }
    // The first frame a command queued now can still take effect on.
    int64_t EarliestCommandFrame() const { return m_mixedFrames; }

    bool IsVoicePlaying(int voice) const;
    // No voice plays and no command waits: what follows is silence.
    bool IsSilent() const;

    const Limiter& GetLimiter() const { return m_limiter; }
    Limiter& GetLimiter() { return m_limiter; }

    // Silences every voice, drops waiting commands, restarts at frame 0.
    void Reset();

private:
    // Render works through the output in blocks of at most this many frames.
    static constexpr int kBlockFrames = 1024;

    struct Voice
    {
        std::shared_ptr<const SampleData> sample;
        std::size_t position = 0;
        uint32_t generation = 0;
        float gain = 0.0f;   // volume / 255, of the frame last mixed
        float target = 0.0f; // where a ramp ends
        float step = 0.0f;   // per frame, while ramping
        int rampLeft = 0;    // frames of the ramp still to mix
        bool stopping = false;
    };

    void Apply(const MixCommand& command);
    // Mixes the next frames of the mix clock into accumulator, applying the
    // commands due inside them on their frames.
    void MixAhead(float* accumulator, int frames);
    void Mix(float* accumulator, int frames);
    static void MixVoice(Voice& voice, float* accumulator, int frames);
    void StartRamp(Voice& voice, float target) const;

    std::array<Voice, kMaxVoices> m_voices;
    // The voices in the order their sounds started, oldest first (entries
    // whose sound has ended are skipped). Mixing in this order rather than
    // by voice number makes the float sums, and so the output, the same
    // whichever voices the sounds were given: a render from a fresh mixer
    // equals a device's output after earlier sounds.
    std::array<int, kMaxVoices> m_order{};
    int m_orderCount = 0;
    std::vector<MixCommand> m_waiting; // sorted by frame, stable
    std::array<float, static_cast<std::size_t>(kBlockFrames) * kChannels> m_block{};
    Limiter m_limiter{kLookAheadFrames, kReleaseFrames, kCeiling};
    int64_t m_renderedFrames = 0;
    int64_t m_mixedFrames = 0; // kLatencyFrames ahead once rendering started
};
