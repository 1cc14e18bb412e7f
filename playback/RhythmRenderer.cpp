// SPDX-License-Identifier: MIT
#include "RhythmRenderer.h"

#include "Mixer.h"
#include "OnsetPlayer.h"
#include "PolySchedule.h"
#include "RhythmTempo.h"
#include "SlotLimits.h"

#include <algorithm>
#include <set>

RhythmRenderer::RhythmRenderer(const Rhythm& rhythm, bool repeat, int rate, bool countIn)
    : m_rhythm(rhythm)
    , m_repeat(repeat)
    , m_rate(rate)
    , m_countIn(countIn)
    , m_clickPaths(PracticeTracks::ShippedPaths())
{
    m_rhythm.m_wheels.erase(std::remove_if(m_rhythm.m_wheels.begin(), m_rhythm.m_wheels.end(),
                                           [](const WheelRhythm& wheel) { return wheel.m_skipped; }),
                            m_rhythm.m_wheels.end());
}

RhythmRenderer::~RhythmRenderer()
{
    // The tracks let go of the sound system before it closes the engine.
    m_tracks.Clear();
    m_practice.Clear();
    m_sounds.reset();
    m_engine.reset();
}

int64_t RhythmRenderer::LoopsOf(const WheelRhythm& wheel, bool repeat, int lineUp)
{
    // The track's own rule for counts (a cap, and no turn at all for some).
    WheelTrack track;
    track.SetLoopCount(repeat ? lineUp : wheel.m_loopCount);
    track.StartPlayback();
    return track.IsPlaying() ? track.GetLoopCount() : 0;
}

int RhythmRenderer::RepeatCycles(const PracticeSettings& practice, const PracticePlan& plan)
{
    int64_t cycles = 1;
    if (plan.HasTrainer()) {
        // The cycle the last tempo starts on, and one step of it.
        int64_t cycle = 0;
        while (plan.TempoOfCycle(cycle) != plan.TempoOfCycle(cycle + practice.m_trainerEvery)) {
            cycle += practice.m_trainerEvery;
        }
        cycles = cycle + practice.m_trainerEvery;
    }
    if (plan.HasDrill()) {
        const int64_t round = practice.m_drillSounding + practice.m_drillSilent;
        cycles = (cycles + round - 1) / round * round;
    }
    return static_cast<int>(cycles);
}

int64_t RhythmRenderer::LengthOf(const Rhythm& rhythm, bool repeat, int rate, bool countIn)
{
    Rhythm played = rhythm;
    played.m_wheels.erase(std::remove_if(played.m_wheels.begin(), played.m_wheels.end(),
                                         [](const WheelRhythm& wheel) { return wheel.m_skipped; }),
                          played.m_wheels.end());
    const Tempo tempo = RhythmTempo::Of(played);
    if (!tempo.IsPlayable() || rate <= 0 || played.m_wheels.empty()) {
        return 0;
    }
    const std::vector<WheelSchedule> schedules = RhythmTracks::SchedulesOf(played);
    const PracticePlan plan(played.m_practice, schedules, tempo, rate, countIn);
    const std::vector<int> lineUpLoops =
        PolySchedule(schedules).LoopsToLineUp(RepeatCycles(played.m_practice, plan));
    // A track ends on the step after its last turn, where it stops its sound.
    int64_t end = 0;
    for (size_t w = 0; w < schedules.size(); ++w) {
        const int64_t lastStep = LoopsOf(played.m_wheels[w], repeat, lineUpLoops[w]) * schedules[w].GetSlotCount();
        // Roughly first, so that the exact sum below cannot overflow.
        // The slowest tempo the trainer plays bounds every beat.
        const double slowest = plan.HasTrainer()
                                   ? std::max(plan.TempoOfCycle(0).GetBeatSeconds(),
                                              Tempo::FromHundredthsBpm(played.m_practice.m_trainerTo).GetBeatSeconds())
                                   : tempo.GetBeatSeconds();
        const long double rough =
            (static_cast<long double>(lastStep) * schedules[w].GetTurnBeats() / schedules[w].GetSlotCount() +
             plan.GetCountInBeats()) *
            slowest * rate;
        if (rough > static_cast<long double>(kMaxFrames)) {
            return kTooLong;
        }
        end = std::max(end, plan.FrameOfBeat(schedules[w].BeatNumerator(lastStep), schedules[w].BeatDenominator()));
    }
    return end + Mixer::kFadeFrames;
}

