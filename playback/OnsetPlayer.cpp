// SPDX-License-Identifier: MIT
#include "OnsetPlayer.h"

#include "BeatClock.h"
#include "SoundSystem.h"
#include "WheelTrack.h"

#include <algorithm>

// Plays one onset per call. The clock hands over the frame and the streams due on it, the wheels'
// tracks step first, and the click and count-in follow, depending on whether a wheel still plays.
// Commands given in between carry the onset's time.
int64_t OnsetPlayer::PlayNext(BeatClock& clock, SoundSystem* sounds, const std::vector<WheelTrack*>& tracks,
                              std::vector<int>& wheels)
{
    const int64_t frame = clock.TakeOnset(wheels);
    if (sounds != nullptr) {
        sounds->SetCommandTime(clock.TimeOfFrame(frame));
    }
    const PracticePlan& plan = clock.GetPlan();
    const int64_t cycle = clock.GetLastCycle();
    const auto track = [&tracks](int stream) -> WheelTrack* {
        return stream >= 0 && stream < static_cast<int>(tracks.size()) ? tracks[static_cast<size_t>(stream)] : nullptr;
    };
    for (int wheel : wheels) {
        // The list also holds the practice streams, which are left to the loop further down.
        if (wheel < clock.GetWheelCount() && track(wheel) != nullptr) {
            track(wheel)->SetSilent(plan.IsWheelSilent(wheel, cycle));
            track(wheel)->Step(clock.GetPeriod());
        }
    }
    // Asked after the wheels have stepped, so a wheel that ends on this onset no longer keeps the
    // click going.
    bool wheelsPlay = false;
    for (int wheel = 0; wheel < clock.GetWheelCount(); ++wheel) {
        wheelsPlay = wheelsPlay || (track(wheel) != nullptr && track(wheel)->IsPlaying());
    }
    for (const int stream : {clock.GetClickStream(), clock.GetCountInStream()}) {
        WheelTrack* practice = track(stream);
        if (practice == nullptr || !practice->IsPlaying()) {
            continue;
        }
        if (!wheelsPlay) {
            practice->StopPlayback();
        } else if (std::find(wheels.begin(), wheels.end(), stream) != wheels.end()) {
            // Only the click can be silenced; the count-in gets false here.
            practice->SetSilent(stream == clock.GetClickStream() && plan.IsClickSilent(cycle));
            practice->Step(clock.GetPeriod());
        }
    }
    if (sounds != nullptr) {
        sounds->ClearCommandTime();
    }
    return frame;
}
