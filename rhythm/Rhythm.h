// SPDX-License-Identifier: MIT
#pragma once

#include "SlotLimits.h"

#include <map>
#include <string>
#include <vector>

// The whole content of a ".dv" rhythm file as plain numbers, with no window
// behind it. The file commands fill it from the frame and its wheel panels to
// save, and apply it to them after a successful read.
//
// File lines and where they land in the value:
//
//   line 1                 wheel count W        m_wheels.size()
//   line 2                 tempo T (ms / step)  m_tempo
//   then per wheel m = 0 .. W-1, first wheel first:
//   b                      slot count N         m_wheels[m].m_icons.size() (after dropped triplets)
//   b + 1                  loop count L         m_wheels[m].m_loopCount
//   b + 2 + 3j             icon of entry j      m_wheels[m].m_icons[j]    (wheel order)
//   b + 3 + 3j             sample of entry j    m_wheels[m].m_samples[j]  (play order)
//   b + 4 + 3j             volume of entry j    m_wheels[m].m_volumes[j]  (play order)
//
// After the last wheel block the file may go on with the extras block
// (RhythmExtras): settings the wheel blocks have no line for, such as
// m_wheels[m].m_turnBeats and m_wheels[m].m_swing. A rhythm without extra settings has no block.
//
// Reading keeps every list exactly in the order of the file, so the icon list
// is in wheel order and the sample and volume lists are in play order, as the
// panel's SetSlotIcons / SetSlotSounds / SetSlotVolumes expect them. Values are
// kept as the file says: no index or volume is checked against the loaded
// sounds, so a file comes back byte for byte when written again.
//
// Damage that the reader tolerates shows up in the value like this:
//   - a wheel whose two header lines are not both numbers has m_skipped set
//     and empty lists; the next wheel's header is the two lines right after
//     it. Loading leaves that wheel panel exactly as it was.
//   - a triplet with a line that is not a number is left out of all three
//     lists, so they stay equally long; the next triplet still starts three
//     lines further on.
//
// Loading a value (the frame's LoadRhythm, after RhythmReader::Read answered
// true), with W the wheel count or the most the window shows (three), if
// fewer:
//   SetWheelCount(W); the wheels after the first W are kept unshown, as they
//   are, and saved back with the rest; select item W - 1 of
//   "wheel_num_choice"; SetTempo(m_tempo); then for wheel m < W, unless
//   m_wheels[m].m_skipped, on the m-th wheel panel in this order:
//   SetLoopCount(m_loopCount), SetSlotIcons(m_icons), SetSlotSounds(m_samples),
//   SetSlotVolumes(m_volumes), SetTurnBeats(m_turnBeats), SetSwing(m_swing). A non-empty
//   m_extrasWarning is shown to the user: the extras were damaged and left out.
//
// Saving a value (the frame's SaveRhythm): m_tempo = GetTempo(); one wheel per
// wheel panel with m_loopCount = GetLoopCount() and the three lists from
// GetSlotIcons / GetSlotSounds / GetSlotVolumes, then the unshown wheels;
// then RhythmWriter::Write.
// The writer writes N = m_icons.size() triplets and only the first N entries
// of the sample and volume lists (the volume list may be longer).
//
// wxArrayInt converts both ways with iterators:
//   wheel.m_icons.assign(array.begin(), array.end());
//   wxArrayInt array(wheel.m_icons.begin(), wheel.m_icons.end());

// The numbers a readable rhythm keeps to.
constexpr int kMinWheelCount = 1;
constexpr int kMaxWheelCount = 5;
// The most wheels the window shows and plays; a file's wheels after these are
// kept and saved back unchanged.
constexpr int kMaxShownWheelCount = 3;
// Tempo of a new rhythm: the beat period in milliseconds.
constexpr int kDefaultTempoMs = 250;

struct WheelRhythm
{
    // True when the file's header lines for this wheel were not both numbers:
    // nothing else here is meaningful and the wheel is to be left unchanged.
    bool m_skipped = false;
    int m_loopCount = 1;
    std::vector<int> m_icons;   // wheel order
    std::vector<int> m_samples; // play order
    std::vector<int> m_volumes; // play order
    // Extras block: the turn length in beats, or kTurnFollowsSlots.
    int m_turnBeats = kTurnFollowsSlots;
    // Extras block: the swing in percent of a slot, kMinSwing to kMaxSwing.
    int m_swing = 0;
    // Not in the file: the slots the wheel hides since it was made smaller,
    // play order (the steps from the slot count on), so that undo and redo
    // bring them back too. Reading gives none; writing leaves them out.
    std::vector<int> m_hiddenIcons;
    std::vector<int> m_hiddenSamples;
    std::vector<int> m_hiddenVolumes;
    // Not in the file and not part of the rhythm: the wheel plays silently.
    // It is a choice of the listener's, like the volume knob, so equality
    // does not look at it: muting is no edit, does not make the rhythm
    // modified and is not undone.
    bool m_muted = false;

