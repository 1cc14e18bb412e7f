// SPDX-License-Identifier: MIT
#include "Transport.h"

#include "EngineSoundSystem.h"
#include "Mixer.h"
#include "OnsetPlayer.h"
#include "RhythmTempo.h"
#include "SoundSystem.h"
#include "SlotVolume.h"
#include "SystemHolder.h"
#include "WheelSchedule.h"
#include "WheelTrack.h"
#include "wxWheelPanel.h"

#include <wx/app.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr double kSecondsPerMillisecond = 0.001;
constexpr double kSecondsPerMicrosecond = 0.000001;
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

} // namespace

Transport::Transport(const std::vector<wxWheelPanel*>& panels)
    : m_beatTimer(this, kBeatTimerId)
    , m_animationTimer([this] { OnAnimationTimer(); })
    , m_panels(panels)
{
    Bind(wxEVT_TIMER, &Transport::OnBeatTimer, this, kBeatTimerId);
}

Transport::~Transport()
{
    m_beatTimer.Stop();
    m_animationTimer.Stop();
}

bool Transport::Start(int periodMs)
{
    if (!RhythmTempo::IsPlayable(periodMs)) {
        return false;
    }
    if (IsPlaying()) {
        Stop();
    }
    const std::vector<WheelSchedule> schedules = GetSchedule().GetWheels();
    SetPictureBeats(periodMs);
    bool ok = ApplyLoops();
    for (wxWheelPanel* panel : m_panels) {
        if (!ok) {
            break;
        }
        ok = panel->m_track == nullptr || panel->m_track->StartPlayback();
    }
    const int rate = Sounds() ? Sounds()->GetOutputRate() : EngineSoundSystem::kMixRate;
    if (!ok || !m_clock.Start(OutputSeconds(), WallSeconds(), periodMs, rate, schedules)) {
        return false;
    }
    m_soundEndFrame = -1;
    m_animationWatch.Start();
    m_animationTimer.Start(kAnimationPeriodMs);
    // The first slot of every wheel sounds right away.
    PlayNextOnset();
    ArmBeatTimer();
    return true;
}

PolySchedule Transport::GetSchedule() const
{
    std::vector<WheelSchedule> wheels;
    for (wxWheelPanel* panel : m_panels) {
        wheels.emplace_back(panel->GetSlotCount(), panel->GetTurnBeats(), panel->GetSwing());
    }
    return PolySchedule(wheels);
}

void Transport::Stop()
{
    StopTimers();
    // The tracks first: rewinding a wheel forgets its track's sound.
    for (wxWheelPanel* panel : m_panels) {
        if (panel->m_track) {
            panel->m_track->StopPlayback();
        }
    }
    for (wxWheelPanel* panel : m_panels) {
        panel->Rewind();
        // Stopped, a wheel shows no count; only a run played to its end
        // leaves its last beat number on show.
        panel->ClearBeat();
        panel->Refresh(true);
    }
    Tick();
}

void Transport::SetPictureBeats(int periodMs)
{
    const double beatSeconds = periodMs * kSecondsPerMillisecond;
    for (wxWheelPanel* panel : m_panels) {
        // The picture turns once per turn length: one slot in each step's time.
        const int slots = panel->GetSlotCount();
        const int turn = panel->GetTurnBeats();
        panel->SetBeatSeconds(turn == slots ? beatSeconds : beatSeconds * turn / slots);
    }
}

bool Transport::ApplyLoops()
{
    for (wxWheelPanel* panel : m_panels) {
        if (!panel->ApplyLoopCount()) {
            return false;
        }
        if (m_repeat) {
            panel->m_display.SetLoopCount(kRepeatLoops);
            if (panel->m_track) {
                panel->m_track->SetLoopCount(kRepeatLoops);
            }
        }
    }
    return true;
}

void Transport::Toggle(int periodMs)
{
    if (IsPlaying()) {
        Stop();
    } else {
        Start(periodMs);
    }
}

void Transport::ChangeTempo(int periodMs)
{
    if (!IsPlaying() || !m_clock.ChangePeriod(periodMs)) {
        return;
    }
    SetPictureBeats(periodMs);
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

double Transport::GetPlayedBeats() const
{
    return IsPlaying() ? m_clock.BeatsAt(OutputSeconds()) : -1.0;
}

void Transport::PlayNextOnset()
{
    // A swing changed on a wheel panel reaches the sound at the wheel's next
    // turn, like its picture.
    for (int wheel = 0; wheel < m_clock.GetWheelCount() && wheel < static_cast<int>(m_panels.size()); ++wheel) {
        m_clock.SetSwing(wheel, m_panels[static_cast<size_t>(wheel)]->GetSwing());
    }
    std::vector<WheelTrack*> tracks;
    bool sounding = false;
    for (wxWheelPanel* panel : m_panels) {
        tracks.push_back(panel->m_track);
        sounding = sounding || (panel->m_track != nullptr && panel->m_track->IsPlaying());
    }
    std::vector<int> wheels;
    const int64_t frame = OnsetPlayer::PlayNext(m_clock, Sounds(), tracks, wheels);
    // Onsets come in time order: the last one taken while a track still
    // played is where the last track cut its sound.
    if (sounding) {
        m_soundEndFrame = frame + Mixer::kFadeFrames;
    }
    for (int wheel : wheels) {
        if (wheel >= static_cast<int>(m_panels.size())) {
            continue;
        }
        wxWheelPanel* panel = m_panels[static_cast<size_t>(wheel)];
        // The step just taken, as a place on the wheel, is ringed while it
        // sounds. (Shown at issue time, up to the lookahead early.)
        const int slots = panel->GetSlotCount();
        const int step = static_cast<int>((m_clock.GetNextStep(wheel) - 1) % std::max(slots, 1));
        panel->m_display.SetSoundingSlot(ConvertSlotIndex(step, slots));
    }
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
    for (wxWheelPanel* panel : m_panels) {
        if (panel->m_track != nullptr && panel->m_track->IsPlaying()) {
            return false;
        }
    }
    SoundSystem* sounds = Sounds();
    if (m_soundEndFrame < 0 || sounds == nullptr || !sounds->IsOutputOpen()) {
        return true;
    }
    return sounds->GetOutputTime() >= m_clock.TimeOfFrame(m_soundEndFrame);
}

void Transport::OnAnimationTimer()
{
    const double seconds = m_animationWatch.TimeInMicro().ToDouble() * kSecondsPerMicrosecond;
    m_animationWatch.Start();
    bool allFinished = true;
    for (wxWheelPanel* panel : m_panels) {
        panel->Advance(seconds);
        if (allFinished) {
            allFinished = panel->IsFinished();
        }
    }
    // The pictures turn by the wall clock, the sound by the output's: the
    // run is over when both are, the sound to its last fade.
    if (allFinished && SoundHasEnded()) {
        StopTimers();
        for (wxWheelPanel* panel : m_panels) {
            panel->Rewind();
        }
        // The ticks do not bring idle time (AnimationTimer); the views that
        // follow the wheels in idle time see the end at once.
        wxWakeUpIdle();
    }
    Tick();
}

void Transport::Tick()
{
    if (m_onTick) {
        m_onTick();
    }
}

void Transport::StopTimers()
{
    m_beatTimer.Stop();
    m_animationTimer.Stop();
    m_clock.Stop();
}
