// SPDX-License-Identifier: MIT
#pragma once

#include "GmNoteTable.h"
#include "MidiMessage.h"
#include "Transport.h"

#include <cstdint>
#include <vector>

// The MIDI messages of a run, made from the transport's onsets as they are
// issued, on the output clock:
//   - every sound on an onset is a note on channel 10 at the onset's time,
//     its General MIDI note and velocity as the MIDI file has them
//     (MidiFileWriter::VelocityOf); it is released at the next onset (one
//     beat on, after the last onset), before any note struck there;
//   - with the clock on, Start at the run's first onset and 24 clocks a
//     beat from there, each placed by the beat between two onsets (the
//     tempo only changes on an onset), and Stop at the end of the run.
// Pure: the messages are handed back for the caller to send.
class MidiOutSchedule
{
public:
    static constexpr int kClocksPerBeat = 24;

    // The General MIDI note of each sample index (GmNoteTable); a sound
    // without one sends nothing.
    void SetNotes(std::vector<SampleNote> notes) { m_notes = std::move(notes); }
    int NoteOf(int sample) const;
    void SetSendClock(bool send) { m_sendClock = send; }
    bool IsSendingClock() const { return m_sendClock; }

    std::vector<MidiMessage> Onset(const IssuedOnset& onset);
    // The run ended (or was stopped) at this output time: Stop when the
    // clock was started.
    std::vector<MidiMessage> Ended(double outputSeconds);

private:
    std::vector<SampleNote> m_notes;
    bool m_sendClock = false;
    bool m_clockRunning = false;
    // The beat of the run's first onset, and the next clock to send.
    double m_clockOrigin = 0.0;
    int64_t m_nextClock = 0;
};
