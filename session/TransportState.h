// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// What the transport is doing, as plain numbers: the session keeps it so
// that every view and the command line see the same state; the transport
// itself (timers, sound) reports to it.
struct TransportState
{
    bool m_playing = false;
    // Plays the rhythm again and again instead of once.
    bool m_repeat = false;
    // Where playback is, in frames of the output clock since it started, as
    // the transport reports it.
    std::int64_t m_position = 0;

    bool operator==(const TransportState& other) const
    {
        return m_playing == other.m_playing && m_repeat == other.m_repeat && m_position == other.m_position;
    }
    bool operator!=(const TransportState& other) const { return !(*this == other); }
};
