// SPDX-License-Identifier: MIT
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
    // When the decoding waits: Now decodes in the constructor; Later only
    // remembers the path until Decode (the entry holds its place in the table).
    enum class When
    {
        Now,
        Later,
    };

    explicit SoundSample(const wxString& path, AudioEngine& engine = AudioEngine::Default(), When when = When::Now);
    ~SoundSample() override = default;

    bool Reset() override;
    bool Initialize() override;
    bool Shutdown() override;
    bool Load(const wxString& path) override;

    // Reserved with When::Later and not decoded yet.
    bool IsPending() const { return m_pending; }
    // Decodes a pending entry (a failure sets m_loadError as Load does);
    // answers whether the entry holds a sample.
    bool Decode();

    SampleData* m_handle = nullptr;

private:
    AudioEngine* m_engine;
    bool m_pending = false;
};

// The sample table; a sample's position in it is its sample index.
using SoundSampleArray = std::vector<SoundSample>;
