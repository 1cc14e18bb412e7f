// SPDX-License-Identifier: MIT
#include "MidiClockMap.h"

#include <cmath>

// Converts between output seconds and JACK frames relative to one stored pair of readings, which
// both directions use until the next Anchor replaces it.
void MidiClockMap::Anchor(double outputSeconds, uint32_t jackFrame, uint32_t jackRate)
{
    m_seconds = outputSeconds;
    m_frame = jackFrame;
    m_rate = jackRate;
}

uint32_t MidiClockMap::JackFrameOf(double outputSeconds) const
{
    const int64_t offset = std::llround((outputSeconds - m_seconds) * static_cast<double>(m_rate));
    // Modulo 2^32, as JACK's frame time runs.
    return m_frame + static_cast<uint32_t>(offset);
}

double MidiClockMap::OutputSecondsOf(uint32_t jackFrame) const
{
    if (m_rate == 0) {
        return m_seconds;
    }
    // Read as signed, the difference holds across the wrap: frame 10 against an anchor of
    // 4294967290 gives 16.
    const int32_t offset = static_cast<int32_t>(jackFrame - m_frame);
    return m_seconds + static_cast<double>(offset) / static_cast<double>(m_rate);
}
