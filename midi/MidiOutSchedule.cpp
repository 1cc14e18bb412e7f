// SPDX-License-Identifier: MIT
#include "MidiOutSchedule.h"

#include "MidiFileWriter.h"

#include <cmath>

namespace {

// Beats from BeatClock are doubles worked out from integer frames; a clock
// this close to an onset's beat is on it.
constexpr double kBeatTolerance = 1e-6;

constexpr uint8_t kDrumChannel = static_cast<uint8_t>(MidiFileWriter::kDrumChannel);

} // namespace

// Gives -1 outside the table, so Onset drops such a sound by the same test as a negative entry.
int MidiOutSchedule::NoteOf(int sample) const
{
    if (sample < 0 || static_cast<size_t>(sample) >= m_notes.size()) {
        return -1;
    }
    return m_notes[static_cast<size_t>(sample)].note;
}

std::vector<MidiMessage> MidiOutSchedule::Onset(const IssuedOnset& onset)
{
    std::vector<MidiMessage> out;
    // The beat must advance too, as the clock spacing below divides by the difference. With no
    // next onset, a note at 2.0 s with a period of 0.5 s is released at 2.5 s.
    const bool hasNext = onset.m_nextSeconds >= 0.0 && onset.m_nextBeat > onset.m_beat;
    const double release = hasNext ? onset.m_nextSeconds : onset.m_seconds + onset.m_period;
    if (onset.m_first) {
        // The setting is read only here, so a SetSendClock in mid-run waits for the next first
        // onset.
        m_clockRunning = m_sendClock;
        m_clockOrigin = onset.m_beat;
        m_nextClock = 0;
        if (m_clockRunning) {
            out.push_back(MidiMessage::Short(onset.m_seconds, MidiMessage::kStart));
        }
    }
    for (const IssuedOnset::Sound& sound : onset.m_sounds) {
        const int note = NoteOf(sound.m_sample);
        const int velocity = MidiFileWriter::VelocityOf(sound.m_volume);
        if (note < 0 || velocity <= 0) {
            continue;
        }
        out.push_back(MidiMessage::Note(onset.m_seconds, MidiMessage::kNoteOn | kDrumChannel, note, velocity));
        // Pushed ahead of clocks that sound before it, so the returned messages are not in time
        // order.
        out.push_back(MidiMessage::Note(release, MidiMessage::kNoteOff | kDrumChannel, note, 64));
    }
    if (m_clockRunning && hasNext) {
        // Every clock from this onset up to the next, by the beat between
        // them.
        const double secondsPerBeat = (onset.m_nextSeconds - onset.m_seconds) / (onset.m_nextBeat - onset.m_beat);
        for (;;) {
            // Counted from the run's origin, so rounding does not add up. Between beats 0 and 0.5
            // clocks 0 to 11 go out; clock 12 falls on 0.5 and is left to the next onset.
            const double beat = m_clockOrigin + static_cast<double>(m_nextClock) / kClocksPerBeat;
            if (beat >= onset.m_nextBeat - kBeatTolerance) {
                break;
            }
            // A clock held back by the tolerance may lie just before this beat; it is moved up to
            // the onset's time.
            const double seconds = onset.m_seconds + std::max(beat - onset.m_beat, 0.0) * secondsPerBeat;
            out.push_back(MidiMessage::Short(seconds, MidiMessage::kClock));
            ++m_nextClock;
        }
    }
    return out;
}

std::vector<MidiMessage> MidiOutSchedule::Ended(double outputSeconds)
{
    std::vector<MidiMessage> out;
    if (m_clockRunning) {
        out.push_back(MidiMessage::Short(outputSeconds, MidiMessage::kStop));
        m_clockRunning = false;
    }
    return out;
}
