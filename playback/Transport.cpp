// SPDX-License-Identifier: MIT
#include "Transport.h"

#include "EngineSoundSystem.h"
#include "Mixer.h"
#include "OnsetPlayer.h"
#include "RhythmTempo.h"
#include "SlotLimits.h"
#include "SoundSystem.h"
#include "SystemHolder.h"
#include "WheelTrack.h"

#include <wx/app.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// Onsets issued at most in one wake of the beat timer, so that catching up
// after a stall at a very short beat leaves the window time to react.
constexpr int kMaxOnsetsPerWake = 1000;

SoundSystem* Sounds()
{
    return GetSoundSystemHolder()->m_instance;
}

double OutputSeconds()
{
    SoundSystem* sounds = Sounds();
    return sounds ? sounds->GetOutputTime() : 0.0;
}

// The wall clock the beat timer is aimed on.
double WallSeconds()
{
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// The wheels a run plays: the ones a window shows.
Rhythm ShownWheels(const Rhythm& rhythm)
{
    Rhythm shown = rhythm;
    if (shown.m_wheels.size() > static_cast<size_t>(kMaxShownWheelCount)) {
        shown.m_wheels.resize(static_cast<size_t>(kMaxShownWheelCount));
    }
    return shown;
}

} // namespace

Transport::Transport()
    : m_beatTimer(this, kBeatTimerId)
    , m_animationTimer([this] { OnAnimationTimer(); })
{
    Bind(wxEVT_TIMER, &Transport::OnBeatTimer, this, kBeatTimerId);
}

Transport::~Transport()
{
    if (IsPlaying()) {
        ReleaseOutput();
    }
    m_beatTimer.Stop();
    m_animationTimer.Stop();
}

bool Transport::Start(const Rhythm& rhythm, const std::vector<bool>& muted)
{
    if (!RhythmTempo::Of(rhythm).IsPlayable() || rhythm.m_wheels.empty()) {
        return false;
    }
    if (IsPlaying()) {
        Stop();
    }
    m_rhythm = ShownWheels(rhythm);
    const size_t wheels = m_rhythm.m_wheels.size();
    for (size_t w = 0; w < muted.size(); ++w) {
        SetMuted(static_cast<int>(w), muted[w]);
    }
    if (m_muted.size() < wheels) {
        m_muted.resize(wheels, false);
    }
    const int rate = Sounds() ? Sounds()->GetOutputRate() : EngineSoundSystem::kMixRate;
    const double output = OutputSeconds();
    const double wall = WallSeconds();
    if (Sounds() != nullptr) {
        // No closing of the output's device while the run plays. One closed
        // for being idle opens again with its clock where it stood, read
        // above: the first onset is its look-ahead into the new stream.
        Sounds()->KeepOutputRunning(true);
    }
    const std::vector<WheelSchedule> schedules = RhythmTracks::SchedulesOf(m_rhythm);
    const PracticePlan plan(m_rhythm.m_practice, schedules, RhythmTempo::Of(m_rhythm), rate, true);
    if (!m_clock.Start(output, wall, plan, schedules)) {
        return false;
    }
    m_startOutput = output;
    m_startWall = wall;
    m_removed.assign(wheels, false);
    std::vector<int> loops;
    for (const WheelRhythm& wheel : m_rhythm.m_wheels) {
        loops.push_back(m_repeat ? kRepeatLoops : wheel.m_loopCount);
    }
    m_tracks.Build(m_rhythm, loops, nullptr);
    m_loops.assign(wheels, 0);
    for (size_t w = 0; w < wheels; ++w) {
        WheelTrack& track = m_tracks.Get(static_cast<int>(w));
        m_loops[w] = track.IsPlaying() ? track.GetLoopCount() : 0;
        if (m_muted[w]) {
            track.SetMuted(true);
        }
    }
    const bool clicks = m_clock.GetClickStream() >= 0 || m_clock.GetCountInStream() >= 0;
    m_practice.Build(m_clock, clicks ? LoadClickSamples() : ClickSamples(), nullptr);
    m_soundEndFrame = -1;
    m_animationTimer.Start(kAnimationPeriodMs);
    // The first slot of every wheel sounds right away.
    m_firstOnset = true;
    PlayNextOnset();
    ArmBeatTimer();
    Tick(Moment::kPlaying);
    return true;
}

void Transport::Update(const Rhythm& rhythm)
{
    if (!IsPlaying()) {
        return;
    }
    const Rhythm shown = ShownWheels(rhythm);
    m_tracks.SetSlots(shown);
    for (int wheel = 0; wheel < m_clock.GetWheelCount(); ++wheel) {
        const size_t w = static_cast<size_t>(wheel);
        if (w >= shown.m_wheels.size()) {
            if (!m_removed[w]) {
                m_removed[w] = true;
                m_tracks.Get(wheel).StopPlayback();
            }
        } else if (!m_removed[w]) {
            // Reaches the sound at the wheel's next turn (BeatClock).
            m_clock.SetSwing(wheel, shown.m_wheels[w].m_swing);
        }
    }
    m_rhythm = shown;
    const Tempo tempo = RhythmTempo::Of(shown);
    if (tempo != m_clock.GetTempo() && tempo.IsPlayable()) {
        ChangeTempo(tempo);
    }
}

