// SPDX-License-Identifier: MIT
#include "WheelTrack.h"

#include "SlotVolume.h"
#include "SoundSystem.h"
#include "SystemHolder.h"

#include <algorithm>

namespace {

// Steps through one wheel's sounds, one call of Step per beat, and hands each to the sound system.
// StartPlayback rewinds and starts turn 1; Step then plays, advances and counts turns until the
// loop count is used up, when it calls StopPlayback. The edit methods change the same two lists
// Step reads, so edits take effect during playback. Methods that take a position convert it to a
// step first.
constexpr int kRest = -1;
constexpr int kNoChannel = -1;
constexpr int kInitialLoopCount = 1;

} // namespace

SoundSystem* WheelTrack::System() const
{
    // Looked up on each call, so the program's sound system may come or go while the track exists.
    return m_system != nullptr ? m_system : GetSoundSystemHolder()->m_instance;
}

WheelTrack::WheelTrack()
{
    Reset();
}

WheelTrack::~WheelTrack()
{
    Shutdown();
    m_sounds.Clear();
    m_volumes.Clear();
}

bool WheelTrack::Reset()
{
    // Leaves one rest at high volume, not an empty ring. Muting, silence and the chosen sound
    // system are kept.
    m_playing = false;
    m_loopCount = kInitialLoopCount;
    m_loopsDone = 0;
    m_step = 0;
    m_channel = kNoChannel;
    m_previousChannel = kNoChannel;
    m_sounds.Clear();
    m_sounds.Add(kRest);
    m_volumes.Clear();
    m_volumes.Add(kVolumeHigh);
    return true;
}

bool WheelTrack::Initialize()
{
    return true;
}

bool WheelTrack::Shutdown()
{
    return Reset();
}

bool WheelTrack::Step(double /*seconds*/)
{
    // Cleared first, so every early return below reports that nothing sounded.
    m_soundedStep = -1;
    if (!m_playing) {
        return true;
    }
    const int count = static_cast<int>(m_sounds.GetCount());
    // ">=" rather than "==": the ring may have been made smaller while playing.
    if (m_step >= count) {
        // With 2 loops of 4 slots, the fifth call raises this to 2 and plays step 0 again; the
        // ninth raises it to 3 and stops. The last sound thus gets its full beat.
        ++m_loopsDone;
        if (m_loopsDone > m_loopCount) {
            return StopPlayback();
        }
        m_step = 0;
        // An empty ring has nothing to index; each call then counts as a whole turn.
        if (count == 0) {
            return true;
        }
    }
    SoundSystem* system = System();
    if (!m_muted && !m_silent) {
        m_soundedStep = m_step;
    }
    // The previous step's sound ends now, so a sound lasts at most one beat.
    if (system != nullptr && (m_muted || m_silent)) {
        // Only m_channel needs a stop: the previous channel got its own when m_channel started.
        system->Stop(m_channel);
        m_previousChannel = kNoChannel;
        m_channel = kNoChannel;
    } else if (system != nullptr) {
        system->Stop(m_channel);
        // Kept although just stopped, because SetMuted and StopPlayback may have to end it sooner.
        m_previousChannel = m_channel;
        m_channel = system->Play(m_sounds[m_step]);
        // Relies on m_volumes being at least as long as m_sounds; the setters that replace or
        // resize a list pad the volumes for this.
        system->SetVolume(m_channel, m_volumes[m_step]);
    } else {
        m_previousChannel = kNoChannel;
        m_channel = kNoChannel;
    }
    ++m_step;
    return true;
}

bool WheelTrack::Rewind()
{
    // Forgets the channels without stopping them, so any stop must be given before this call.
    m_soundedStep = -1;
    m_channel = kNoChannel;
    m_previousChannel = kNoChannel;
    m_playing = false;
    m_loopsDone = 0;
    m_step = 0;
    return true;
}

bool WheelTrack::SetSlotCount(const int& n)
{
    if (n < 0) {
        return false;
    }
    // At an unchanged count, a volume list longer than the ring is left uncut.
    if (n == GetSlotCount() && static_cast<int>(m_volumes.GetCount()) >= n) {
        return true;
    }
    // Both lists end with exactly n entries; steps are added and removed at
    // the end of playing order and the others keep their sounds and volumes.
    for (wxArrayInt* list : {&m_sounds, &m_volumes}) {
        const int count = static_cast<int>(list->GetCount());
        if (count > n) {
            list->RemoveAt(n, count - n);
        }
    }
    while (static_cast<int>(m_sounds.GetCount()) < n) {
        m_sounds.Add(kRest);
    }
    PadVolumes(m_volumes, n);
    return true;
}

