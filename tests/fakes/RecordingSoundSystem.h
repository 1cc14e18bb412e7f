// SPDX-License-Identifier: MIT
#pragma once

#include "SoundSystem.h"
#include "SystemHolder.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

// One call the code under test made on the sound system.
struct SoundCall
{
    enum Kind { kPlay, kStop, kSetVolume };

    Kind m_kind;
    int m_sample;        // Play: the sample index asked for; else -1
    int m_channel;       // Play: the channel answered; Stop/SetVolume: the channel given
    int m_volume;        // SetVolume: the volume given; else -1
    bool m_timed;        // a command time was in force
    double m_commandTime; // that time (0 when none)

    bool operator==(const SoundCall& other) const
    {
        return m_kind == other.m_kind && m_sample == other.m_sample && m_channel == other.m_channel &&
               m_volume == other.m_volume && m_timed == other.m_timed && m_commandTime == other.m_commandTime;
    }
};

// Readable failure messages.
inline void PrintTo(const SoundCall& call, std::ostream* os)
{
    static const char* const kinds[] = {"Play", "Stop", "SetVolume"};
    *os << kinds[call.m_kind] << "(sample " << call.m_sample << ", channel " << call.m_channel << ", volume "
        << call.m_volume << (call.m_timed ? ", at " + std::to_string(call.m_commandTime) : std::string()) << ")";
}

inline SoundCall PlayCall(int sample, int channel) { return {SoundCall::kPlay, sample, channel, -1, false, 0.0}; }
inline SoundCall StopCall(int channel) { return {SoundCall::kStop, -1, channel, -1, false, 0.0}; }
inline SoundCall VolumeCall(int channel, int volume) { return {SoundCall::kSetVolume, -1, channel, volume, false, 0.0}; }

inline SoundCall AtTime(SoundCall call, double time)
{
    call.m_timed = true;
    call.m_commandTime = time;
    return call;
}

// A sound system that plays nothing and records every Play, Stop and
// SetVolume in order, with the command time in force. Play hands out the
// channels 0, 1, 2, ... in turn; a sample below 0, or not below m_sampleCount
// when that is set (>= 0), plays nothing and answers -1.
class RecordingSoundSystem : public SoundSystem
{
public:
    bool Reset() override
    {
        m_calls.clear();
        m_nextChannel = 0;
        m_volumes.clear();
        m_timed = false;
        m_commandTime = 0.0;
        return true;
    }
    bool Initialize() override { return true; }
    bool Shutdown() override { return Reset(); }

    int LoadSample(const wxString& /*path*/) override { return m_loadedSamples++; }

    int Play(const int& sampleIndex) override
    {
        int channel = -1;
        if (sampleIndex >= 0 && (m_sampleCount < 0 || sampleIndex < m_sampleCount)) {
            channel = m_nextChannel++;
        }
        Record({SoundCall::kPlay, sampleIndex, channel, -1, false, 0.0});
        return channel;
    }

    bool Stop(const int& channel) override
    {
        Record({SoundCall::kStop, -1, channel, -1, false, 0.0});
        return channel >= 0;
    }

    bool SetVolume(const int& channel, const int& volume) override
    {
        Record({SoundCall::kSetVolume, -1, channel, volume, false, 0.0});
        if (channel < 0) {
            return false;
        }
        m_volumes[channel] = volume;
        return true;
    }

    int GetVolume(const int& channel) override
    {
        const auto found = m_volumes.find(channel);
        return found == m_volumes.end() ? -1 : found->second;
    }

    int GetError() override { return 0; }
    wxString GetErrorText() override { return wxString(); }

    double GetOutputTime() override { return m_outputTime; }
    bool IsOutputOpen() override { return m_outputOpen; }
    void KeepOutputRunning(bool keep) override { m_keptRunning = keep; }
    void SetCommandTime(double outputSeconds) override
    {
        m_timed = true;
        m_commandTime = outputSeconds;
    }
    void ClearCommandTime() override
    {
        m_timed = false;
        m_commandTime = 0.0;
    }

    // Calls of one kind, in order.
    std::vector<SoundCall> CallsOf(SoundCall::Kind kind) const
    {
        std::vector<SoundCall> calls;
        for (const SoundCall& call : m_calls) {
            if (call.m_kind == kind) {
                calls.push_back(call);
            }
        }
        return calls;
    }

    // The samples that Play was asked for, in order.
    std::vector<int> PlayedSamples() const
    {
        std::vector<int> samples;
        for (const SoundCall& call : CallsOf(SoundCall::kPlay)) {
            samples.push_back(call.m_sample);
        }
        return samples;
    }

    std::vector<SoundCall> m_calls;
    int m_sampleCount = -1;
    // The output clock, moved by the test; false: no output is open.
    double m_outputTime = 0.0;
    bool m_outputOpen = true;
    // What KeepOutputRunning was told last.
    bool m_keptRunning = false;

private:
    void Record(SoundCall call)
    {
        call.m_timed = m_timed;
        call.m_commandTime = m_commandTime;
        m_calls.push_back(call);
    }

    int m_nextChannel = 0;
    int m_loadedSamples = 0;
    std::map<int, int> m_volumes;
    bool m_timed = false;
    double m_commandTime = 0.0;
};

// Puts a sound system into the global holder for the life of a test and
// puts back whatever was there before.
class ScopedSoundSystem
{
public:
    explicit ScopedSoundSystem(SoundSystem* system) : m_previous(GetSoundSystemHolder()->m_instance)
    {
        GetSoundSystemHolder()->m_instance = system;
    }
    ~ScopedSoundSystem() { GetSoundSystemHolder()->m_instance = m_previous; }
    ScopedSoundSystem(const ScopedSoundSystem&) = delete;
    ScopedSoundSystem& operator=(const ScopedSoundSystem&) = delete;

private:
    SoundSystem* m_previous;
};
