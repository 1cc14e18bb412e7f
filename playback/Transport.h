// SPDX-License-Identifier: MIT
#pragma once

#include "AnimationTimer.h"
#include "BeatClock.h"
#include "PracticeTracks.h"
#include "Rhythm.h"
#include "RhythmTracks.h"

#include <wx/event.h>
#include <wx/timer.h>

class SoundSystem;

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// An onset as the transport issues it, for what follows the sound outside
// the mixer (the MIDI output): its output frame and time, its place in
// beats from the wheels' first onset (negative in the count-in), the next
// onset's, and the wheels' steps that sound on it.
struct IssuedOnset
{
    struct Sound
    {
        int m_wheel = 0;
        int m_sample = -1;
        int m_volume = 0;
    };
    int64_t m_frame = 0;
    double m_seconds = 0.0;
    double m_beat = 0.0;
    // The beat in seconds from this onset to the next.
    double m_period = 0.0;
    // The next onset's time and beat; m_nextSeconds is negative when no
    // onset follows.
    double m_nextSeconds = -1.0;
    double m_nextBeat = 0.0;
    // The first onset of a run.
    bool m_first = false;
    std::vector<Sound> m_sounds;
};

// Told of every onset when it is issued (ahead of its frame, as the mixer
// is), and of the end of a run.
class TransportListener
{
public:
    virtual ~TransportListener() = default;
    virtual void OnsetIssued(const IssuedOnset& onset) = 0;
    // Stop, or the end of the run's sound, at this output time.
    virtual void PlaybackEnded(double outputSeconds) = 0;
};

// Timer id of the beat timer.
constexpr int kBeatTimerId = 100;
// The views that follow playback are told where it is at every tick of this
// period.
constexpr int kAnimationPeriodMs = 35;

// Playback of a rhythm value. Start takes the rhythm as it stands (its
// shown wheels, kMaxShownWheelCount at most) and builds a track of its own
// for every wheel (RhythmTracks); each wheel plays its N slots in T beats,
// turn after turn, on its own WheelSchedule, and the beat clock merges the
// wheels' onsets into one list in time order. A one-shot timer wakes the
// transport a little ahead of every onset, and each wheel sounding on it
// steps its track with the commands placed on that onset's output frame,
// computed from the start.
//
// While playing, every change of the rhythm comes as a new value (Update):
// a slot's sample or volume is heard from the wheel's next pass over it, a
// swing from the wheel's next turn; the slot counts and turn lengths the run
// started with keep the beat, and the loop counts hold until repeat is
// turned off; a wheel added stays silent, a wheel removed stops. Tempo,
// repeat and mute apply at once.
//
// The views ask where the wheels are (GetTurns, GetPlayedBeats) at every
// tick, told by the tick handler: positions on the output clock, so the
// pictures and the sound agree when the output clock runs slower or faster
// than the wall clock, and stand still when it does. With no output open,
// nothing can sound and the wall clock stands in for the output's.
//
// The rhythm's practice settings play too (PracticePlan): the count-in
// before the wheels, the guide click beside them, the trainer's tempo per
// cycle, the drill's silent cycles; GetPracticeMoment says what to show.
//
// A run ends with its sound, on the output clock: once every track has
// played its loops and cut its last sound, and the output has played that
// cut's fade.
//
// No window is read or changed here: the window that plays a rhythm hands
// the values in and draws what the handler is told.
class Transport : public wxEvtHandler
{
public:
    // What a tick tells the handler.
    enum class Moment {
        kPlaying, // a tick while playing, and the start
        kEnded,   // the run played to its end: the last beat numbers stay on show
        kStopped, // Stop: the wheels show no beat number
    };

    Transport();
    ~Transport() override;

    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    // Plays rhythm's shown wheels from their first slot at its tempo, each
    // for its loop count (or until Stop under repeat); muted[w] keeps wheel
    // w silent (SetMuted). Already playing: starts over. False, changing
    // nothing, for a tempo that does not play (RhythmTempo) or a rhythm
    // without wheels.
    bool Start(const Rhythm& rhythm, const std::vector<bool>& muted = {});
    // The rhythm as it stands now, while playing (see above); stopped,
    // nothing to do.
    void Update(const Rhythm& rhythm);
    // Ends playback at once: every track's sound stops.
    void Stop();
    bool IsPlaying() const { return m_animationTimer.IsRunning(); }
    // True while the beat timer waits for the next onset.
    bool IsBeatTimerRunning() const { return m_beatTimer.IsRunning(); }

    // A new beat while playing: the onset to come keeps its frame and every
    // later one follows the new beat, exactly. Stopped: nothing to do.
    void ChangeTempo(int periodMs);
    void ChangeTempo(const Tempo& tempo);

