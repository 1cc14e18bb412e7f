#pragma once

#include "AudioEngine.h"
#include "FileResource.h"

#include <vector>

// One entry of the sample table: a path and the decoded sample the audio
// layer holds for it. Copies share the sample; only Shutdown (or closing the
// layer) frees it, never the destructor.
class SoundSample : public FileResource
{
public:
    explicit SoundSample(const wxString& path, AudioEngine& engine = AudioEngine::Default());
    ~SoundSample() override = default;

    bool Reset() override;
    bool Initialize() override;
    bool Shutdown() override;
    bool Load(const wxString& path) override;

    SampleData* m_handle = nullptr;

private:
    AudioEngine* m_engine;
};

// The sample table; a sample's position in it is its sample index.
using SoundSampleArray = std::vector<SoundSample>;
