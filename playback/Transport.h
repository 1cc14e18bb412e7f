// SPDX-License-Identifier: MIT
#pragma once

#include "AnimationTimer.h"
#include "BeatClock.h"
#include "PolySchedule.h"

#include <wx/event.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <vector>

class wxWheelPanel;

// Timer id of the beat timer.
constexpr int kBeatTimerId = 100;
// The wheels turn by measured time at every tick of this period.
constexpr int kAnimationPeriodMs = 35;

// Playback of the wheels. Each wheel plays its N slots in T beats, turn after
// turn, on its own WheelSchedule; the beat clock merges the wheels' onsets
// into one list in time order. A one-shot timer wakes the transport a little
// ahead of every onset, and each wheel sounding on it steps its track with
// the commands placed on that onset's output frame, computed from the start.
// A second timer turns the pictures at 360° per turn length by the wall
// clock.
//
// A run ends with its sound, on the output clock: once every track has
// played its loops and cut its last sound, and the output has played that
// cut's fade. The output clock may run slower than the wall clock; a picture
// that has finished its turns first waits for the sound. With no output open
// nothing can sound, and the pictures end the run.
//
// The wheels are the frame's panels, read afresh at every tick: a wheel added
// while playing stays silent, and a removed one is no longer stepped.
class Transport : public wxEvtHandler
{
public:
    explicit Transport(const std::vector<wxWheelPanel*>& panels);
    ~Transport() override;

    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    // Plays every wheel from its first slot at a beat of periodMs. Already
    // playing: picture and sound start over together. False, with nothing
    // playing, when a wheel's loop field is not a number (the wheels before
    // it have taken their counts); false, changing nothing, for a beat that
    // does not play (RhythmTempo).
    bool Start(int periodMs);
    // Ends playback at once: every track's sound stops and the wheels turn
    // back to their first slot, showing no beat number. (A run that plays
    // to its end leaves each wheel's last beat number on show.)
    void Stop();
    bool IsPlaying() const { return m_animationTimer.IsRunning(); }
    // Start when stopped, stop when playing (the Space key).
    void Toggle(int periodMs);

    // A new beat while playing: the onset to come keeps its frame and every
    // later one follows the new beat, exactly. Stopped: nothing to do.
    void ChangeTempo(int periodMs);

    // With repeat on, every wheel plays until Stop whatever its loop count;
    // turned off while playing, the loop counts apply again.
    void SetRepeat(bool repeat);
    bool IsRepeating() const { return m_repeat; }
    // Turns a wheel gets under repeat: days of playing at the fastest beat,
    // and small enough that turns times slots stays far inside an int.
    static constexpr int kRepeatLoops = 1000000;

    const BeatClock& GetClock() const { return m_clock; }
    // Beats played so far on the output clock, -1 while nothing plays.
    double GetPlayedBeats() const;
    // Called at every animation tick while playing, and once when playback
    // ends, so views that follow the sound (the strip's playhead) keep up.
    void SetTickHandler(std::function<void()> handler) { m_onTick = std::move(handler); }

    // The wheels as they stand now: each one's slot count, turn length and
    // swing.
    PolySchedule GetSchedule() const;

    wxTimer m_beatTimer;
    AnimationTimer m_animationTimer;

private:
    // Steps the tracks of the wheels that sound on the next onset, their
    // commands placed on its output frame.
    void PlayNextOnset();
    // Every further onset whose commands are due already: a short beat puts
    // several within the time the commands are issued ahead.
    void PlayDueOnsets();
    void ArmBeatTimer();
    // True once no track plays any more and the output has played the fade
    // of the last sound they cut (or no output is open to play it).
    bool SoundHasEnded();
    void StopTimers();
    // Beat length of every wheel's picture: one slot in each step's time.
    void SetPictureBeats(int periodMs);
    // The loop counts of the fields, or endless ones under repeat.
    bool ApplyLoops();
    void Tick();
    void OnBeatTimer(wxTimerEvent& event);
    void OnAnimationTimer();

    const std::vector<wxWheelPanel*>& m_panels;
    // The onsets of the running playback, on the audio output's clock.
    BeatClock m_clock;
    std::function<void()> m_onTick;
    bool m_repeat = false;
    // The output frame at which the last sound the tracks cut has faded out;
    // -1 while no track has sounded in this run.
    int64_t m_soundEndFrame = -1;
    // Time since the previous animation tick.
    wxStopWatch m_animationWatch;
};
