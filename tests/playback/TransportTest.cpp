// SPDX-License-Identifier: MIT
// Playback of a rhythm value, with no window: the transport's own tracks
// heard through a recording sound system whose output clock the test moves
// by hand. Every onset is issued on its frame, an update while playing
// changes what is still to come only, the wheels' positions follow the
// output clock (and stand still with it), and a run ends once its last
// fade has been played on that clock.
#include "Transport.h"

#include "Mixer.h"
#include "RecordingSoundSystem.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kTempoMs = 60;
// A beat of 60 ms in frames, and the first onset: the clock's lead-in of
// 30 ms after an output clock that reads 0.
constexpr int64_t kBeatFrames = 2646;
constexpr int64_t kFirstFrame = 1323;

double TimeOfFrame(int64_t frame)
{
    return static_cast<double>(frame) / kRate;
}

WheelRhythm Wheel(std::vector<int> samples, int loops, int turnBeats = kTurnFollowsSlots)
{
    WheelRhythm wheel;
    wheel.m_loopCount = loops;
    wheel.m_icons.assign(samples.size(), 1);
    wheel.m_volumes.assign(samples.size(), 255);
    wheel.m_samples = std::move(samples);
    wheel.m_turnBeats = turnBeats;
    return wheel;
}

Rhythm RhythmOf(std::vector<WheelRhythm> wheels, int tempo = kTempoMs)
{
    Rhythm rhythm;
    rhythm.m_tempo = tempo;
    rhythm.m_wheels = std::move(wheels);
    return rhythm;
}

class TransportTest : public ::testing::Test
{
protected:
    // Moves the output clock at `pace` times the wall clock until the run
    // ends; answers the output time at which it was first seen ended, or -1
    // when it was still playing after 10 s of output.
    double RunTheOutput(const Transport& transport, double pace)
    {
        using Clock = std::chrono::steady_clock;
        const double from = m_sounds.m_outputTime;
        const auto start = Clock::now();
        while (m_sounds.m_outputTime < from + 10.0) {
            Settle(5);
            if (!transport.IsPlaying()) {
                return m_sounds.m_outputTime;
            }
            const double wall = std::chrono::duration<double>(Clock::now() - start).count();
            m_sounds.m_outputTime = from + wall * pace;
        }
        return -1.0;
    }

    // Puts the output clock far past the end and lets the run play out.
    void PlayToTheEnd(const Transport& transport)
    {
        m_sounds.m_outputTime = 100.0;
        ASSERT_TRUE(WaitFor([&transport] { return !transport.IsPlaying(); }, 5000)) << "the run did not end";
    }

    std::vector<int> PlayedSamples() const
    {
        std::vector<int> samples;
        for (const SoundCall& call : m_sounds.CallsOf(SoundCall::kPlay)) {
            samples.push_back(call.m_sample);
        }
        return samples;
    }

    RecordingSoundSystem m_sounds;
    ScopedSoundSystem m_scopedSounds{&m_sounds};
};

} // namespace

