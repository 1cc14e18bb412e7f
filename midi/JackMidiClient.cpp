// SPDX-License-Identifier: MIT
#include "JackMidiClient.h"

#include <jack/midiport.h>

#include <cstdlib>
#include <unistd.h>

namespace {

constexpr size_t kRingMessages = 8192;

// A message with no bytes asks the process callback to cancel from its
// frame on (CancelFrom).
constexpr uint8_t kCancelSize = 0;

// JACK prints to stderr when no server runs; the reason is given to the
// caller instead.
void Quiet(const char*) {}

// True when frame a comes before frame b, across the 32-bit wrap.
bool Before(uint32_t a, uint32_t b)
{
    return static_cast<int32_t>(a - b) < 0;
}

// Whether a JACK server may be there to connect to: jackd's socket for the
// server (JACK_DEFAULT_SERVER, else "default"), or PipeWire's, whose JACK
// library serves JACK clients. With neither, libjack is not called at all:
// even a client that finds no server sets up JACK's shared metadata store
// in /dev/shm, which a server starting at that moment (a test's) rebuilds
// under it.
bool ServerMayRun()
{
    const char* named = std::getenv("JACK_DEFAULT_SERVER");
    const std::string server = named != nullptr && *named != '\0' ? named : "default";
    const std::string jackd = "/dev/shm/jack_" + server + "_" + std::to_string(getuid()) + "_0";
    if (access(jackd.c_str(), F_OK) == 0) {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && access((std::string(runtime) + "/pipewire-0").c_str(), F_OK) == 0;
}

} // namespace

JackMidiClient::~JackMidiClient()
{
    Close();
}

bool JackMidiClient::Open(const std::string& name, std::string& problem)
{
    Close();
    if (!ServerMayRun()) {
        problem = "no JACK server is running";
        return false;
    }
    jack_set_error_function(Quiet);
    jack_set_info_function(Quiet);
    jack_status_t status{};
    m_client = jack_client_open(name.c_str(), JackNoStartServer, &status);
    if (m_client == nullptr) {
        if ((status & JackServerFailed) != 0 || (status & JackServerError) != 0) {
            problem = "no JACK server is running";
        } else {
            problem = "JACK refused the client (status " + std::to_string(static_cast<int>(status)) + ")";
        }
        return false;
    }
    m_toJack = jack_ringbuffer_create(kRingMessages * sizeof(MidiMessage));
    m_fromJack = jack_ringbuffer_create(kRingMessages * sizeof(MidiMessage));
    m_in = jack_port_register(m_client, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    m_out = jack_port_register(m_client, "midi_out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (m_toJack == nullptr || m_fromJack == nullptr || m_in == nullptr || m_out == nullptr) {
        problem = "JACK could not make the MIDI ports";
        Close();
        return false;
    }
    jack_set_process_callback(m_client, &JackMidiClient::Process, this);
    jack_set_xrun_callback(m_client, &JackMidiClient::Xrun, this);
    if (jack_activate(m_client) != 0) {
        problem = "JACK could not start the client";
        Close();
        return false;
    }
    return true;
}

void JackMidiClient::Close()
{
    if (m_client != nullptr) {
        jack_deactivate(m_client);
        jack_client_close(m_client);
        m_client = nullptr;
    }
    m_in = m_out = nullptr;
    for (jack_ringbuffer_t** ring : {&m_toJack, &m_fromJack}) {
        if (*ring != nullptr) {
            jack_ringbuffer_free(*ring);
            *ring = nullptr;
        }
    }
    m_pendingCount = 0;
}

std::string JackMidiClient::GetName() const
{
    return m_client != nullptr ? jack_get_client_name(m_client) : "";
}

std::string JackMidiClient::GetInputPortName() const
{
    return m_in != nullptr ? jack_port_name(m_in) : "";
}

std::string JackMidiClient::GetOutputPortName() const
{
    return m_out != nullptr ? jack_port_name(m_out) : "";
}

uint32_t JackMidiClient::GetSampleRate() const
{
    return m_client != nullptr ? jack_get_sample_rate(m_client) : 0;
}

uint32_t JackMidiClient::FrameNow() const
{
    return m_client != nullptr ? jack_frame_time(m_client) : 0;
}

bool JackMidiClient::Send(const MidiMessage& message)
{
    if (m_toJack == nullptr || jack_ringbuffer_write_space(m_toJack) < sizeof(MidiMessage)) {
        return false;
    }
    jack_ringbuffer_write(m_toJack, reinterpret_cast<const char*>(&message), sizeof(MidiMessage));
    return true;
}

void JackMidiClient::CancelFrom(uint32_t frame)
{
    MidiMessage cancel;
    cancel.m_frame = frame;
    cancel.m_size = kCancelSize;
    Send(cancel);
}

void JackMidiClient::Receive(std::vector<MidiMessage>& out)
{
    if (m_fromJack == nullptr) {
        return;
    }
    MidiMessage message;
    while (jack_ringbuffer_read_space(m_fromJack) >= sizeof(MidiMessage)) {
        jack_ringbuffer_read(m_fromJack, reinterpret_cast<char*>(&message), sizeof(MidiMessage));
        out.push_back(message);
    }
}

int JackMidiClient::Xrun(void* self)
{
    static_cast<JackMidiClient*>(self)->m_xruns.fetch_add(1);
    return 0;
}

int JackMidiClient::Process(jack_nframes_t frames, void* self)
{
    auto* client = static_cast<JackMidiClient*>(self);
    const jack_nframes_t periodStart = jack_last_frame_time(client->m_client);
    client->ProcessIn(frames, periodStart);
    client->ProcessOut(frames, periodStart);
    return 0;
}

void JackMidiClient::ProcessIn(jack_nframes_t frames, jack_nframes_t periodStart)
{
    void* buffer = jack_port_get_buffer(m_in, frames);
    const jack_nframes_t count = jack_midi_get_event_count(buffer);
    for (jack_nframes_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0 || event.size > 3) {
            continue; // system exclusive and the like: nothing here reads them
        }
        MidiMessage message;
        message.m_frame = periodStart + event.time;
        message.m_size = static_cast<uint8_t>(event.size);
        for (size_t b = 0; b < event.size; ++b) {
            message.m_bytes[b] = event.buffer[b];
        }
        if (jack_ringbuffer_write_space(m_fromJack) >= sizeof(MidiMessage)) {
            jack_ringbuffer_write(m_fromJack, reinterpret_cast<const char*>(&message), sizeof(MidiMessage));
        }
    }
}

void JackMidiClient::ProcessOut(jack_nframes_t frames, jack_nframes_t periodStart)
{
    void* buffer = jack_port_get_buffer(m_out, frames);
    jack_midi_clear_buffer(buffer);
    MidiMessage message;
    while (jack_ringbuffer_read_space(m_toJack) >= sizeof(MidiMessage)) {
        jack_ringbuffer_read(m_toJack, reinterpret_cast<char*>(&message), sizeof(MidiMessage));
        if (message.m_size == kCancelSize) {
            // A note struck before the cancel is released at its frame; a
            // note dropped takes its release with it.
            m_droppedOns.fill(0);
            size_t kept = 0;
            for (size_t i = 0; i < m_pendingCount; ++i) {
                MidiMessage& pending = m_pending[i];
                const size_t key = static_cast<size_t>(pending.m_bytes[0] & 0x0F) * 128 + (pending.m_bytes[1] & 0x7F);
                if (Before(pending.m_frame, message.m_frame)) {
                    m_pending[kept++] = pending;
                } else if (pending.IsNoteOn()) {
                    ++m_droppedOns[key];
                } else if (pending.IsNoteOff() && m_droppedOns[key] > 0) {
                    --m_droppedOns[key];
                } else if (pending.IsNoteOff()) {
                    pending.m_frame = message.m_frame;
                    m_pending[kept++] = pending;
                }
            }
            m_pendingCount = kept;
        } else if (m_pendingCount < m_pending.size()) {
            m_pending[m_pendingCount++] = message;
        }
    }
    // The messages of this period, in frame order and, on one frame, in the
    // order sent (an insertion sort: stable, and no allocation here).
    const jack_nframes_t periodEnd = periodStart + frames;
    size_t due = 0;
    size_t kept = 0;
    for (size_t i = 0; i < m_pendingCount; ++i) {
        const MidiMessage& pending = m_pending[i];
        if (!Before(pending.m_frame, periodEnd)) {
            m_pending[kept++] = pending;
            continue;
        }
        size_t at = due++;
        while (at > 0 && Before(pending.m_frame, m_due[at - 1].m_frame)) {
            m_due[at] = m_due[at - 1];
            --at;
        }
        m_due[at] = pending;
    }
    m_pendingCount = kept;
    for (size_t i = 0; i < due; ++i) {
        const MidiMessage& m = m_due[i];
        jack_nframes_t offset = 0;
        if (Before(m.m_frame, periodStart)) {
            m_late.fetch_add(1);
        } else {
            offset = m.m_frame - periodStart;
        }
        jack_midi_event_write(buffer, offset, m.m_bytes.data(), m.m_size);
    }
}