    bool operator==(const WheelRhythm& other) const
    {
        return m_skipped == other.m_skipped && m_loopCount == other.m_loopCount && m_icons == other.m_icons &&
               m_samples == other.m_samples && m_volumes == other.m_volumes && m_turnBeats == other.m_turnBeats &&
               m_swing == other.m_swing && m_hiddenIcons == other.m_hiddenIcons &&
               m_hiddenSamples == other.m_hiddenSamples && m_hiddenVolumes == other.m_hiddenVolumes;
    }
    bool operator!=(const WheelRhythm& other) const { return !(*this == other); }
};

// The sound a sample number stood for when the file was written: its set
// and its own name, in UTF-8.
struct SoundName
{
    std::string m_set;
    std::string m_sound;

    bool operator==(const SoundName& other) const { return m_set == other.m_set && m_sound == other.m_sound; }
    bool operator!=(const SoundName& other) const { return !(*this == other); }
};

// How loud the guide click sounds; kOff plays none.
enum class ClickLevel { kOff = 0, kLow, kMedium, kHigh };

// The practice aids a rhythm keeps (extras block, section "[practice]"):
// part of the rhythm, so that changing them is an edit that undo takes back.
// The defaults are all off; the values of a group that is off are kept, so
// turning it on again brings them back.
struct PracticeSettings
{
    static constexpr int kMaxCountInBars = 2;
    static constexpr int kMaxCountInBeats = 16;
    // Cycles of the trainer and the drill: enough for any practice plan.
    static constexpr int kMaxCycles = 64;

    // Bars of count-in clicks before the wheels start: 0 (none), 1 or 2.
    int m_countInBars = 0;
    // Beats of a count-in bar; 0: the first wheel's turn length.
    int m_countInBeats = 0;
    // The guide click on every beat, accented where the wheels line up.
    ClickLevel m_click = ClickLevel::kOff;
    // Tempo trainer: from m_trainerFrom to m_trainerTo (hundredths of a BPM),
    // by m_trainerStep every m_trainerEvery cycles, then holding.
    bool m_trainer = false;
    int m_trainerFrom = 6000;
    int m_trainerTo = 12000;
    int m_trainerStep = 400;
    int m_trainerEvery = 4;
    // Gap drill: m_drillSounding cycles with sound, m_drillSilent without,
    // over and over. m_drillWheels holds the wheels it silences, counted
    // from 0; empty: all of them. m_drillClick: the guide click keeps going
    // through the silent cycles.
    bool m_drill = false;
    int m_drillSounding = 1;
    int m_drillSilent = 1;
    std::vector<int> m_drillWheels;
    bool m_drillClick = true;

    bool operator==(const PracticeSettings& other) const
    {
        return m_countInBars == other.m_countInBars && m_countInBeats == other.m_countInBeats &&
               m_click == other.m_click && m_trainer == other.m_trainer && m_trainerFrom == other.m_trainerFrom &&
               m_trainerTo == other.m_trainerTo && m_trainerStep == other.m_trainerStep &&
               m_trainerEvery == other.m_trainerEvery && m_drill == other.m_drill &&
               m_drillSounding == other.m_drillSounding && m_drillSilent == other.m_drillSilent &&
               m_drillWheels == other.m_drillWheels && m_drillClick == other.m_drillClick;
    }
    bool operator!=(const PracticeSettings& other) const { return !(*this == other); }
};

struct Rhythm
{
    // The beat in milliseconds, as the tempo line holds it.
    int m_tempo = 0;
    // Extras block: the tempo in hundredths of a BPM when it was set in BPM
    // (m_tempo is then its nearest whole milliseconds); 0 when the beat is
    // m_tempo exactly. RhythmTempo::Of gives the tempo that plays.
    int m_tempoHundredths = 0;
    std::vector<WheelRhythm> m_wheels; // first wheel first; its size is the wheel count
    // Extras block: the name of each sample number the wheels use
    // (RhythmSounds), so that the rhythm finds its sounds again after the
    // sound sets changed. Empty when the rhythm uses shipped sounds only.
    std::map<int, SoundName> m_soundNames;
    // Extras block: count-in, guide click, tempo trainer and gap drill.
    PracticeSettings m_practice;
    // Extras block ("[rhythm]" span=same): a slot-count change keeps the
    // wheel's turn length, so wheels that turn together go on doing so.
    bool m_sameSpan = false;
    // Why the extras block was left out when it was damaged; empty otherwise.
    // Not part of the rhythm: equality does not look at it.
    std::string m_extrasWarning;

    bool operator==(const Rhythm& other) const
    {
        return m_tempo == other.m_tempo && m_tempoHundredths == other.m_tempoHundredths &&
               m_wheels == other.m_wheels && m_soundNames == other.m_soundNames &&
               m_practice == other.m_practice && m_sameSpan == other.m_sameSpan;
    }
    bool operator!=(const Rhythm& other) const { return !(*this == other); }
};
