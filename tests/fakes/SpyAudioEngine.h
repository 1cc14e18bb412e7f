// SPDX-License-Identifier: MIT
#pragma once

#include "AudioEngine.h"

#include <algorithm>
#include <string>
#include <vector>

// The real audio layer, remembering which of its calls were made, in order.
class SpyAudioEngine : public AudioEngine
{
public:
    // Matches the whole name, case included, against the strings the overrides pass to Record:
    // after Play, Stop, Play, Count("Play") is 2, and a misspelt name gives 0 rather than an
    // error.
    int Count(const std::string& name) const
    {
        return static_cast<int>(std::count(m_calls.begin(), m_calls.end(), name));
    }

    float GetVersion() const override
    {
        Record("GetVersion");
        return AudioEngine::GetVersion();
    }
    // The comma runs Record first, drops its void result and returns the engine's answer, so a
    // call that fails is logged too.
    bool SetOutput(int output) override { return Record("SetOutput"), AudioEngine::SetOutput(output); }
    bool SetDriver(int driver) override { return Record("SetDriver"), AudioEngine::SetDriver(driver); }
    bool SetMixer(int mixer) override { return Record("SetMixer"), AudioEngine::SetMixer(mixer); }
    bool Init(int rate, int maxChannels, unsigned flags) override
    {
        return Record("Init"), AudioEngine::Init(rate, maxChannels, flags);
    }
    bool Close() override { return Record("Close"), AudioEngine::Close(); }
    SampleData* LoadSample(const std::string& path) override
    {
        // The AudioEngine:: qualifier bypasses virtual dispatch; without it the override would
        // call itself without end.
        return Record("LoadSample"), AudioEngine::LoadSample(path);
    }
    bool CheckSample(const std::string& path) override
    {
        return Record("CheckSample"), AudioEngine::CheckSample(path);
    }
    bool FreeSample(SampleData* sample) override { return Record("FreeSample"), AudioEngine::FreeSample(sample); }
    int Play(SampleData* sample) override { return Record("Play"), AudioEngine::Play(sample); }
    bool Stop(int channel) override { return Record("Stop"), AudioEngine::Stop(channel); }
    bool SetVolume(int channel, int volume) override
    {
        return Record("SetVolume"), AudioEngine::SetVolume(channel, volume);
    }
    int GetVolume(int channel) override { return Record("GetVolume"), AudioEngine::GetVolume(channel); }

    // Mutable because GetVersion is const and must log as well. Entries stay until a test clears
    // them.
    mutable std::vector<std::string> m_calls;

private:
    // Keeps the name only, so calls that differ just in their arguments look alike.
    void Record(const char* name) const { m_calls.emplace_back(name); }
};
