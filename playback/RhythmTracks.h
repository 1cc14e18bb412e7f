// SPDX-License-Identifier: MIT
#pragma once

#include "Rhythm.h"
#include "WheelSchedule.h"
#include "WheelTrack.h"

#include <memory>
#include <vector>

class SoundSystem;

// The sound of a rhythm value: one WheelTrack per wheel, holding the wheel's
// samples and volumes in play order and started with its loop count, and
// the schedule each wheel steps on. Live playback and the offline render
// (the window's audio export and the command line's) build their tracks
// here, so what is exported is made the way what is heard is.
class RhythmTracks
{
public:
    RhythmTracks() = default;
    ~RhythmTracks();

    RhythmTracks(const RhythmTracks&) = delete;
    RhythmTracks& operator=(const RhythmTracks&) = delete;

    // Every wheel's slots spread over its turn length (its slot count when
    // the turn follows the slots), with its swing.
    static std::vector<WheelSchedule> SchedulesOf(const Rhythm& rhythm);

    // One track per wheel of rhythm, playing through sounds (null: the
    // program's sound system), each started for loops[w] turns (a wheel
    // without an entry: its own loop count). A track that gets no turn
    // does not play.
    void Build(const Rhythm& rhythm, const std::vector<int>& loops, SoundSystem* sounds);
    // The samples and volumes of rhythm's wheels for the tracks there are:
    // each track plays them from its next step on, keeping its place.
    void SetSlots(const Rhythm& rhythm);
    // Every track stops and lets its sound fade; none plays afterwards.
    void StopAll();
    void Clear();

    int GetCount() const { return static_cast<int>(m_tracks.size()); }
    WheelTrack& Get(int wheel) { return *m_tracks[static_cast<std::size_t>(wheel)]; }
    const WheelTrack& Get(int wheel) const { return *m_tracks[static_cast<std::size_t>(wheel)]; }
    // The tracks in wheel order, as OnsetPlayer steps them.
    const std::vector<WheelTrack*>& GetPointers() const { return m_pointers; }
    bool AnyPlaying() const;

private:
    std::vector<std::unique_ptr<WheelTrack>> m_tracks;
    std::vector<WheelTrack*> m_pointers;
};