// The output clock stands still for a while after Start, then runs at 0.8
// times the wall clock: while it stands, so does the wheel; then every slot
// sounds on its frame, the wheel's position is the output clock's at every
// tick, the last sound is cut one beat after it began, and the run ends
// once that cut's fade has been played.
TEST_F(TransportTest, TheWheelsFollowASlowOutputClockAndTheRunEndsWithItsLastFade)
{
    Transport transport;
    // What each tick showed: the output time and the wheel's turns then.
    std::vector<std::pair<double, double>> shown;
    std::vector<Transport::Moment> moments;
    transport.SetTickHandler([&](Transport::Moment moment) {
        moments.push_back(moment);
        shown.emplace_back(m_sounds.m_outputTime, transport.GetTurns(0));
    });
    ASSERT_TRUE(transport.Start(RhythmOf({Wheel({10, 11, 12, 13}, 1)})));
    EXPECT_EQ(transport.GetLoops(0), 1);
    Settle(400);
    ASSERT_TRUE(transport.IsPlaying()) << "the run ended while its output had played nothing";
    ASSERT_GE(shown.size(), 5u) << "no ticks";
    for (const auto& [output, turns] : shown) {
        EXPECT_EQ(turns, 0.0) << "the wheel turned while the output clock stood still";
    }

    shown.clear();
    moments.clear();
    const double ended = RunTheOutput(transport, 0.8);
    ASSERT_GE(ended, 0.0) << "the run did not end";
    std::vector<SoundCall> plays;
    for (int step = 0; step < 4; ++step) {
        plays.push_back(AtTime(PlayCall(10 + step, step), TimeOfFrame(kFirstFrame + step * kBeatFrames)));
    }
    EXPECT_EQ(m_sounds.CallsOf(SoundCall::kPlay), plays);
    const int64_t cut = kFirstFrame + 4 * kBeatFrames;
    ASSERT_FALSE(m_sounds.m_calls.empty());
    EXPECT_EQ(m_sounds.m_calls.back(), AtTime(StopCall(3), TimeOfFrame(cut))) << "the last sound is not cut";
    const double fadeEnd = TimeOfFrame(cut + Mixer::kFadeFrames);
    EXPECT_GE(ended, fadeEnd) << "the run ended before its last fade was played";
    EXPECT_LT(ended, fadeEnd + 1.0) << "the run went on long after its sound";

    // Every tick showed the wheel where the output clock had it: a turn of
    // four beats from the first onset, at rest after its one turn.
    ASSERT_GE(shown.size(), 3u);
    bool midTurn = false;
    for (const auto& [output, turns] : shown) {
        const double expected = std::clamp((output - TimeOfFrame(kFirstFrame)) / (4 * kTempoMs * 0.001), 0.0, 1.0);
        EXPECT_NEAR(turns, expected, 1e-9) << "at output " << output;
        midTurn = midTurn || (turns > 0.1 && turns < 0.9);
    }
    EXPECT_TRUE(midTurn) << "no tick while the wheel turned";
    ASSERT_FALSE(moments.empty());
    EXPECT_EQ(moments.back(), Transport::Moment::kEnded);
    EXPECT_EQ(shown.back().second, 1.0) << "told the end with the wheel at rest after its turn";
    EXPECT_EQ(transport.GetTurns(0), -1.0);
    EXPECT_EQ(transport.GetPlayedBeats(), -1.0);
}

// Two wheels, 3 slots in 4 beats against 4 in 4, two turns each: every
// step's sample on its exactly rounded frame from the start, each wheel's
// sound cut at its next step, the two merged in time order.
TEST_F(TransportTest, ARhythmValuePlaysEveryStepOnItsFrame)
{
    Transport transport;
    ASSERT_TRUE(transport.Start(RhythmOf({Wheel({20, 21, 22}, 2, 4), Wheel({30, -1, 31, -1}, 2)})));
    PlayToTheEnd(transport);
    // Step s of the three sounds at beat 4s/3, 3528·s frames after the
    // first; in time order, at a shared frame the first wheel first.
    struct Onset
    {
        int64_t frame;
        int sample;
    };
    const Onset onsets[] = {{kFirstFrame, 20},
                            {kFirstFrame, 30},
                            {kFirstFrame + 3528, 21},
                            {kFirstFrame + 2 * kBeatFrames, 31},
                            {kFirstFrame + 7056, 22},
                            {kFirstFrame + 4 * kBeatFrames, 20},
                            {kFirstFrame + 4 * kBeatFrames, 30},
                            {kFirstFrame + 4 * kBeatFrames + 3528, 21},
                            {kFirstFrame + 6 * kBeatFrames, 31},
                            {kFirstFrame + 4 * kBeatFrames + 7056, 22}};
    std::vector<SoundCall> heard;
    for (const SoundCall& call : m_sounds.CallsOf(SoundCall::kPlay)) {
        if (call.m_sample >= 0) {
            heard.push_back(call);
        }
    }
    ASSERT_EQ(heard.size(), std::size(onsets));
    for (size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].m_sample, onsets[i].sample) << "onset " << i;
        EXPECT_EQ(heard[i].m_commandTime, TimeOfFrame(onsets[i].frame)) << "onset " << i;
    }
    // The three's last sound is cut where its third turn would start.
    const SoundCall lastCut = m_sounds.m_calls.back();
    EXPECT_EQ(lastCut.m_kind, SoundCall::kStop);
    EXPECT_EQ(lastCut.m_commandTime, TimeOfFrame(kFirstFrame + 8 * kBeatFrames));
}

