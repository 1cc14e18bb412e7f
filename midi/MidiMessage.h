// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

// One short MIDI message (a note, a clock, Start, Stop) and when it sounds.
struct MidiMessage
{
    static constexpr uint8_t kNoteOn = 0x90;
    static constexpr uint8_t kNoteOff = 0x80;
    static constexpr uint8_t kClock = 0xF8;
    static constexpr uint8_t kStart = 0xFA;
    static constexpr uint8_t kStop = 0xFC;

    // Output seconds (MidiOutSchedule) or a JACK frame time (JackMidiClient).
    double m_seconds = 0.0;
    uint32_t m_frame = 0;
    uint8_t m_size = 0;
    std::array<uint8_t, 3> m_bytes{};

    static MidiMessage Short(double seconds, uint8_t status)
    {
        MidiMessage m;
        m.m_seconds = seconds;
        m.m_size = 1;
        m.m_bytes[0] = status;
        return m;
    }
    static MidiMessage Note(double seconds, uint8_t status, int note, int velocity)
    {
        MidiMessage m = Short(seconds, status);
        m.m_size = 3;
        m.m_bytes[1] = static_cast<uint8_t>(note & 0x7F);
        m.m_bytes[2] = static_cast<uint8_t>(velocity & 0x7F);
        return m;
    }
    bool IsNoteOn() const { return m_size == 3 && (m_bytes[0] & 0xF0) == kNoteOn && m_bytes[2] > 0; }
    bool IsNoteOff() const
    {
        return m_size == 3 && ((m_bytes[0] & 0xF0) == kNoteOff || ((m_bytes[0] & 0xF0) == kNoteOn && m_bytes[2] == 0));
    }
};
