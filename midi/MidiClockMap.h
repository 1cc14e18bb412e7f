// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Maps the output clock (seconds of audio played by the sound output, the
// clock every onset's frame is on) to JACK's frame time and back. The two
// clocks are read together once (Anchor, at the start of a run); from
// there a time t on the output clock is the JACK frame
//
//     anchorFrame + round((t - anchorSeconds) * jackRate)
//
// so an onset keeps its exact place in the run, counted from the start, as
// it does on the output clock. The two devices' crystals may drift apart
// during a long run (some parts in 10^5); the next Start reads both clocks
// afresh.
//
// JACK's frame time is 32 bits and wraps (after a day at 48 kHz); times are
// compared as signed differences from the anchor, good for 12 hours either
// side of it.
class MidiClockMap
{
public:
    void Anchor(double outputSeconds, uint32_t jackFrame, uint32_t jackRate);
    bool IsAnchored() const { return m_rate > 0; }
    uint32_t GetRate() const { return m_rate; }

    uint32_t JackFrameOf(double outputSeconds) const;
    double OutputSecondsOf(uint32_t jackFrame) const;

private:
    double m_seconds = 0.0;
    uint32_t m_frame = 0;
    uint32_t m_rate = 0;
};
