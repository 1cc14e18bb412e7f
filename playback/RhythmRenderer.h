// SPDX-License-Identifier: MIT
#pragma once

#include "AudioEngine.h"
#include "BeatClock.h"
#include "EngineSoundSystem.h"
#include "PracticeTracks.h"
#include "Rhythm.h"
#include "RhythmTracks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Renders a rhythm to audio with no device: the wheels' tracks, built as
// live playback builds them (RhythmTracks), step on the onsets of a BeatClock
// (through OnsetPlayer, as live playback does), their
// commands go to an AudioEngine opened offline, and its Mixer gives the
// frames. So the output is, frame for frame, what a device at the same rate
// would be fed from the first onset on.
//
// Length: every wheel plays its loops (under repeat, the turns that bring all
// wheels back together once, PolySchedule::LoopsToLineUp(1)); each sound ends
// where its wheel's next step would sound, as in playback, so the last sounds
// end with the mixer's stop fade on the frame after the last turn. The render
// stops when that fade is over (a fixed tail of Mixer::kFadeFrames): from
// there on the output is silent.
//
// The practice settings play as in playback, through the same clock and
// tracks (PracticePlan, PracticeTracks): the guide click, the trainer's tempo
// for each cycle, the drill's silent cycles; the count-in only when asked
// for. Under repeat, a rhythm with the trainer renders until the trainer has
// reached its last tempo and held it for one step, and a drill whole
// rounds of its sounding and silent cycles.
//
// A model: no window, no display; the caller pulls blocks (and may stop at
// any block to cancel).
class RhythmRenderer
{
public:
    // rhythm: the wheels as a rhythm file keeps them (skipped wheels are left
    // out); rate: output frames a second (the samples are converted to it).
    // countIn: the rhythm's count-in goes before the wheels.
    RhythmRenderer(const Rhythm& rhythm, bool repeat, int rate, bool countIn = false);
    ~RhythmRenderer();

    RhythmRenderer(const RhythmRenderer&) = delete;
    RhythmRenderer& operator=(const RhythmRenderer&) = delete;

    // Decodes the samples the rhythm uses from the sample table (path of
    // sample index i at samplePaths[i]) and sets the start. False, saying
    // why ("<path>: <reason>"), when a used sample cannot be loaded, the
    // tempo or the rate is not positive, or the length is kTooLong.
    bool Prepare(const std::vector<std::string>& samplePaths, std::string& problem);
    // The accent, normal and count-in click files (PracticeTracks::
    // ShippedPaths until set); loaded by Prepare only when the rhythm's
    // click or the count-in plays.
    void SetClickPaths(const std::vector<std::string>& paths) { m_clickPaths = paths; }

    // Frames of the whole render (what GetTotalFrames gives after Prepare),
    // worked out from the rhythm alone before anything is loaded or
    // rendered, so that a length no file can hold or no disk has room for
    // is refused first. kTooLong when it is beyond kMaxFrames; not
    // positive when the tempo is not.
    static int64_t LengthOf(const Rhythm& rhythm, bool repeat, int rate, bool countIn = false);
    // Beyond this many frames (about 3 million years at 48 kHz) a length is
    // not worked out exactly: nothing writes a file that long.
    static constexpr int64_t kMaxFrames = int64_t{1} << 62;
    static constexpr int64_t kTooLong = INT64_MAX;

    int GetRate() const { return m_rate; }
    // Frames of the whole render, from the first onset to the end of the
    // last fade; 0 before Prepare.
    int64_t GetTotalFrames() const { return m_totalFrames; }
    int64_t GetRenderedFrames() const { return m_renderedFrames; }
    bool IsDone() const { return m_renderedFrames >= m_totalFrames; }

    // Renders the next frames (at most `frames`, interleaved 16-bit stereo)
    // into out; answers how many, 0 once done.
    int Render(int16_t* out, int frames);

private:
    // The turns wheel plays: its loops as a track counts them (none for a
    // silent wheel), or under repeat lineUp.
    static int64_t LoopsOf(const WheelRhythm& wheel, bool repeat, int lineUp);
    // Cycles a render under repeat lasts (see above).
    static int RepeatCycles(const PracticeSettings& practice, const PracticePlan& plan);

    // Steps every onset whose frame the mixer reaches before output frame
    // `until` is rendered.
    void PlayOnsetsBefore(int64_t until);
    void RenderDevice(int16_t* out, int frames);

    Rhythm m_rhythm;
    bool m_repeat;
    int m_rate;
    bool m_countIn;
    std::vector<std::string> m_clickPaths;
    PracticeTracks m_practice;
    std::unique_ptr<AudioEngine> m_engine;
    std::unique_ptr<EngineSoundSystem> m_sounds;
    RhythmTracks m_tracks;
    BeatClock m_clock;
    // Output frames of the engine's clock: the first onset, the frames
    // rendered so far (from 0, lead-in included).
    int64_t m_startFrame = 0;
    int64_t m_deviceFrames = 0;
    int64_t m_totalFrames = 0;
    int64_t m_renderedFrames = 0;
    std::vector<int16_t> m_leadIn;
};
