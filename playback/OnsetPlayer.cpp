// SPDX-License-Identifier: MIT
#include "OnsetPlayer.h"

#include "BeatClock.h"
#include "SoundSystem.h"
#include "WheelTrack.h"

int64_t OnsetPlayer::PlayNext(BeatClock& clock, SoundSystem* sounds, const std::vector<WheelTrack*>& tracks,
                              std::vector<int>& wheels)
{
    const int64_t frame = clock.TakeOnset(wheels);
    if (sounds != nullptr) {
        sounds->SetCommandTime(clock.TimeOfFrame(frame));
    }
    for (int wheel : wheels) {
        if (wheel < static_cast<int>(tracks.size()) && tracks[static_cast<size_t>(wheel)] != nullptr) {
            tracks[static_cast<size_t>(wheel)]->Step(clock.GetPeriod());
        }
    }
    if (sounds != nullptr) {
        sounds->ClearCommandTime();
    }
    return frame;
}
