/*
 * Plays the wheels with two timers that share one clock. Start gives the clock each panel's
 * schedule, sounds the first onset and arms a one-shot beat timer; each expiry takes the next
 * onset from the clock and arms the timer again. Sounds are placed by the output's time, while the
 * wall clock helps to aim the timer. A second, repeating timer turns the pictures by the time
 * really elapsed and ends the run once every panel has finished.
 */
#include "Transport.h"

#include "FmodSoundSystem.h"
#include "SoundSystem.h"
#include "SystemHolder.h"
#include "WheelSchedule.h"
#include "WheelTrack.h"
#include "wxWheelPanel.h"

#include <chrono>

namespace {

constexpr double kSecondsPerMillisecond = 0.001;
constexpr double kSecondsPerMicrosecond = 0.000001;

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
    , m_animationTimer(this, kAnimationTimerId)
    , m_panels(panels)
{
    Bind(wxEVT_TIMER, &Transport::OnBeatTimer, this, kBeatTimerId);
    Bind(wxEVT_TIMER, &Transport::OnAnimationTimer, this, kAnimationTimerId);
}

Transport::~Transport()
{
    m_beatTimer.Stop();
    m_animationTimer.Stop();
}

bool Transport::Start(int periodMs)
{
    if (IsPlaying()) {
        Stop();
    }
    const double beatSeconds = periodMs * kSecondsPerMillisecond;
    std::vector<WheelSchedule> schedules;
    bool ok = true;
    for (wxWheelPanel* panel : m_panels) {
        const WheelSchedule schedule(panel->GetSlotCount(), panel->GetTurnBeats());
        schedules.push_back(schedule);
        // The picture turns once per turn length: one slot in each step's time.
        const int slots = schedule.GetSlotCount();
        const int turn = schedule.GetTurnBeats();
        // With a 500 ms period, a turn of 4 beats over 6 slots takes 2 s, so each slot gets 0.5 *
        // 4 / 6 = 0.333 s.
        panel->SetBeatSeconds(turn == slots ? beatSeconds : beatSeconds * turn / slots);
        // After one failure the remaining panels still get their beat time, but no loop count is
        // applied.
        if (ok) {
            ok = panel->ApplyLoopCount();
        }
    }
    for (wxWheelPanel* panel : m_panels) {
        if (!ok) {
            break;
        }
        ok = panel->m_track == nullptr || panel->m_track->StartPlayback();
    }
    if (!ok || !m_clock.Start(OutputSeconds(), WallSeconds(), periodMs, FmodSoundSystem::kMixRate, schedules)) {
        return false;
    }
    m_animationWatch.Start();
    m_animationTimer.Start(kAnimationPeriodMs, wxTIMER_CONTINUOUS);
    // The first slot of every wheel sounds right away.
    PlayNextOnset();
    ArmBeatTimer();
    return true;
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
        panel->Refresh(true);
    }
    Tick();
}

double Transport::GetPlayedBeats() const
{
    // -1 means not playing, which keeps it apart from 0 beats played.
    return IsPlaying() ? m_clock.BeatsAt(OutputSeconds()) : -1.0;
}

void Transport::PlayNextOnset()
{
    std::vector<int> wheels;
    const int64_t frame = m_clock.TakeOnset(wheels);
    SoundSystem* sounds = Sounds();
    if (sounds) {
        // The command time covers the steps of all wheels due at this frame, so they share one
        // moment however late the timer fired; it is cleared afterwards so that it does not reach
        // later commands.
        sounds->SetCommandTime(m_clock.TimeOfFrame(frame));
    }
    for (int wheel : wheels) {
        if (wheel < static_cast<int>(m_panels.size()) && m_panels[static_cast<size_t>(wheel)]->m_track) {
            m_panels[static_cast<size_t>(wheel)]->m_track->Step(m_clock.GetPeriod());
        }
    }
    if (sounds) {
        sounds->ClearCommandTime();
    }
}

void Transport::ArmBeatTimer()
{
    const int wait = m_clock.GetWaitMilliseconds(OutputSeconds(), WallSeconds());
    // A negative wait leaves the timer unarmed, so no further onset is taken in this run.
    if (wait < 0) {
        return;
    }
    // A timer needs a positive period; one millisecond is "at once".
    m_beatTimer.StartOnce(wait > 0 ? wait : 1);
}

void Transport::OnBeatTimer(wxTimerEvent&)
{
    PlayNextOnset();
    ArmBeatTimer();
}

void Transport::OnAnimationTimer(wxTimerEvent&)
{
    const double seconds = m_animationWatch.TimeInMicro().ToDouble() * kSecondsPerMicrosecond;
    m_animationWatch.Start();
    bool allFinished = true;
    for (wxWheelPanel* panel : m_panels) {
        panel->Advance(seconds);
        // Every panel is advanced, but after the first unfinished one the others need not be
        // asked.
        if (allFinished) {
            allFinished = panel->IsFinished();
        }
    }
    if (allFinished) {
        StopTimers();
        for (wxWheelPanel* panel : m_panels) {
            panel->Rewind();
        }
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
