#pragma once

// Keeps the beats of a playback on the audio output's clock (seconds of audio
// rendered), not on the wall clock. Beat n belongs at Start's output time plus
// the lookahead plus n periods, so lateness never adds up from beat to beat.
// The wall-clock timer that wakes the GUI for each beat is aimed afresh at
// every beat from the latest reading of the output clock, and the two clocks
// may run at different rates (the disk audio driver is not paced in real
// time), which the clock measures as it goes.
//
// Pure arithmetic: the caller reads both clocks and hands the readings in.
class BeatClock
{
public:
    // How far ahead of the output clock a beat's commands are issued. Covers a
    // timer tick that comes a little late and the block the mixer is filling.
    static constexpr double kLookaheadSeconds = 0.030;

    // The rate of the output clock against the wall clock is only trusted
    // once both have moved for this long.
    static constexpr double kRateWindowSeconds = 0.2;

    // Until then the output clock is taken to run this much faster than the
    // wall clock (the disk driver runs up to 13 % fast), so the first ticks
    // come a little early rather than late.
    static constexpr double kUnmeasuredRate = 1.25;

    // Bounds of a believable rate (output seconds per wall second).
    static constexpr double kMinRate = 0.5;
    static constexpr double kMaxRate = 2.0;

    // Starts the beat grid: beat 0 at outputNow + lookahead. A period that is
    // not positive is refused (false, nothing changes).
    bool Start(double outputNow, double wallNow, double periodSeconds);

    // Forgets the grid; GetWaitMilliseconds then answers -1.
    void Stop();

    bool IsRunning() const { return m_running; }
    double GetPeriod() const { return m_period; }

    // The beat that TakeBeat answers next; 0 right after Start.
    long GetNextBeat() const { return m_nextBeat; }

    // Output time of beat n.
    double GetBeatTime(long beat) const;

    // Output time of the next beat; the beat after it becomes the next.
    double TakeBeat();

    // Wall milliseconds from wallNow until the output clock is expected to
    // reach the next beat's time minus the lookahead, rounded down so the
    // timer never wakes late because of rounding; 0 when that moment has
    // passed. outputNow and wallNow are readings taken together. -1 when not
    // running.
    int GetWaitMilliseconds(double outputNow, double wallNow);

    // Output seconds per wall second as measured so far (kUnmeasuredRate
    // until measured).
    double GetRate() const;

private:
    void Observe(double outputNow, double wallNow);

    bool m_running = false;
    double m_period = 0.0;
    double m_firstBeatTime = 0.0;
    long m_nextBeat = 0;

    // The output clock may not run yet when playback starts; the rate is
    // measured from the first reading after it has moved.
    double m_startOutput = 0.0;
    bool m_anchored = false;
    double m_anchorOutput = 0.0;
    double m_anchorWall = 0.0;
    double m_lastOutput = 0.0;
    double m_lastWall = 0.0;
};
