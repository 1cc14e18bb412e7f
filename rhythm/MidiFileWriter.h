// SPDX-License-Identifier: MIT
#pragma once

#include "GmNoteTable.h"
#include "Rhythm.h"
#include "WheelSchedule.h"

#include <cstdint>
#include <string>
#include <vector>

// A rhythm as a Standard MIDI File, type 1, in memory:
//   - 960 ticks per beat (a beat is a quarter note), which places 2, 3, 4, 5,
//     6, 8, 10, 12, 15 and 16 slots per beat exactly; step s of a wheel of N
//     slots in T beats starts at tick s·T·960 / N rounded to the nearest tick
//     (halves up), from the same schedule playback uses (WheelSchedule);
//   - track 1 holds the tempo (a beat of m_tempo ms), then one track per
//     wheel, first wheel first, named "Wheel 1", "Wheel 2", ...;
//   - every note on channel 10, the General MIDI percussion channel; a note
//     lasts until the wheel's next step, where playback stops its sound too;
//   - each wheel plays its loop count of turns (0: an empty track);
//   - volume 255 / 130 / 65 gives velocity 127 / 90 / 56, values between
//     those (and from 0 to 65) on the straight lines joining them, values
//     above 255 velocity 127; a volume that gives velocity 0 is silent.
// A rest makes no note. A sound whose sample index has no note in the table
// (no General MIDI note, or not in the catalogue) is left out and named in
// GetLeftOut().
class MidiFileWriter
{
public:
    static constexpr int kTicksPerBeat = 960;
    // Channel 10, counted from 0 in the status byte.
    static constexpr int kDrumChannel = 9;
    // More steps than this in one wheel (loop count times slots) make no
    // file: a million notes is far beyond anything a person plays along.
    static constexpr int64_t kMaxStepsPerWheel = 1000000;

    // notes: the General MIDI note of each sample index (GmNoteTable).
    explicit MidiFileWriter(std::vector<SampleNote> notes);

    // The file's bytes into out. False, with problem set and out emptied,
    // when a wheel has more than kMaxStepsPerWheel steps, or the tempo does
    // not play (RhythmTempo) or is a beat longer than the file's tempo event
    // holds (16777 ms).
    bool Write(const Rhythm& rhythm, std::string& out, std::string& problem);

    // After Write: the sounds left out, each once, in the order first met;
    // a sound known by no name is "sound number K".
    const std::vector<std::string>& GetLeftOut() const { return m_leftOut; }

    static int VelocityOf(int volume);
    // Tick of step s (counted from the start) on a schedule.
    static int64_t TickOf(const WheelSchedule& schedule, int64_t step);

private:
    void WriteWheel(const WheelRhythm& wheel, int number, std::string& out);
    // The note of a sample, -1 (and the sound noted as left out) for none.
    int NoteOf(int sample);

    std::vector<SampleNote> m_notes;
    std::vector<std::string> m_leftOut;
};
