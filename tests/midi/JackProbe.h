// SPDX-License-Identifier: MIT
#pragma once

#include "MidiMessage.h"

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <string>
#include <vector>

// A second JACK client, as a drum module or a keyboard would be: it sends
// messages into a port on given frames and records what arrives from
// another, each with the frame it arrived on.
class JackProbe
{
public:
    static constexpr size_t kCapacity = 4096;

    ~JackProbe();
    // The client's name ("probe" unless set), before Open.
    void SetName(const std::string& name) { m_name = name; }
    // Opens "probe" with ports out and in, connected to inputPort and from
    // outputPort (either may be empty). Connected both ways the two clients
    // make a loop, which JACK breaks by a period's delay in one direction:
    // a test of timing connects one way only.
    bool Open(const std::string& inputPort, const std::string& outputPort, std::string& problem);
    void Close();
    uint32_t FrameNow() const { return jack_frame_time(m_client); }
    uint32_t GetSampleRate() const { return jack_get_sample_rate(m_client); }
    // Sends these messages (m_frame each, in frame order) from now on;
    // frames in the past are dropped.
    void SendAt(const std::vector<MidiMessage>& messages);
    // Everything received so far.
    std::vector<MidiMessage> Received() const;
    // The frame of the last period the probe has seen.
    uint32_t LastPeriod() const { return m_lastPeriod.load(); }

private:
    static int Process(jack_nframes_t frames, void* self);

    std::string m_name = "probe";
    jack_client_t* m_client = nullptr;
    jack_port_t* m_in = nullptr;
    jack_port_t* m_out = nullptr;
    std::array<MidiMessage, kCapacity> m_toSend{};
    std::atomic<size_t> m_sendCount{0};
    size_t m_sent = 0;
    std::array<MidiMessage, kCapacity> m_received{};
    std::atomic<size_t> m_receivedCount{0};
    std::atomic<uint32_t> m_lastPeriod{0};
};