int WheelTrack::GetSlotCount()
{
    return static_cast<int>(m_sounds.GetCount());
}

bool WheelTrack::SetSoundAtStep(const int& sampleIndex, const int& step)
{
    if (step < 0 || step >= GetSlotCount() || sampleIndex < kRest) {
        return false;
    }
    m_sounds[step] = sampleIndex;
    // A new sound starts at high volume, so a caller wanting another level must set it afterwards.
    m_volumes[step] = kVolumeHigh;
    return true;
}

int WheelTrack::GetSoundAtStep(const int& step)
{
    if (step < 0 || step >= GetSlotCount()) {
        return -1;
    }
    return m_sounds[step];
}

bool WheelTrack::SetSoundAtPosition(const int& sampleIndex, const int& position)
{
    // A position outside the ring becomes step -1, which the step methods refuse.
    return SetSoundAtStep(sampleIndex, StepOfPosition(position));
}

int WheelTrack::GetSoundAtPosition(const int& position)
{
    return GetSoundAtStep(StepOfPosition(position));
}

bool WheelTrack::SetVolumeAtStep(const int& volume, const int& step)
{
    if (step < 0 || step >= GetSlotCount() || volume < 0) {
        return false;
    }
    m_volumes[step] = volume;
    return true;
}

bool WheelTrack::CycleVolumeAtStep(const int& step)
{
    // The range test must come first, as it guards the index in the last test.
    if (step < 0 || step >= GetSlotCount() || !IsCyclableVolume(m_volumes[step])) {
        return false;
    }
    m_volumes[step] = NextVolumeLevel(m_volumes[step]);
    return true;
}

int WheelTrack::GetVolumeAtStep(const int& step)
{
    if (step < 0 || step >= GetSlotCount()) {
        return -1;
    }
    return m_volumes[step];
}

bool WheelTrack::SetVolumeAtPosition(const int& volume, const int& position)
{
    return SetVolumeAtStep(volume, StepOfPosition(position));
}

bool WheelTrack::CycleVolumeAtPosition(const int& position)
{
    return CycleVolumeAtStep(StepOfPosition(position));
}

int WheelTrack::GetVolumeAtPosition(const int& position)
{
    return GetVolumeAtStep(StepOfPosition(position));
}

bool WheelTrack::SetSounds(const wxArrayInt& list)
{
    // m_step is not moved; if the new list is shorter, the next Step begins a new turn.
    m_sounds = list;
    // Every step that can sound needs a volume; a longer volume list stays.
    PadVolumes(m_volumes, GetSlotCount());
    return true;
}

bool WheelTrack::GetSounds(wxArrayInt& list)
{
    // Appends to what the caller's list already holds; pass an empty one to get a plain copy.
    WX_APPEND_ARRAY(list, m_sounds);
    return true;
}

bool WheelTrack::SetVolumes(const wxArrayInt& list)
{
    m_volumes = list;
    PadVolumes(m_volumes, GetSlotCount());
    return true;
}

bool WheelTrack::GetVolumes(wxArrayInt& list)
{
    WX_APPEND_ARRAY(list, m_volumes);
    return true;
}

bool WheelTrack::SetLoopCount(const int& n)
{
    // Only the upper end is limited: zero or less is stored, and StartPlayback then does not
    // start.
    m_loopCount = std::min(n, kMaxLoopCount);
    return true;
}

int WheelTrack::GetLoopCount()
{
    return m_loopCount;
}

void WheelTrack::SetMuted(bool muted)
{
    m_muted = muted;
    SoundSystem* system = System();
    if (muted && system != nullptr) {
        // The sound queued ahead of the output is cancelled, the one before
        // it fades now.
        system->Stop(m_previousChannel);
        system->Stop(m_channel);
        m_previousChannel = kNoChannel;
        m_channel = kNoChannel;
    }
}

bool WheelTrack::StartPlayback()
{
    Rewind();
    if (m_loopCount > 0) {
        // Turns are counted as they begin, so the first is already 1.
        m_loopsDone = 1;
        m_playing = true;
    }
    return true;
}

bool WheelTrack::StopPlayback()
{
    SoundSystem* system = System();
    // Given now, these stops come before the beat that is already queued
    // ahead of the output: its sound is cancelled, the one before fades now.
    if (system != nullptr) {
        system->Stop(m_previousChannel);
        system->Stop(m_channel);
    }
    // Last, because it clears the channel numbers the stops above use.
    return Rewind();
}

bool WheelTrack::IsPlaying()
{
    return m_playing;
}

int WheelTrack::StepOfPosition(const int& position) const
{
    return ConvertSlotIndex(position, static_cast<int>(m_sounds.GetCount()));
}