void Transport::Stop()
{
    const bool playing = IsPlaying();
    StopTimers();
    if (playing && m_listener != nullptr) {
        m_listener->PlaybackEnded(PositionSeconds());
    }
    m_tracks.StopAll();
    m_practice.StopAll();
    Tick(Moment::kStopped);
}

void Transport::ApplyLoops()
{
    for (int wheel = 0; wheel < m_tracks.GetCount(); ++wheel) {
        const size_t w = static_cast<size_t>(wheel);
        WheelTrack& track = m_tracks.Get(wheel);
        // A wheel removed, or played out already, stays at rest.
        if (m_removed[w] || !track.IsPlaying()) {
            continue;
        }
        track.SetLoopCount(m_repeat ? kRepeatLoops : m_rhythm.m_wheels[w].m_loopCount);
        // The turn under way is played out.
        m_loops[w] = std::max(track.GetLoopCount(), track.GetLoopsDone());
    }
}

void Transport::ChangeTempo(int periodMs)
{
    ChangeTempo(Tempo::FromMilliseconds(periodMs));
}

void Transport::ChangeTempo(const Tempo& tempo)
{
    if (!IsPlaying() || !m_clock.ChangeTempo(tempo)) {
        return;
    }
    RhythmTempo::Set(m_rhythm, tempo);
    // The next onset is where it was; the ones after it are not, so the
    // timer is aimed afresh.
    ArmBeatTimer();
}

void Transport::SetRepeat(bool repeat)
{
    m_repeat = repeat;
    if (IsPlaying()) {
        ApplyLoops();
    }
}

void Transport::SetMuted(int wheel, bool muted)
{
    if (wheel < 0) {
        return;
    }
    const size_t w = static_cast<size_t>(wheel);
    if (m_muted.size() <= w) {
        m_muted.resize(w + 1, false);
    }
    m_muted[w] = muted;
    if (IsPlaying() && wheel < m_tracks.GetCount()) {
        m_tracks.Get(wheel).SetMuted(muted);
    }
}

bool Transport::IsMuted(int wheel) const
{
    return wheel >= 0 && static_cast<size_t>(wheel) < m_muted.size() && m_muted[static_cast<size_t>(wheel)];
}

int Transport::GetWheelCount() const
{
    return m_clock.IsRunning() ? m_clock.GetWheelCount() : 0;
}

double Transport::PositionSeconds() const
{
    SoundSystem* sounds = Sounds();
    if (sounds != nullptr && sounds->IsOutputOpen()) {
        return sounds->GetOutputTime();
    }
    return m_startOutput + (WallSeconds() - m_startWall);
}

double Transport::GetPlayedBeats() const
{
    return IsPlaying() ? m_clock.BeatsAt(PositionSeconds()) : -1.0;
}

double Transport::GetTurns(int wheel) const
{
    if (wheel < 0 || wheel >= GetWheelCount() || m_removed[static_cast<size_t>(wheel)]) {
        return -1.0;
    }
    const int loops = GetLoops(wheel);
    if (loops <= 0) {
        return 0.0;
    }
    // A turn lasts its turn length in beats whatever the swing.
    const double turns = m_clock.BeatsAt(PositionSeconds()) / m_clock.GetWheel(wheel).GetTurnBeats();
    return std::min(turns, static_cast<double>(loops));
}

int Transport::GetLoops(int wheel) const
{
    if (wheel < 0 || static_cast<size_t>(wheel) >= m_loops.size() || wheel >= GetWheelCount()) {
        return 0;
    }
    return m_loops[static_cast<size_t>(wheel)];
}

bool Transport::IsWheelSounding(int wheel)
{
    return wheel >= 0 && wheel < m_tracks.GetCount() && m_tracks.Get(wheel).IsPlaying();
}

void Transport::PlayNextOnset()
{
    const bool sounding = m_tracks.AnyPlaying();
    std::vector<int> wheels;
    const int64_t frame = OnsetPlayer::PlayNext(m_clock, Sounds(), m_practice.With(m_tracks.GetPointers()), wheels);
    // The clock goes on after the last sound (until the run's end is seen);
    // those onsets are no one's business.
    if (sounding) {
        TellOnset(frame, wheels, m_firstOnset);
    }
    m_firstOnset = false;
    // Onsets come in time order: the last one taken while a track still
    // played is where the last track cut its sound.
    if (sounding) {
        m_soundEndFrame = frame + Mixer::kFadeFrames;
    }
}