// An update while playing reaches only what is still to come: the first
// step was issued at Start with the old rhythm, everything after it follows
// the new one, and the slot counts, turn lengths and loop counts the run
// started with keep the beat.
TEST_F(TransportTest, AnUpdateWhilePlayingChangesOnlyWhatIsStillToCome)
{
    const Rhythm started = RhythmOf({Wheel({10, 11, 12, 13}, 2), Wheel({40, 41}, 4)});
    struct Case
    {
        const char* name;
        std::function<void(Rhythm&)> change;
        std::function<void(Transport&)> act; // besides Update
        std::vector<int> samples;           // every sample played, in order (-1: a rest)
    };
    const Case cases[] = {
        {"slots changed", [](Rhythm& r) { r.m_wheels[0].m_samples = {20, 11, 22, 13}; }, nullptr,
         {10, 40, 11, 41, 22, 40, 13, 41, 20, 40, 11, 41, 22, 40, 13, 41}},
        {"fewer slots: the track wraps on the old beat", [](Rhythm& r) { r.m_wheels[0].m_samples = {10, 11}; },
         nullptr, {10, 40, 11, 41, 10, 40, 11, 41, 40, 41, 40, 41}},
        {"more loops typed: the run keeps its counts", [](Rhythm& r) { r.m_wheels[0].m_loopCount = 5; }, nullptr,
         {10, 40, 11, 41, 12, 40, 13, 41, 10, 40, 11, 41, 12, 40, 13, 41}},
        {"second wheel removed", [](Rhythm& r) { r.m_wheels.pop_back(); }, nullptr,
         {10, 40, 11, 12, 13, 10, 11, 12, 13}},
        {"third wheel added", [](Rhythm& r) { r.m_wheels.push_back(Wheel({50}, 10)); }, nullptr,
         {10, 40, 11, 41, 12, 40, 13, 41, 10, 40, 11, 41, 12, 40, 13, 41}},
        {"first wheel muted", nullptr, [](Transport& t) { t.SetMuted(0, true); },
         {10, 40, 41, 40, 41, 40, 41, 40, 41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_sounds.Reset();
        m_sounds.m_outputTime = 0.0;
        Transport transport;
        ASSERT_TRUE(transport.Start(started));
        Rhythm changed = started;
        if (c.change) {
            c.change(changed);
        }
        transport.Update(changed);
        if (c.act) {
            c.act(transport);
        }
        PlayToTheEnd(transport);
        std::vector<int> samples;
        int64_t lastFrame = -1;
        for (const SoundCall& call : m_sounds.CallsOf(SoundCall::kPlay)) {
            samples.push_back(call.m_sample);
            const int64_t frame = std::llround(call.m_commandTime * kRate);
            EXPECT_EQ((frame - kFirstFrame) % kBeatFrames, 0) << "off the beat: frame " << frame;
            EXPECT_GE(frame, lastFrame);
            lastFrame = frame;
        }
        EXPECT_EQ(samples, c.samples);
    }
}

// A removed wheel's sound stops at once, and a muted one's too.
TEST_F(TransportTest, ARemovedOrMutedWheelIsSilencedAtOnce)
{
    for (bool remove : {true, false}) {
        SCOPED_TRACE(remove ? "removed" : "muted");
        m_sounds.Reset();
        m_sounds.m_outputTime = 0.0;
        Transport transport;
        ASSERT_TRUE(transport.Start(RhythmOf({Wheel({10}, 5), Wheel({40}, 5)})));
        const size_t before = m_sounds.m_calls.size();
        if (remove) {
            transport.Update(RhythmOf({Wheel({10}, 5)}));
        } else {
            transport.SetMuted(1, true);
        }
        ASSERT_GT(m_sounds.m_calls.size(), before);
        // The second wheel played on channel 1: stopped untimed, now.
        EXPECT_EQ(m_sounds.m_calls.back(), StopCall(1));
        EXPECT_EQ(transport.GetTurns(1), remove ? -1.0 : 0.0);
        // A muted wheel keeps its beat.
        EXPECT_EQ(transport.IsWheelSounding(1), !remove);
        transport.Stop();
    }
}

// Repeat plays past the loop counts; turned off while playing, each wheel
// plays out the turn it is in and the run ends.
TEST_F(TransportTest, RepeatOffWhilePlayingEndsWithTheTurnUnderWay)
{
    Transport transport;
    transport.SetRepeat(true);
    ASSERT_TRUE(transport.Start(RhythmOf({Wheel({10, 11}, 1)})));
    EXPECT_EQ(transport.GetLoops(0), Transport::kRepeatLoops);
    // Into the third turn on the output clock (issued up to 100 ms ahead).
    m_sounds.m_outputTime = TimeOfFrame(kFirstFrame + 4 * kBeatFrames + kBeatFrames / 2);
    ASSERT_TRUE(WaitFor([this] { return m_sounds.CallsOf(SoundCall::kPlay).size() >= 6; }, 3000));
    transport.SetRepeat(false);
    const int loops = transport.GetLoops(0);
    EXPECT_GE(loops, 3);
    EXPECT_LE(loops, 4);
    PlayToTheEnd(transport);
    EXPECT_EQ(m_sounds.CallsOf(SoundCall::kPlay).size(), static_cast<size_t>(2 * loops));
}

// A beat of 0 ms or less is no tempo: nothing starts, nothing sounds, and a
// run that plays goes on.
TEST_F(TransportTest, ABeatThatCannotPlayStartsNothing)
{
    Transport transport;
    for (int period : {0, -60}) {
        EXPECT_FALSE(transport.Start(RhythmOf({Wheel({10}, 1)}, period))) << period;
        EXPECT_FALSE(transport.IsPlaying());
        EXPECT_TRUE(m_sounds.m_calls.empty());
    }
    EXPECT_FALSE(transport.Start(RhythmOf({}))) << "a rhythm without wheels";
    ASSERT_TRUE(transport.Start(RhythmOf({Wheel({10, 11, 12, 13}, 1)})));
    EXPECT_FALSE(transport.Start(RhythmOf({Wheel({10}, 1)}, 0)));
    EXPECT_TRUE(transport.IsPlaying());
    EXPECT_EQ(transport.GetClock().GetPeriodMs(), kTempoMs);
    transport.Stop();
}

// With no output open nothing can be heard and the output clock stands
// still: the wall clock stands in for it, the wheel turns, and the run ends.
TEST_F(TransportTest, WithoutAnOpenOutputTheWallClockEndsTheRun)
{
    m_sounds.m_outputOpen = false;
    Transport transport;
    double turned = 0.0;
    transport.SetTickHandler([&](Transport::Moment) { turned = std::max(turned, transport.GetTurns(0)); });
    ASSERT_TRUE(transport.Start(RhythmOf({Wheel({10, 11, 12, 13}, 1)})));
    EXPECT_TRUE(WaitFor([&transport] { return !transport.IsPlaying(); }, 3000));
    EXPECT_EQ(turned, 1.0);
}

// The practice aids in playback: the count-in's clicks come first and the
// wheel starts after them on its exact frame, the guide click sounds on
// every beat with the accent on each cycle's first, the drill's silent
// cycle takes the wheel's sound but not the click's, and what the views
// show (the count-in's number, the tempo, sounding or silent) follows the
// output clock.
TEST_F(TransportTest, CountInClickAndDrillPlayOnTheirFramesAndShowWhereTheyAre)
{
    Rhythm rhythm = RhythmOf({Wheel({20, 21}, 2)});
    rhythm.m_practice.m_countInBars = 1;
    rhythm.m_practice.m_countInBeats = 3;
    rhythm.m_practice.m_click = ClickLevel::kHigh;
    rhythm.m_practice.m_drill = true;
    Transport transport;
    ASSERT_TRUE(transport.Start(rhythm));
    EXPECT_EQ(transport.GetClickProblem(), "");
    // The click sounds are the first three the sound system loaded.
    constexpr int kAccentSample = 0;
    constexpr int kNormalSample = 1;
    constexpr int kCountInSample = 2;
    const int64_t wheelStart = kFirstFrame + 3 * kBeatFrames;

    struct Where
    {
        int64_t frame; // a quarter beat after this
        int countIn;
        bool silent;
    };
    const Where places[] = {
        {kFirstFrame, 1, false},
        {kFirstFrame + kBeatFrames, 2, false},
        {kFirstFrame + 2 * kBeatFrames, 3, false},
        {wheelStart, 0, false},
        {wheelStart + 2 * kBeatFrames, 0, true},
    };
    for (const Where& where : places) {
        m_sounds.m_outputTime = TimeOfFrame(where.frame + kBeatFrames / 4);
        const Transport::PracticeMoment moment = transport.GetPracticeMoment();
        EXPECT_EQ(moment.m_countIn, where.countIn) << where.frame;
        EXPECT_EQ(moment.m_silent, where.silent) << where.frame;
        EXPECT_EQ(moment.m_tempo, Tempo::FromMilliseconds(kTempoMs)) << where.frame;
    }
    PlayToTheEnd(transport);

    struct Onset
    {
        int64_t frame;
        int sample;
    };
    const Onset onsets[] = {
        {kFirstFrame, kCountInSample},
        {kFirstFrame + kBeatFrames, kCountInSample},
        {kFirstFrame + 2 * kBeatFrames, kCountInSample},
        // Cycle 0 sounds: the wheel, and the click with its accent.
        {wheelStart, 20},
        {wheelStart, kAccentSample},
        {wheelStart + kBeatFrames, 21},
        {wheelStart + kBeatFrames, kNormalSample},
        // Cycle 1 is silent: the click alone.
        {wheelStart + 2 * kBeatFrames, kAccentSample},
        {wheelStart + 3 * kBeatFrames, kNormalSample},
    };
    std::vector<SoundCall> heard;
    for (const SoundCall& call : m_sounds.CallsOf(SoundCall::kPlay)) {
        if (call.m_sample >= 0) {
            heard.push_back(call);
        }
    }
    ASSERT_EQ(heard.size(), std::size(onsets));
    for (size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].m_sample, onsets[i].sample) << "onset " << i;
        EXPECT_EQ(heard[i].m_commandTime, TimeOfFrame(onsets[i].frame)) << "onset " << i;
    }
}

