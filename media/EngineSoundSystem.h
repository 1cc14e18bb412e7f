// SPDX-License-Identifier: MIT
#pragma once

#include "AudioEngine.h"
#include "SoundSample.h"
#include "SoundSystem.h"

#include <cstddef>
#include <ctime>
#include <map>
#include <sys/types.h>
#include <tuple>

// The sound system of the program, playing through our audio layer.
class EngineSoundSystem : public SoundSystem
{
public:
    static constexpr float kMinimumVersion = 3.63f;
    // The rate when no other is chosen (AudioEngine::SetOutputSettings).
    static constexpr int kMixRate = AudioOutputSettings::kDefaultRate;
    static constexpr int kSoftwareChannels = 32;

    explicit EngineSoundSystem(AudioEngine& engine = AudioEngine::Default());
    ~EngineSoundSystem() override;

    bool Reset() override;
    bool Initialize() override;
    bool Shutdown() override;

    // A file this system decoded before (by whatever path) and unchanged
    // since (the same size and modification time) is not decoded again: the
    // new entry shares the sample, so that sets playing the same files cost
    // the memory and time of one.
    int LoadSample(const wxString& path) override;
    int ReserveSample(const wxString& path) override;
    int DecodeReserved() override;
    bool IsSampleDecoded(int sampleIndex) override;
    int Play(const int& sampleIndex) override;
    bool Stop(const int& channel) override;
    bool SetVolume(const int& channel, const int& volume) override;
    int GetVolume(const int& channel) override;
    int GetError() override;
    wxString GetErrorText() override;
    // "<path>: <reason>" from the audio layer.
    wxString GetLoadErrorText() override;

    double GetOutputTime() override;
    void SetCommandTime(double outputSeconds) override;
    void ClearCommandTime() override;
    int GetOutputRate() override;
    bool IsOutputOpen() override;
    void KeepOutputRunning(bool keep) override;

    // The text shown for an error code of the audio layer.
    static wxString ErrorText(int code);

    SoundSampleArray m_samples;

private:
    // Identifies a file's content as far as the file system tells:
    // device, inode, size, modification time (seconds, nanoseconds).
    using FileKey = std::tuple<dev_t, ino_t, off_t, std::time_t, long>;

    AudioEngine* m_engine;
    // The entry of m_samples holding each file LoadSample decoded.
    std::map<FileKey, std::size_t> m_decoded;
    // No reserved sample before this index waits for decoding.
    std::size_t m_firstPending = 0;
};