    // With repeat on, every wheel plays until Stop whatever its loop count;
    // turned off while playing, the loop counts of the latest rhythm apply
    // again (a wheel plays out the turn it is in).
    void SetRepeat(bool repeat);
    bool IsRepeating() const { return m_repeat; }
    // Turns a wheel gets under repeat: days of playing at the fastest beat,
    // and small enough that turns times slots stays far inside an int.
    static constexpr int kRepeatLoops = 1000000;

    // A muted wheel keeps its beat but sounds nothing; muting silences its
    // sound at once. Kept for the next Start as well.
    void SetMuted(int wheel, bool muted);
    bool IsMuted(int wheel) const;

    const BeatClock& GetClock() const { return m_clock; }
    // Wheels of the running playback (0 while nothing plays).
    int GetWheelCount() const;
    // Beats played so far on the output clock, -1 while nothing plays.
    double GetPlayedBeats() const;
    // Turns wheel w has played on the output clock, up to the turns it plays
    // in this run (GetLoops), where it rests; -1 when the wheel does not
    // play in this run (added while playing, removed, or nothing plays).
    double GetTurns(int wheel) const;
    // Turns wheel w plays in this run: its loop count, kRepeatLoops under
    // repeat; 0 for a wheel that does not sound at all.
    int GetLoops(int wheel) const;
    // True while wheel w's track has steps left to sound.
    bool IsWheelSounding(int wheel);

    // What the practice aids show at the output clock's position, for the
    // views: the count-in's beat (1 to the beats of a bar; 0 outside the
    // count-in), the tempo playing now (the trainer's, as it changes), and
    // whether the drill has the wheels silent ("silent: keep time"). The
    // practice settings a run started with hold until the next Start.
    struct PracticeMoment
    {
        int m_countIn = 0;
        Tempo m_tempo;
        bool m_silent = false;
    };
    PracticeMoment GetPracticeMoment() const;
    // Why the click sounds could not be loaded into the sound system; empty
    // when they were (or were not needed).
    const std::string& GetClickProblem() const { return m_clickProblem; }

    // Called at every animation tick while playing, once at Start, and once
    // when playback ends or is stopped, so views that follow the sound (the
    // wheels, the strip's playhead) keep up.
    void SetTickHandler(std::function<void(Moment)> handler) { m_onTick = std::move(handler); }

    // Told of every onset and of the end of every run (null: nobody). The
    // listener outlives its registration.
    void SetListener(TransportListener* listener) { m_listener = listener; }

private:
    // Tells the listener of the onset just taken.
    void TellOnset(int64_t frame, const std::vector<int>& wheels, bool first);
    // Steps the tracks of the wheels that sound on the next onset, their
    // commands placed on its output frame.
    void PlayNextOnset();
    // Every further onset whose commands are due already: a short beat puts
    // several within the time the commands are issued ahead.
    void PlayDueOnsets();
    void ArmBeatTimer();
    // The output clock the views follow: the output's, or with no output
    // open the wall clock counted from the start.
    double PositionSeconds() const;
    // True once no track plays any more and the position has passed the
    // fade of the last sound they cut.
    bool SoundHasEnded();
    void StopTimers();
    // Loads the click sounds into the program's sound system once.
    ClickSamples LoadClickSamples();
    // The output may close its device once idle (SoundSystem).
    void ReleaseOutput();
    // While playing: every wheel still sounding takes the loop count of
    // m_rhythm, or endless turns under repeat.
    void ApplyLoops();
    void Tick(Moment moment);
    void OnBeatTimer(wxTimerEvent& event);
    void OnAnimationTimer();

    wxTimer m_beatTimer;
    AnimationTimer m_animationTimer;
    // The latest rhythm given, its shown wheels only.
    Rhythm m_rhythm;
    RhythmTracks m_tracks;
    // The guide click and the count-in of the run, and their sounds as
    // loaded into the sound system they were loaded into.
    PracticeTracks m_practice;
    ClickSamples m_clickSamples;
    SoundSystem* m_clickSystem = nullptr;
    std::string m_clickProblem;
    // The turns each wheel plays in this run; a wheel removed while playing
    // is marked with m_removed.
    std::vector<int> m_loops;
    std::vector<bool> m_removed;
    std::vector<bool> m_muted;
    // The onsets of the running playback, on the audio output's clock.
    BeatClock m_clock;
    std::function<void(Moment)> m_onTick;
    TransportListener* m_listener = nullptr;
    bool m_firstOnset = false;
    bool m_repeat = false;
    // The output frame at which the last sound the tracks cut has faded out;
    // -1 while no track has sounded in this run.
    int64_t m_soundEndFrame = -1;
    // Output and wall time at Start, for the position with no output open.
    double m_startOutput = 0.0;
    double m_startWall = 0.0;
};
