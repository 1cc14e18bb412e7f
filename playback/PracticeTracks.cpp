// SPDX-License-Identifier: MIT
#include "PracticeTracks.h"

#include "BeatClock.h"
#include "DataFolder.h"
#include "SlotLimits.h"
#include "SlotVolume.h"

namespace
{

// Builds and owns the tracks for the guide click and the count-in. Build reads the clock's stream
// numbers and the plan, and makes a started track for each stream in use. With then places them
// among the wheels' tracks, at the indices OnsetPlayer looks up. Clear drops the tracks and stream
// numbers together.
int VolumeOf(ClickLevel level)
{
    switch (level) {
    case ClickLevel::kLow:
        return kVolumeLow;
    case ClickLevel::kMedium:
        return kVolumeMedium;
    default:
        return kVolumeHigh;
    }
}

std::unique_ptr<WheelTrack> MakeTrack(const wxArrayInt& sounds, int volume, int loops, SoundSystem* system)
{
    auto track = std::make_unique<WheelTrack>();
    track->SetSoundSystem(system);
    track->SetSounds(sounds);
    track->SetVolumes(wxArrayInt(sounds.GetCount(), volume));
    track->SetLoopCount(loops);
    // OnsetPlayer passes over a practice track that is not playing, so it has to be started before
    // the first onset.
    track->StartPlayback();
    return track;
}

} // namespace

std::vector<std::string> PracticeTracks::ShippedPaths()
{
    const wxString folder = DataFolderPath("resource") + "clicks/";
    std::vector<std::string> paths;
    for (const char* name : {"accent.wav", "click.wav", "count-in.wav"}) {
        paths.push_back(std::string((folder + name).fn_str()));
    }
    return paths;
}

void PracticeTracks::Build(const BeatClock& clock, const ClickSamples& samples, SoundSystem* system)
{
    // A stream the new clock lacks must not keep its track from the previous run.
    Clear();
    const PracticePlan& plan = clock.GetPlan();
    m_clickStream = clock.GetClickStream();
    m_countInStream = clock.GetCountInStream();
    if (m_clickStream >= 0) {
        // A turn of the click is a cycle: the accent, then the other beats.
        wxArrayInt sounds(static_cast<size_t>(plan.GetCycleBeats()), samples.m_normal);
        // The plan keeps a cycle at one beat or more, so the first entry exists.
        sounds[0] = samples.m_accent;
        // The wheels end the click (OnsetPlayer); until then it goes on.
        m_click = MakeTrack(sounds, VolumeOf(plan.GetClick()), kMaxLoopCount, system);
    }
    if (m_countInStream >= 0) {
        const wxArrayInt clicks(static_cast<size_t>(plan.GetCountInBeats()), samples.m_countIn);
        // Turning the guide click off does not mute the count-in.
        const ClickLevel level = plan.GetClick() == ClickLevel::kOff ? ClickLevel::kHigh : plan.GetClick();
        m_countIn = MakeTrack(clicks, VolumeOf(level), 1, system);
    }
}

// The pointers stay owned by this object, so the list must not be used after the next Build or
// Clear.
std::vector<WheelTrack*> PracticeTracks::With(const std::vector<WheelTrack*>& wheels) const
{
    std::vector<WheelTrack*> all = wheels;
    for (const auto& [stream, track] : {std::make_pair(m_clickStream, m_click.get()),
                                        std::make_pair(m_countInStream, m_countIn.get())}) {
        if (stream >= 0) {
            // Gaps are filled with null, which OnsetPlayer skips: two wheels and stream 3 give
            // four entries, with index 2 null.
            if (all.size() <= static_cast<size_t>(stream)) {
                all.resize(static_cast<size_t>(stream) + 1, nullptr);
            }
            all[static_cast<size_t>(stream)] = track;
        }
    }
    return all;
}

void PracticeTracks::StopAll()
{
    for (WheelTrack* track : {m_click.get(), m_countIn.get()}) {
        if (track != nullptr) {
            track->StopPlayback();
        }
    }
}

void PracticeTracks::Clear()
{
    m_click.reset();
    m_countIn.reset();
    m_clickStream = -1;
    m_countInStream = -1;
}