// Under the trainer the tempo shown is the one of the cycle the output
// clock is in: 40 BPM for the first cycle of two beats, 44 for the next.
TEST_F(TransportTest, TheTrainersTempoIsShownAsItChanges)
{
    Rhythm rhythm = RhythmOf({Wheel({20, 21}, 3)});
    rhythm.m_practice.m_trainer = true;
    rhythm.m_practice.m_trainerFrom = 4000;
    rhythm.m_practice.m_trainerTo = 4400;
    rhythm.m_practice.m_trainerEvery = 1;
    Transport transport;
    ASSERT_TRUE(transport.Start(rhythm));
    // A beat at 40 BPM is 1.5 s, at 44 BPM 15/11 s.
    const struct
    {
        double seconds; // after the first onset
        int hundredths;
    } places[] = {{0.1, 4000}, {2.9, 4000}, {3.1, 4400}, {3.0 + 2 * 15.0 / 11 + 0.1, 4400}};
    for (const auto& place : places) {
        m_sounds.m_outputTime = TimeOfFrame(kFirstFrame) + place.seconds;
        EXPECT_EQ(transport.GetPracticeMoment().m_tempo.GetHundredthsBpm(), place.hundredths) << place.seconds;
    }
    transport.Stop();
}

// The output is kept running while a run plays, however long its beat, and
// let go once the run is stopped, has played to its end, or its transport
// is gone: only then may an idle output close its device.
TEST_F(TransportTest, ARunKeepsTheOutputRunningUntilItIsOver)
{
    const std::vector<std::pair<const char*, std::function<void(std::unique_ptr<Transport>&)>>> endings = {
        {"stopped", [](std::unique_ptr<Transport>& transport) { transport->Stop(); }},
        {"played to its end", [this](std::unique_ptr<Transport>& transport) { PlayToTheEnd(*transport); }},
        {"its transport gone", [](std::unique_ptr<Transport>& transport) { transport.reset(); }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.first);
        m_sounds.m_outputTime = 0.0;
        auto transport = std::make_unique<Transport>();
        EXPECT_FALSE(m_sounds.m_keptRunning);
        ASSERT_TRUE(transport->Start(RhythmOf({Wheel({10, 11}, 1)})));
        EXPECT_TRUE(m_sounds.m_keptRunning);
        // Starting over keeps it running.
        ASSERT_TRUE(transport->Start(RhythmOf({Wheel({10, 11}, 1)})));
        EXPECT_TRUE(m_sounds.m_keptRunning);
        ending.second(transport);
        EXPECT_FALSE(m_sounds.m_keptRunning);
    }
}

