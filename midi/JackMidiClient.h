// SPDX-License-Identifier: MIT
#pragma once

#include "MidiMessage.h"

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// A JACK client with one MIDI input and one MIDI output port
// ("<name>:midi_in", "<name>:midi_out").
//
// Out: Send queues a message for a JACK frame time; JACK's process callback
// writes it into the period that holds that frame, at its offset in the
// period, so it leaves on its exact frame. A message whose frame has passed
// goes at the start of the next period (counted in GetLateCount).
//
// In: every message on midi_in is stamped with its frame time (the period's
// first frame plus the message's offset) in the process callback and kept
// for Receive.
//
// The process thread and the caller's thread share only lock-free ring
// buffers (jack_ringbuffer), so the callback never waits for the window.
class JackMidiClient
{
public:
    // Messages waiting for their period, at most.
    static constexpr size_t kPendingCapacity = 4096;

    JackMidiClient() = default;
    ~JackMidiClient();
    JackMidiClient(const JackMidiClient&) = delete;
    JackMidiClient& operator=(const JackMidiClient&) = delete;

    // Connects to the running JACK server (never starts one) as name, and
    // opens the two ports. False, with problem saying why, when there is no
    // server or the ports cannot be made.
    bool Open(const std::string& name, std::string& problem);
    void Close();
    bool IsOpen() const { return m_client != nullptr; }
    // The name JACK gave the client (it adds a number to a name in use).
    std::string GetName() const;
    std::string GetInputPortName() const;
    std::string GetOutputPortName() const;
    uint32_t GetSampleRate() const;
    // JACK's frame time now, estimated between periods.
    uint32_t FrameNow() const;

    // Queues message for its m_frame. False when the queue is full.
    bool Send(const MidiMessage& message);
    // Drops every queued message at frame or later, and the releases of the
    // notes dropped; the releases of notes struck before frame are sent at
    // frame instead (no note is left hanging).
    void CancelFrom(uint32_t frame);
    // Moves the messages received since the last call into out (frame
    // order).
    void Receive(std::vector<MidiMessage>& out);
    // Messages that left later than their frame.
    uint64_t GetLateCount() const { return m_late.load(); }
    // Periods the server reported as missed (xruns): a client that was not
    // run in time then reads and writes its messages a period or more late.
    uint64_t GetXrunCount() const { return m_xruns.load(); }

private:
    static int Process(jack_nframes_t frames, void* self);
    static int Xrun(void* self);
    void ProcessOut(jack_nframes_t frames, jack_nframes_t periodStart);
    void ProcessIn(jack_nframes_t frames, jack_nframes_t periodStart);

    jack_client_t* m_client = nullptr;
    jack_port_t* m_in = nullptr;
    jack_port_t* m_out = nullptr;
    jack_ringbuffer_t* m_toJack = nullptr;
    jack_ringbuffer_t* m_fromJack = nullptr;
    // Process thread only: the messages taken from m_toJack whose period
    // has not come, in the order sent.
    std::array<MidiMessage, kPendingCapacity> m_pending{};
    size_t m_pendingCount = 0;
    std::array<MidiMessage, kPendingCapacity> m_due{};
    // Note-ons dropped by a cancel, by channel and note.
    std::array<uint16_t, 16 * 128> m_droppedOns{};
    std::atomic<uint64_t> m_late{0};
    std::atomic<uint64_t> m_xruns{0};
};
