// SPDX-License-Identifier: MIT
#pragma once

#include "Steppable.h"

#include <wx/dynarray.h>

class SoundSystem;

// The sound of one wheel: sample index and volume per step, in the order the
// steps sound. Each Step plays the next step through the sound system.
class WheelTrack : public Steppable
{
public:
    WheelTrack();
    ~WheelTrack() override;

    bool Reset() override;
    bool Initialize() override;
    bool Shutdown() override;
    // Plays the next step; the time is not used (one call is one beat).
    bool Step(double seconds) override;
    // Back to the first step, not playing. A sounding channel is not stopped
    // (StopPlayback fades it).
    bool Rewind() override;

    virtual bool SetSlotCount(const int& n);
    virtual int GetSlotCount();
    virtual bool SetSoundAtStep(const int& sampleIndex, const int& step);
    virtual int GetSoundAtStep(const int& step);
    virtual bool SetSoundAtPosition(const int& sampleIndex, const int& position);
    virtual int GetSoundAtPosition(const int& position);
    virtual bool SetVolumeAtStep(const int& volume, const int& step);
    virtual bool CycleVolumeAtStep(const int& step);
    virtual int GetVolumeAtStep(const int& step);
    virtual bool SetVolumeAtPosition(const int& volume, const int& position);
    virtual bool CycleVolumeAtPosition(const int& position);
    virtual int GetVolumeAtPosition(const int& position);
    virtual bool SetSounds(const wxArrayInt& list);
    virtual bool GetSounds(wxArrayInt& list);
    virtual bool SetVolumes(const wxArrayInt& list);
    virtual bool GetVolumes(wxArrayInt& list);
    // Counts above kMaxLoopCount play kMaxLoopCount turns.
    virtual bool SetLoopCount(const int& n);
    virtual int GetLoopCount();
    // The turn the track plays now, from 1 (0 when not playing): a track
    // plays out the turn it is in whatever its loop count becomes.
    int GetLoopsDone() const { return m_loopsDone; }
    virtual bool StartPlayback();
    virtual bool StopPlayback();
    virtual bool IsPlaying();
    // A muted track keeps stepping in time but plays nothing; muting stops
    // the sound it is playing at once.
    void SetMuted(bool muted);
    bool IsMuted() const { return m_muted; }
    // A silent track (a drill's silent cycle) plays nothing from its next
    // step on; unlike muting, the sound playing ends on that step's frame,
    // as it would at any step.
    void SetSilent(bool silent) { m_silent = silent; }
    bool IsSilent() const { return m_silent; }
    // The sound system the track plays through; null (the default) is the
    // program's one. An offline render gives each track its own.
    void SetSoundSystem(SoundSystem* system) { m_system = system; }

    // The step that sounds at a wheel position: 0 for 0, n - p for any other
    // p; -1 outside the ring.
    int StepOfPosition(const int& position) const;

    // The step the last Step sounded (its sample and volume are the step's),
    // -1 when it sounded nothing: not playing, muted, silent, or a stop.
    // Whether a sound system was there to play it does not matter: the MIDI
    // output follows the steps as well.
    int GetSoundedStep() const { return m_soundedStep; }

protected:
    // Without a sound system (not started, or already gone) the track keeps
    // its beat but stays silent.
    SoundSystem* System() const;

    bool m_playing;
    int m_loopCount;
    int m_loopsDone;
    int m_step;
    int m_channel;
    // The sound before m_channel's: its stop waits for m_channel's beat,
    // which may still lie ahead of the output.
    int m_previousChannel;
    bool m_muted = false;
    bool m_silent = false;
    int m_soundedStep = -1;
    SoundSystem* m_system = nullptr;
    wxArrayInt m_sounds;
    wxArrayInt m_volumes;
};
