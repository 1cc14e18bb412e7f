// SPDX-License-Identifier: MIT
#include "JackProbe.h"

#include <jack/midiport.h>

// Plays timed MIDI into one JACK port and records what arrives at another, working in frames of
// JACK's own clock. Open registers both ports and the process callback, then activates the client,
// and from there JACK calls Process once per period. The test's thread and Process share two fixed
// arrays and pass them through atomic counts: SendAt fills slots and Process sends them, while
// Process fills slots and Received copies them out. Neither count is ever reset, so a caller
// running several rounds skips what it saw before.
JackProbe::~JackProbe()
{
    Close();
}

// Returns false with problem set at the first step that fails. A client opened before that step
// stays open until Close or the destructor releases it.
bool JackProbe::Open(const std::string& inputPort, const std::string& outputPort, std::string& problem)
{
    jack_status_t status{};
    m_client = jack_client_open(m_name.c_str(), JackNoStartServer, &status);
    if (m_client == nullptr) {
        problem = "the probe could not connect to JACK";
        return false;
    }
    m_in = jack_port_register(m_client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    m_out = jack_port_register(m_client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    // Set before jack_activate, because JACK accepts a process callback only while the client is
    // inactive.
    jack_set_process_callback(m_client, &JackProbe::Process, this);
    if (m_in == nullptr || m_out == nullptr || jack_activate(m_client) != 0) {
        problem = "the probe's ports could not be made";
        return false;
    }
    if (!inputPort.empty() && jack_connect(m_client, jack_port_name(m_out), inputPort.c_str()) != 0) {
        problem = "could not connect the probe to " + inputPort;
        return false;
    }
    if (!outputPort.empty() && jack_connect(m_client, outputPort.c_str(), jack_port_name(m_in)) != 0) {
        problem = "could not connect " + outputPort + " to the probe";
        return false;
    }
    return true;
}

void JackProbe::Close()
{
    if (m_client != nullptr) {
        jack_deactivate(m_client);
        jack_client_close(m_client);
        m_client = nullptr;
    }
}

void JackProbe::SendAt(const std::vector<MidiMessage>& messages)
{
    // Filled before the count is published; the process thread reads up
    // to the count only.
    size_t count = m_sendCount.load();
    for (const MidiMessage& message : messages) {
        // Messages beyond kCapacity in total, over all calls, are dropped without a sign.
        if (count < kCapacity) {
            m_toSend[count++] = message;
        }
    }
    m_sendCount.store(count);
}

std::vector<MidiMessage> JackProbe::Received() const
{
    const size_t count = m_receivedCount.load();
    // The count is loaded first, so the copy covers only slots that Process had finished writing.
    return std::vector<MidiMessage>(m_received.begin(), m_received.begin() + static_cast<std::ptrdiff_t>(count));
}

int JackProbe::Process(jack_nframes_t frames, void* self)
{
    auto* probe = static_cast<JackProbe*>(self);
    const jack_nframes_t start = jack_last_frame_time(probe->m_client);
    probe->m_lastPeriod.store(start);
    void* out = jack_port_get_buffer(probe->m_out, frames);
    // JACK requires the output buffer to be cleared in every period before events are written to
    // it.
    jack_midi_clear_buffer(out);
    const size_t count = probe->m_sendCount.load();
    while (probe->m_sent < count) {
        const MidiMessage& message = probe->m_toSend[probe->m_sent];
        // Unsigned subtraction read as signed stays right across the 32-bit wrap: frame 10 with
        // start 4294967290 gives 16.
        const int32_t offset = static_cast<int32_t>(message.m_frame - start);
        // With 256 frames, offset 300 waits and becomes 44 in the next period. Stopping here is
        // why messages must be in frame order.
        if (offset >= static_cast<int32_t>(frames)) {
            break;
        }
        if (offset >= 0) {
            jack_midi_event_write(out, static_cast<jack_nframes_t>(offset), message.m_bytes.data(), message.m_size);
        }
        ++probe->m_sent;
    }
    void* in = jack_port_get_buffer(probe->m_in, frames);
    const jack_nframes_t events = jack_midi_get_event_count(in);
    size_t received = probe->m_receivedCount.load();
    for (jack_nframes_t i = 0; i < events && received < kCapacity; ++i) {
        jack_midi_event_t event;
        // A MidiMessage holds three bytes, so longer events such as SysEx are skipped, and so are
        // empty ones.
        if (jack_midi_event_get(&event, in, i) != 0 || event.size == 0 || event.size > 3) {
            continue;
        }
        MidiMessage& message = probe->m_received[received++];
        message.m_frame = start + event.time;
        message.m_size = static_cast<uint8_t>(event.size);
        for (size_t b = 0; b < event.size; ++b) {
            message.m_bytes[b] = event.buffer[b];
        }
    }
    probe->m_receivedCount.store(received);
    return 0;
}
