// SPDX-License-Identifier: MIT
#include "MidiFileWriter.h"

#include "RhythmTempo.h"
#include "SlotVolume.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace {

// The upper four bits of a note's status byte say what happens; WriteWheel puts the channel in the
// lower four, so these two values keep them zero.
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kMeta = 0xFF;
constexpr uint8_t kMetaTrackName = 0x03;
constexpr uint8_t kMetaEndOfTrack = 0x2F;
constexpr uint8_t kMetaTempo = 0x51;
constexpr int kReleaseVelocity = 64;
constexpr int kMaxVelocity = 127;
// The largest tempo the file can carry: 24 bits of microseconds a beat.
constexpr int64_t kMaxMicrosecondsPerBeat = 0xFFFFFF;

// Volume and velocity at the documented levels; straight lines between them.
constexpr int kLevels[][2] = {{0, 0}, {kVolumeLow, 56}, {kVolumeMedium, 90}, {kVolumeHigh, kMaxVelocity}};

// Writes the lowest `bytes` bytes of value, highest first, and drops whatever lies above them:
// 500000 in three bytes comes out as 07 A1 20.
void PutBigEndian(std::string& out, uint64_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// A variable-length quantity: seven bits a byte, the high bit on in all but
// the last.
void PutVariable(std::string& out, uint64_t value)
{
    // Ten groups of seven bits hold any 64-bit value.
    char bytes[10];
    int count = 0;
    // The body runs at least once, so that zero still gives its one byte.
    do {
        bytes[count++] = static_cast<char>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    // The groups were collected lowest first and go out in reverse: 200 is stored as 48 01 and
    // written as 81 48.
    while (count > 1) {
        out.push_back(static_cast<char>(bytes[--count] | 0x80));
    }
    out.push_back(bytes[0]);
}

// The length stands before the body, so callers build the whole body in a string of its own first.
// type must have at least four characters, as exactly four are read.
void PutChunk(std::string& out, const char* type, const std::string& body)
{
    out.append(type, 4);
    PutBigEndian(out, body.size(), 4);
    out += body;
}

void PutMeta(std::string& track, uint64_t delta, uint8_t type, const std::string& data)
{
    PutVariable(track, delta);
    track.push_back(static_cast<char>(kMeta));
    track.push_back(static_cast<char>(type));
    PutVariable(track, data.size());
    track += data;
}

// tick counts from the start of the run; it becomes a distance from the previous event only when
// the track is written.
struct NoteEvent
{
    int64_t tick;
    bool on;
    int note;
    int velocity;
};

} // namespace

MidiFileWriter::MidiFileWriter(std::vector<SampleNote> notes)
    : m_notes(std::move(notes))
{
}

int MidiFileWriter::VelocityOf(int volume)
{
    if (volume <= 0) {
        return 0;
    }
    if (volume >= kVolumeHigh) {
        return kMaxVelocity;
    }
    for (size_t i = 1; i < std::size(kLevels); ++i) {
        const int v0 = kLevels[i - 1][0], v1 = kLevels[i][0];
        // The first level not below volume closes its segment. Volume is above v0 here, so the
        // divisor is never zero. Midway between kVolumeLow and kVolumeMedium the result is 56 + 17
        // = 73.
        if (volume <= v1) {
            const int64_t num = static_cast<int64_t>(volume - v0) * (kLevels[i][1] - kLevels[i - 1][1]);
            return kLevels[i - 1][1] + static_cast<int>(WheelSchedule::RoundHalfUp(num, v1 - v0));
        }
    }
    return kMaxVelocity;
}

// Every step is rounded from its own exact fraction instead of adding up rounded slot lengths, so
// rounding errors do not pile up over a long run.
int64_t MidiFileWriter::TickOf(const WheelSchedule& schedule, int64_t step)
{
    return WheelSchedule::RoundHalfUp(schedule.BeatNumerator(step) * kTicksPerBeat, schedule.BeatDenominator());
}

// Answers -1 for a sample without a note and records its name in m_leftOut, once however often it
// sounds. A sample outside the list, or one without a name, is recorded by its number.
int MidiFileWriter::NoteOf(int sample)
{
    if (sample >= 0 && static_cast<size_t>(sample) < m_notes.size() && m_notes[static_cast<size_t>(sample)].note >= 0) {
        return m_notes[static_cast<size_t>(sample)].note;
    }
    std::string name;
    if (sample >= 0 && static_cast<size_t>(sample) < m_notes.size()) {
        name = m_notes[static_cast<size_t>(sample)].name;
    }
    if (name.empty()) {
        name = "sound number " + std::to_string(sample);
    }
    if (std::find(m_leftOut.begin(), m_leftOut.end(), name) == m_leftOut.end()) {
        m_leftOut.push_back(name);
    }
    return -1;
}

// Every refusal comes before the first byte is written, so on false out is empty.
bool MidiFileWriter::Write(const Rhythm& rhythm, std::string& out, std::string& problem)
{
    out.clear();
    m_leftOut.clear();
    if (!RhythmTempo::IsPlayable(rhythm.m_tempo)) {
        problem = "the rhythm has no tempo (its beat is " + std::to_string(rhythm.m_tempo) + " ms)";
        return false;
    }
    // A tempo set in BPM is written to the microsecond, not as its rounded
    // milliseconds: 90 BPM is 666 667 µs a beat, not 667 000.
    const Tempo played = RhythmTempo::Of(rhythm);
    // Rounds half up in integers by adding half the divisor: for a beat of 2/3 s, (2 * 2 * 1000000
    // + 3) / 6 gives 666667, where plain division would give 666666.
    const int64_t microsecondsPerBeat =
        (2 * played.SecondsNumerator() * 1000000 + played.SecondsDenominator()) / (2 * played.SecondsDenominator());
    // Written as the longest beat the file holds, a longer one would play
    // at another tempo than the rhythm's.
    if (microsecondsPerBeat > kMaxMicrosecondsPerBeat) {
        problem = "a MIDI file holds a beat of at most " + std::to_string(kMaxMicrosecondsPerBeat / 1000) +
                  " ms; the rhythm's is " + std::to_string(rhythm.m_tempo) + " ms";
        return false;
    }
    for (size_t m = 0; m < rhythm.m_wheels.size(); ++m) {
        const WheelRhythm& wheel = rhythm.m_wheels[m];
        const int64_t steps = static_cast<int64_t>(std::max(wheel.m_loopCount, 0)) * wheel.m_icons.size();
        // WriteWheel stores up to two events a step, so this limit bounds its memory too. A
        // skipped wheel writes no notes and is not held to it.
        if (!wheel.m_skipped && steps > kMaxStepsPerWheel) {
            problem = "wheel " + std::to_string(m + 1) + " plays " + std::to_string(steps) +
                      " steps; a MIDI file takes at most " + std::to_string(kMaxStepsPerWheel) + " a wheel";
            return false;
        }
    }

    std::string header;
    PutBigEndian(header, 1, 2); // format 1: tracks played together
    // One more than the wheels, for the tempo track. The count must match the chunks that follow,
    // so a skipped or empty wheel still gets a track.
    PutBigEndian(header, rhythm.m_wheels.size() + 1, 2);
    PutBigEndian(header, kTicksPerBeat, 2);
    PutChunk(out, "MThd", header);

    // In format 1 the tempo stands in the first track and holds for all the others.
    std::string tempo;
    std::string microseconds;
    PutBigEndian(microseconds, static_cast<uint64_t>(microsecondsPerBeat), 3);
    PutMeta(tempo, 0, kMetaTempo, microseconds);
    PutMeta(tempo, 0, kMetaEndOfTrack, "");
    PutChunk(out, "MTrk", tempo);

    for (size_t m = 0; m < rhythm.m_wheels.size(); ++m) {
        WriteWheel(rhythm.m_wheels[m], static_cast<int>(m) + 1, out);
    }
    return true;
}

void MidiFileWriter::WriteWheel(const WheelRhythm& wheel, int number, std::string& out)
{
    const int slots = static_cast<int>(wheel.m_icons.size());
    std::vector<NoteEvent> events;
    if (!wheel.m_skipped && slots > 0) {
        // When the turn follows the slots, each slot is given one beat.
        const WheelSchedule schedule(slots, wheel.m_turnBeats == kTurnFollowsSlots ? slots : wheel.m_turnBeats,
                                     wheel.m_swing);
        const int64_t steps = static_cast<int64_t>(std::max(wheel.m_loopCount, 0)) * slots;
        for (int64_t step = 0; step < steps; ++step) {
            const size_t k = static_cast<size_t>(step % slots);
            // The lists may be shorter than m_icons: a slot without a sample is silent, one
            // without a volume plays at kVolumeHigh.
            const int sample = k < wheel.m_samples.size() ? wheel.m_samples[k] : -1;
            const int volume = k < wheel.m_volumes.size() ? wheel.m_volumes[k] : kVolumeHigh;
            if (sample < 0) {
                continue;
            }
            // Asked before the volume is looked at, so a sound without a note is recorded as left
            // out even where its slot is silent.
            const int note = NoteOf(sample);
            const int velocity = VelocityOf(volume);
            // A note-on with velocity 0 means note-off in MIDI, so a silent slot writes no event
            // at all.
            if (note < 0 || velocity == 0) {
                continue;
            }
            events.push_back({TickOf(schedule, step), true, note, velocity});
            // A note lasts until the next step begins, whether or not that step sounds; the last
            // one ends with the run.
            events.push_back({TickOf(schedule, step + 1), false, note, kReleaseVelocity});
        }
    }
    // In time order; at one tick the note that ends goes before the one that
    // starts, so a note struck again is not cut by its own release.
    std::stable_sort(events.begin(), events.end(), [](const NoteEvent& a, const NoteEvent& b) {
        // false sorts before true, which puts the release first.
        return std::make_tuple(a.tick, a.on) < std::make_tuple(b.tick, b.on);
    });

    std::string track;
    PutMeta(track, 0, kMetaTrackName, "Wheel " + std::to_string(number));
    int64_t previous = 0;
    for (const NoteEvent& event : events) {
        // The sort keeps this difference from going negative, which the unsigned cast relies on.
        // Events at ticks 0, 240 and 240 are written with distances 0, 240 and 0.
        PutVariable(track, static_cast<uint64_t>(event.tick - previous));
        previous = event.tick;
        track.push_back(static_cast<char>((event.on ? kNoteOn : kNoteOff) | kDrumChannel));
        track.push_back(static_cast<char>(event.note));
        track.push_back(static_cast<char>(event.velocity));
    }
    PutMeta(track, 0, kMetaEndOfTrack, "");
    PutChunk(out, "MTrk", track);
}