bool RhythmRenderer::Prepare(const std::vector<std::string>& samplePaths, std::string& problem)
{
    if (!RhythmTempo::IsPlayable(m_rhythm.m_tempo)) {
        problem = RhythmTempo::Problem(m_rhythm.m_tempo);
        return false;
    }
    if (m_rhythm.m_wheels.empty()) {
        problem = "the rhythm has no wheel";
        return false;
    }
    const int64_t length = LengthOf(m_rhythm, m_repeat, m_rate, m_countIn);
    if (length == kTooLong) {
        problem = "the rhythm lasts too long to be rendered";
        return false;
    }
    m_engine = std::make_unique<AudioEngine>();
    if (!m_engine->OpenOffline(m_rate, EngineSoundSystem::kSoftwareChannels)) {
        problem = "cannot render at " + std::to_string(m_rate) + " frames a second";
        return false;
    }
    m_sounds = std::make_unique<EngineSoundSystem>(*m_engine);

    // Only the samples the rhythm plays are decoded; the others keep their
    // place in the table (an index names a sample) without a sound, as a
    // sample that failed to load would.
    std::set<int> used;
    for (const WheelRhythm& wheel : m_rhythm.m_wheels) {
        used.insert(wheel.m_samples.begin(), wheel.m_samples.end());
    }
    for (size_t index = 0; index < samplePaths.size(); ++index) {
        if (used.count(static_cast<int>(index)) == 0) {
            m_sounds->m_samples.emplace_back(wxString(), *m_engine);
            continue;
        }
        const wxString path(samplePaths[index].c_str(), wxConvFile);
        if (m_sounds->LoadSample(path) < 0) {
            problem = std::string(m_sounds->m_samples.back().m_loadError.utf8_str());
            return false;
        }
    }

    const std::vector<WheelSchedule> schedules = RhythmTracks::SchedulesOf(m_rhythm);
    const PracticePlan plan(m_rhythm.m_practice, schedules, RhythmTempo::Of(m_rhythm), m_rate, m_countIn);
    const std::vector<int> lineUpLoops =
        PolySchedule(schedules).LoopsToLineUp(RepeatCycles(m_rhythm.m_practice, plan));

    m_tracks.Build(m_rhythm, m_repeat ? lineUpLoops : std::vector<int>(), m_sounds.get());

    // The output clock reads 0: the first onset lies the clock's lead-in
    // ahead, on the same frame a playback started now would take.
    if (!m_clock.Start(0.0, 0.0, plan, schedules)) {
        problem = "the rhythm cannot be scheduled";
        return false;
    }
    ClickSamples clicks;
    if (m_clock.GetClickStream() >= 0 || m_clock.GetCountInStream() >= 0) {
        // After the rhythm's own samples, so that their numbers stay.
        const int first = static_cast<int>(m_sounds->m_samples.size());
        for (const std::string& path : m_clickPaths) {
            if (m_sounds->LoadSample(wxString(path.c_str(), wxConvFile)) < 0) {
                problem = std::string(m_sounds->m_samples.back().m_loadError.utf8_str());
                return false;
            }
        }
        if (m_clickPaths.size() < 3) {
            problem = "the click sounds are missing";
            return false;
        }
        clicks = ClickSamples{first, first + 1, first + 2};
    }
    m_practice.Build(m_clock, clicks, m_sounds.get());
    m_startFrame = m_clock.GetStartFrame();
    m_deviceFrames = 0;
    m_renderedFrames = 0;

    m_totalFrames = length;

    // The silent frames before the first onset go through the mixer too, as
    // they do on a device, and are dropped.
    m_leadIn.assign(static_cast<size_t>(m_startFrame) * Mixer::kChannels, 0);
    RenderDevice(m_leadIn.data(), static_cast<int>(m_startFrame));
    std::vector<int16_t>().swap(m_leadIn);
    return true;
}

void RhythmRenderer::PlayOnsetsBefore(int64_t until)
{
    // The mixer mixes its look-ahead past the frames it renders: an onset
    // on a frame it will mix must be in before.
    const int64_t mixed = until + Mixer::kLatencyFrames;
    std::vector<int> wheels;
    while (m_tracks.AnyPlaying() && m_clock.GetNextFrame() < mixed) {
        OnsetPlayer::PlayNext(m_clock, m_sounds.get(), m_practice.With(m_tracks.GetPointers()), wheels);
    }
}

void RhythmRenderer::RenderDevice(int16_t* out, int frames)
{
    if (frames <= 0) {
        return;
    }
    PlayOnsetsBefore(m_deviceFrames + frames);
    m_engine->RenderOffline(out, frames);
    m_deviceFrames += frames;
}

int RhythmRenderer::Render(int16_t* out, int frames)
{
    if (!m_engine || frames <= 0 || IsDone()) {
        return 0;
    }
    const int count = static_cast<int>(std::min<int64_t>(frames, m_totalFrames - m_renderedFrames));
    RenderDevice(out, count);
    m_renderedFrames += count;
    return count;
}
