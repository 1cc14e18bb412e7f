/*
 * Schedules evenly spaced beats on the output clock and tells how long to wait on the wall clock
 * for the next one. GetWaitMilliseconds feeds both clocks to Observe, whose readings give the rate
 * between them. Once it answers 0, TakeBeat must be called to move on, or the answer stays 0.
 */
#include "BeatClock.h"

#include <algorithm>
#include <cmath>

bool BeatClock::Start(double outputNow, double wallNow, double periodSeconds)
{
    // Written as a negation so that NaN is refused too; a clock already running is left untouched.
    if (!(periodSeconds > 0.0)) {
        return false;
    }
    m_running = true;
    m_period = periodSeconds;
    m_firstBeatTime = outputNow + kLookaheadSeconds;
    m_nextBeat = 0;
    m_startOutput = outputNow;
    m_anchored = false;
    m_anchorOutput = outputNow;
    m_anchorWall = wallNow;
    m_lastOutput = outputNow;
    m_lastWall = wallNow;
    return true;
}

void BeatClock::Stop()
{
    m_running = false;
}

double BeatClock::GetBeatTime(long beat) const
{
    // Multiplying from the first beat keeps rounding errors from adding up over many beats.
    return m_firstBeatTime + static_cast<double>(beat) * m_period;
}

double BeatClock::TakeBeat()
{
    const double when = GetBeatTime(m_nextBeat);
    ++m_nextBeat;
    return when;
}

void BeatClock::Observe(double outputNow, double wallNow)
{
    if (!m_anchored && outputNow > m_startOutput) {
        // The first reading after the output clock started to move: the rate
        // is measured from here on, so a device that opened late does not
        // make its clock look slow.
        m_anchored = true;
        m_anchorOutput = outputNow;
        m_anchorWall = wallNow;
    }
    m_lastOutput = outputNow;
    m_lastWall = wallNow;
}

double BeatClock::GetRate() const
{
    if (!m_anchored) {
        return kUnmeasuredRate;
    }
    const double wall = m_lastWall - m_anchorWall;
    if (wall < kRateWindowSeconds) {
        return kUnmeasuredRate;
    }
    const double rate = (m_lastOutput - m_anchorOutput) / wall;
    return std::clamp(rate, kMinRate, kMaxRate);
}

int BeatClock::GetWaitMilliseconds(double outputNow, double wallNow)
{
    if (!m_running) {
        return -1;
    }
    Observe(outputNow, wallNow);
    // The first beat lies exactly one lookahead after the start, so the first wait is 0.
    const double remainingOutput = GetBeatTime(m_nextBeat) - kLookaheadSeconds - outputNow;
    if (remainingOutput <= 0.0) {
        return 0;
    }
    const double wallMs = remainingOutput / GetRate() * 1000.0;
    // Rounded down, so that the wake-up comes early rather than late: 250.9 ms becomes 250.
    return static_cast<int>(std::floor(wallMs));
}