// What follows the sound outside the mixer (the MIDI output) is told of
// every onset as it is issued: its frame and time, its beat and the next
// onset's, and the sample and volume of every wheel's step that sounds on
// it (not a rest, not a muted wheel's); then of the end of the run.
TEST_F(TransportTest, AListenerIsToldEveryOnsetWithItsSoundsAndTheEnd)
{
    struct Recorder : TransportListener
    {
        void OnsetIssued(const IssuedOnset& onset) override { m_onsets.push_back(onset); }
        void PlaybackEnded(double outputSeconds) override { m_ends.push_back(outputSeconds); }
        std::vector<IssuedOnset> m_onsets;
        std::vector<double> m_ends;
    } recorder;
    Transport transport;
    transport.SetListener(&recorder);
    Rhythm rhythm = RhythmOf({Wheel({20, -1, 22, 23}, 1), Wheel({30, 31}, 1, 4), Wheel({40}, 1, 4)});
    rhythm.m_wheels[0].m_volumes = {255, 255, 130, 65};
    ASSERT_TRUE(transport.Start(rhythm, {false, false, true}));
    PlayToTheEnd(transport);

    struct Expected
    {
        int64_t beat;
        std::vector<std::pair<int, int>> sounds; // sample, volume
    };
    const Expected expected[] = {
        {0, {{20, 255}, {30, 255}}}, {1, {}}, {2, {{22, 130}, {31, 255}}}, {3, {{23, 65}}},
        // The wheels' turns end here: the onset cuts their sound.
        {4, {}}};
    ASSERT_EQ(recorder.m_onsets.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const IssuedOnset& onset = recorder.m_onsets[i];
        const int64_t frame = kFirstFrame + expected[i].beat * kBeatFrames;
        EXPECT_EQ(onset.m_frame, frame) << "onset " << i;
        EXPECT_EQ(onset.m_seconds, TimeOfFrame(frame)) << "onset " << i;
        EXPECT_NEAR(onset.m_beat, static_cast<double>(expected[i].beat), 1e-9) << "onset " << i;
        EXPECT_EQ(onset.m_first, i == 0) << "onset " << i;
        std::vector<std::pair<int, int>> sounds;
        for (const IssuedOnset::Sound& sound : onset.m_sounds) {
            sounds.emplace_back(sound.m_sample, sound.m_volume);
        }
        EXPECT_EQ(sounds, expected[i].sounds) << "onset " << i;
        if (i + 1 < std::size(expected)) {
            EXPECT_EQ(onset.m_nextSeconds, TimeOfFrame(frame + kBeatFrames)) << "onset " << i;
            EXPECT_NEAR(onset.m_nextBeat, static_cast<double>(expected[i].beat + 1), 1e-9) << "onset " << i;
        } else {
            EXPECT_LT(onset.m_nextSeconds, 0.0) << "an onset follows the last";
        }
    }
    ASSERT_EQ(recorder.m_ends.size(), 1u) << "the end of the run was not told once";
    EXPECT_GE(recorder.m_ends[0], TimeOfFrame(kFirstFrame + 4 * kBeatFrames));

    // Stop is an end as well.
    recorder.m_ends.clear();
    m_sounds.m_outputTime = 200.0;
    ASSERT_TRUE(transport.Start(rhythm));
    transport.Stop();
    EXPECT_EQ(recorder.m_ends, std::vector<double>{200.0});
    transport.SetListener(nullptr);
}
