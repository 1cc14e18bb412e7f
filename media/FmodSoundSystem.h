#pragma once

#include "AudioEngine.h"
#include "SoundSample.h"
#include "SoundSystem.h"

// The sound system of the program, playing through our audio layer.
class FmodSoundSystem : public SoundSystem
{
public:
    static constexpr float kMinimumVersion = 3.63f;
    // The rate when no other is chosen (AudioEngine::SetOutputSettings).
    static constexpr int kMixRate = AudioOutputSettings::kDefaultRate;
    static constexpr int kSoftwareChannels = 32;

    explicit FmodSoundSystem(AudioEngine& engine = AudioEngine::Default());
    ~FmodSoundSystem() override;

    bool Reset() override;
    bool Initialize() override;
    bool Shutdown() override;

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

    // The text shown for an error code of the audio layer.
    static wxString ErrorText(int code);

    SoundSampleArray m_samples;

private:
    AudioEngine* m_engine;
    // No reserved sample before this index waits for decoding.
    std::size_t m_firstPending = 0;
};
