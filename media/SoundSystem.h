// SPDX-License-Identifier: MIT
#pragma once

#include "AudioOutputSettings.h"
#include "LifecycleObject.h"

#include <wx/string.h>

// What every caller sees of the audio output. Samples are named by their index
// in the sample table, playing sounds by their channel; -1 means none.
class SoundSystem : public LifecycleObject
{
public:
    ~SoundSystem() override = default;

    virtual int LoadSample(const wxString& path) = 0;
    // Gives path its sample index now and decodes it later: on its first
    // Play, in DecodeReserved, or in DecodeAllReserved, whichever comes
    // first. A file that is not there, or whose header shows no sound that
    // plays, fails at once, as LoadSample would.
    // Systems that cannot wait decode at once.
    virtual int ReserveSample(const wxString& path) { return LoadSample(path); }
    // Decodes the first reserved sample not decoded yet; answers its index,
    // or -1 when every reserved sample is decoded. Whether it decoded tells
    // IsSampleDecoded; why not, GetLoadErrorText.
    virtual int DecodeReserved() { return -1; }
    virtual bool IsSampleDecoded(int /*sampleIndex*/) { return true; }
    virtual int Play(const int& sampleIndex) = 0;
    virtual bool Stop(const int& channel) = 0;
    virtual bool SetVolume(const int& channel, const int& volume) = 0;
    virtual int GetVolume(const int& channel) = 0;
    virtual int GetError() = 0;
    virtual wxString GetErrorText() = 0;
    // Why the last LoadSample failed, naming the file where the system can.
    virtual wxString GetLoadErrorText() { return GetErrorText(); }

    // Sample-exact scheduling. The output clock counts seconds of audio
    // rendered by the device. After SetCommandTime(t), every Play, Stop and
    // SetVolume takes effect at the output frame of time t (or at once if t
    // has already passed) until ClearCommandTime() restores "as soon as
    // possible".
    virtual double GetOutputTime() = 0;
    virtual void SetCommandTime(double outputSeconds) = 0;
    virtual void ClearCommandTime() = 0;
    // Frames per second of the output clock: the rate the output is open at.
    virtual int GetOutputRate() { return AudioOutputSettings::kDefaultRate; }
    // False while no output is open (none could be, or it was lost): nothing
    // is heard and the output clock stands still.
    virtual bool IsOutputOpen() { return true; }
    // While a playback runs the output is kept running; otherwise an output
    // that has sounded nothing for a few seconds may close its device until
    // the next sound (AudioEngine), with its clock standing still meanwhile.
    virtual void KeepOutputRunning(bool /*keep*/) {}
};