void Transport::TellOnset(int64_t frame, const std::vector<int>& wheels, bool first)
{
    if (m_listener == nullptr) {
        return;
    }
    IssuedOnset onset;
    onset.m_frame = frame;
    onset.m_seconds = m_clock.TimeOfFrame(frame);
    onset.m_beat = m_clock.BeatsFromWheelStartAt(onset.m_seconds);
    onset.m_period = m_clock.GetPeriod();
    onset.m_first = first;
    if (m_clock.IsRunning() && m_tracks.AnyPlaying()) {
        onset.m_nextSeconds = m_clock.TimeOfFrame(m_clock.GetNextFrame());
        onset.m_nextBeat = m_clock.BeatsFromWheelStartAt(onset.m_nextSeconds);
    }
    for (int wheel : wheels) {
        if (wheel >= m_tracks.GetCount()) {
            continue;
        }
        WheelTrack& track = m_tracks.Get(wheel);
        const int step = track.GetSoundedStep();
        // A rest is a step that sounds nothing.
        if (step >= 0 && track.GetSoundAtStep(step) >= 0) {
            onset.m_sounds.push_back({wheel, track.GetSoundAtStep(step), track.GetVolumeAtStep(step)});
        }
    }
    m_listener->OnsetIssued(onset);
}

ClickSamples Transport::LoadClickSamples()
{
    SoundSystem* sounds = Sounds();
    if (sounds == nullptr || sounds == m_clickSystem) {
        return m_clickSamples;
    }
    // Loaded like any sample, but no slot and no palette entry uses them.
    const std::vector<std::string> paths = PracticeTracks::ShippedPaths();
    std::vector<int> loaded;
    m_clickProblem.clear();
    for (const std::string& path : paths) {
        const int index = sounds->LoadSample(wxString(path.c_str(), wxConvFile));
        if (index < 0 && m_clickProblem.empty()) {
            m_clickProblem = std::string(sounds->GetLoadErrorText().utf8_str());
        }
        loaded.push_back(index);
    }
    m_clickSamples = ClickSamples{loaded[0], loaded[1], loaded[2]};
    m_clickSystem = sounds;
    return m_clickSamples;
}

Transport::PracticeMoment Transport::GetPracticeMoment() const
{
    PracticeMoment moment;
    if (!IsPlaying()) {
        return moment;
    }
    const PracticePlan& plan = m_clock.GetPlan();
    const double beat = m_clock.BeatsFromWheelStartAt(PositionSeconds());
    if (beat < 0.0) {
        const int64_t intoCountIn = static_cast<int64_t>(std::floor(beat + static_cast<double>(plan.GetCountInBeats())));
        moment.m_countIn = static_cast<int>(std::max<int64_t>(intoCountIn, 0) % plan.GetCountInBarBeats()) + 1;
    }
    const int64_t cycle = beat < 0.0 ? 0 : static_cast<int64_t>(beat) / plan.GetCycleBeats();
    moment.m_tempo = plan.HasTrainer() ? plan.TempoOfCycle(cycle) : m_clock.GetTempo();
    moment.m_silent = beat >= 0.0 && plan.IsSilentCycle(cycle);
    return moment;
}

void Transport::ArmBeatTimer()
{
    const int wait = m_clock.GetWaitMilliseconds(OutputSeconds(), WallSeconds());
    if (wait < 0) {
        return;
    }
    // A timer needs a positive period; one millisecond is "at once".
    m_beatTimer.StartOnce(wait > 0 ? wait : 1);
}

void Transport::PlayDueOnsets()
{
    for (int onset = 0; onset < kMaxOnsetsPerWake && m_clock.GetWaitMilliseconds(OutputSeconds(), WallSeconds()) == 0;
         ++onset) {
        PlayNextOnset();
    }
}

void Transport::OnBeatTimer(wxTimerEvent&)
{
    PlayNextOnset();
    PlayDueOnsets();
    ArmBeatTimer();
}

bool Transport::SoundHasEnded()
{
    if (m_tracks.AnyPlaying()) {
        return false;
    }
    return m_soundEndFrame < 0 || PositionSeconds() >= m_clock.TimeOfFrame(m_soundEndFrame);
}

void Transport::OnAnimationTimer()
{
    if (!SoundHasEnded()) {
        Tick(Moment::kPlaying);
        return;
    }
    // The views are told while the clock still answers where the wheels
    // came to rest.
    m_beatTimer.Stop();
    m_animationTimer.Stop();
    if (m_listener != nullptr) {
        m_listener->PlaybackEnded(PositionSeconds());
    }
    Tick(Moment::kEnded);
    m_clock.Stop();
    ReleaseOutput();
    // The ticks do not bring idle time (AnimationTimer); the views that
    // follow the wheels in idle time see the end at once.
    wxWakeUpIdle();
}

void Transport::Tick(Moment moment)
{
    if (m_onTick) {
        m_onTick(moment);
    }
}

void Transport::StopTimers()
{
    const bool wasPlaying = IsPlaying();
    m_beatTimer.Stop();
    m_animationTimer.Stop();
    m_clock.Stop();
    if (wasPlaying) {
        ReleaseOutput();
    }
}

void Transport::ReleaseOutput()
{
    if (Sounds() != nullptr) {
        Sounds()->KeepOutputRunning(false);
    }
}
