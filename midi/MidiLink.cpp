// SPDX-License-Identifier: MIT
#include "MidiLink.h"

// Turns issued onsets into MIDI messages queued on the JACK client, and hands received note-ons to
// callbacks. Outgoing messages are timed in output seconds, which the clock map turns into frames;
// Poll maps incoming frames back.
MidiLink::MidiLink(std::function<double()> outputClock)
    : m_outputClock(std::move(outputClock))
{
}

MidiLink::~MidiLink()
{
    Close();
}

bool MidiLink::Open(const std::string& name)
{
    m_problem.clear();
    if (!m_client.Open(name, m_problem)) {
        return false;
    }
    // Gives Poll a map to convert with before any onset is issued.
    AnchorNow();
    return true;
}

void MidiLink::Close()
{
    m_client.Close();
}

void MidiLink::AnchorNow()
{
    if (!m_client.IsOpen()) {
        return;
    }
    // The output clock read on both sides of JACK's: the pair is taken at
    // the middle.
    const double before = m_outputClock();
    const uint32_t frame = m_client.FrameNow();
    const double after = m_outputClock();
    m_map.Anchor((before + after) / 2.0, frame, m_client.GetSampleRate());
}

void MidiLink::OnsetIssued(const IssuedOnset& onset)
{
    if (!m_client.IsOpen()) {
        return;
    }
    // Must precede SendAll, which places this onset's messages through the new anchor.
    if (onset.m_first) {
        AnchorNow();
    }
    SendAll(m_schedule.Onset(onset));
}

void MidiLink::PlaybackEnded(double outputSeconds)
{
    if (!m_client.IsOpen()) {
        return;
    }
    // What was queued ahead for after the end is not played; its notes are
    // released at the end.
    const uint32_t end = m_map.JackFrameOf(outputSeconds);
    // The cancel goes first: the client takes its queue in order, so the messages from Ended, sent
    // after it, are not dropped.
    m_client.CancelFrom(end);
    SendAll(m_schedule.Ended(outputSeconds));
}

void MidiLink::SendAll(const std::vector<MidiMessage>& messages)
{
    for (MidiMessage message : messages) {
        message.m_frame = m_map.JackFrameOf(message.m_seconds);
        m_client.Send(message);
    }
}

void MidiLink::Poll()
{
    // Receive appends, so without this the previous call's notes would be handled again.
    m_received.clear();
    m_client.Receive(m_received);
    for (const MidiMessage& message : m_received) {
        if (!message.IsNoteOn()) {
            continue;
        }
        const int note = message.m_bytes[1];
        if (note == m_startStopNote) {
            if (m_onStartStop) {
                m_onStartStop();
            }
            // The start/stop note is consumed even when no callback is set, and never reaches
            // m_onNote.
            continue;
        }
        if (m_onNote) {
            m_onNote(note, message.m_bytes[2], m_map.OutputSecondsOf(message.m_frame));
        }
    }
}
