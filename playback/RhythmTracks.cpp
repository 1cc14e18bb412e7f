// SPDX-License-Identifier: MIT
#include "RhythmTracks.h"

#include "SlotLimits.h"

#include <algorithm>

// Builds the tracks of a rhythm and keeps them in two parallel lists, one owning and one of raw
// pointers in the same order. Build replaces both, so pointers taken earlier hold only until the
// next Build or Clear. SetSlots, StopAll and AnyPlaying work on the tracks the last Build left.
RhythmTracks::~RhythmTracks()
{
    Clear();
}

std::vector<WheelSchedule> RhythmTracks::SchedulesOf(const Rhythm& rhythm)
{
    std::vector<WheelSchedule> schedules;
    for (const WheelRhythm& wheel : rhythm.m_wheels) {
        const int slots = static_cast<int>(wheel.m_samples.size());
        // Three samples with kTurnFollowsSlots make a turn of 3 beats; with a turn of 4 the same
        // three slots share 4 beats.
        schedules.emplace_back(slots, wheel.m_turnBeats == kTurnFollowsSlots ? slots : wheel.m_turnBeats,
                               wheel.m_swing);
    }
    return schedules;
}

void RhythmTracks::Build(const Rhythm& rhythm, const std::vector<int>& loops, SoundSystem* sounds)
{
    Clear();
    for (std::size_t w = 0; w < rhythm.m_wheels.size(); ++w) {
        const WheelRhythm& wheel = rhythm.m_wheels[w];
        auto track = std::make_unique<WheelTrack>();
        track->SetSoundSystem(sounds);
        track->SetSounds(wxArrayInt(wheel.m_samples.begin(), wheel.m_samples.end()));
        track->SetVolumes(wxArrayInt(wheel.m_volumes.begin(), wheel.m_volumes.end()));
        track->SetLoopCount(w < loops.size() ? loops[w] : wheel.m_loopCount);
        track->StartPlayback();
        // Taken before the move below, which leaves track null; the object itself stays put when
        // m_tracks grows.
        m_pointers.push_back(track.get());
        m_tracks.push_back(std::move(track));
    }
}

void RhythmTracks::SetSlots(const Rhythm& rhythm)
{
    // Wheels beyond the tracks get none here, and tracks beyond the wheels keep their old slots.
    const std::size_t count = std::min(m_tracks.size(), rhythm.m_wheels.size());
    for (std::size_t w = 0; w < count; ++w) {
        const WheelRhythm& wheel = rhythm.m_wheels[w];
        m_tracks[w]->SetSounds(wxArrayInt(wheel.m_samples.begin(), wheel.m_samples.end()));
        m_tracks[w]->SetVolumes(wxArrayInt(wheel.m_volumes.begin(), wheel.m_volumes.end()));
    }
}

void RhythmTracks::StopAll()
{
    for (const auto& track : m_tracks) {
        track->StopPlayback();
    }
}

void RhythmTracks::Clear()
{
    m_pointers.clear();
    m_tracks.clear();
}

bool RhythmTracks::AnyPlaying() const
{
    return std::any_of(m_tracks.begin(), m_tracks.end(), [](const auto& track) { return track->IsPlaying(); });
}
