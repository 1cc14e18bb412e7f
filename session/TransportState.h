// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

// Where one tick of the transport has the wheels, on the output clock: the
// pictures follow these numbers, so they agree with the sound even when the
// output clock runs slower or faster than the wall clock.
struct TransportTick
{
    enum class Moment {
        kPlaying, // a tick while playing, and the start
        kEnded,   // the run played to its end: the last beat numbers stay on show
        kStopped, // Stop: the wheels show no beat number
    };
    Moment m_moment = Moment::kStopped;
    // Beats played so far, -1 while nothing plays.
    double m_playedBeats = -1.0;
    // Per wheel from 0: the turns it has played, -1 when it does not play
    // in this run (added while playing); and the turns it plays in the run.
    std::vector<double> m_turns;
    std::vector<int> m_loops;

    bool operator==(const TransportTick& other) const
    {
        return m_moment == other.m_moment && m_playedBeats == other.m_playedBeats && m_turns == other.m_turns &&
               m_loops == other.m_loops;
    }
    bool operator!=(const TransportTick& other) const { return !(*this == other); }
};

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
    // The transport's latest tick.
    TransportTick m_tick;

    bool operator==(const TransportState& other) const
    {
        return m_playing == other.m_playing && m_repeat == other.m_repeat && m_position == other.m_position &&
               m_tick == other.m_tick;
    }
    bool operator!=(const TransportState& other) const { return !(*this == other); }
};
