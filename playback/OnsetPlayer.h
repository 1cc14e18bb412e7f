// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

class BeatClock;
class SoundSystem;
class WheelTrack;

// Sounds the onsets of a BeatClock through the wheels' tracks. Live playback
// and the offline render both step their tracks here, so an exported rhythm
// is made of the same commands on the same output frames as the one heard.
class OnsetPlayer
{
public:
    // Takes the clock's next onset and steps the track of every wheel that
    // sounds on it (tracks[w]; a null entry or a wheel past the list stays
    // silent), with every command the steps give placed on the onset's
    // output frame through sounds (null: the tracks play unplaced). Answers
    // that frame; `wheels` gets the wheels that sounded, in wheel order.
    //
    // The clock's practice streams (the guide click, the count-in) step
    // tracks[s] too. A wheel in a silent cycle of the drill, and the click
    // where the drill silences it, step without sound. Once no wheel plays
    // any more, the click and the count-in stop with them.
    static int64_t PlayNext(BeatClock& clock, SoundSystem* sounds, const std::vector<WheelTrack*>& tracks,
                            std::vector<int>& wheels);
};
