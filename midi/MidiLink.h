// SPDX-License-Identifier: MIT
#pragma once

#include "JackMidiClient.h"
#include "MidiClockMap.h"
#include "MidiOutSchedule.h"
#include "Transport.h"

#include <functional>
#include <string>
#include <vector>

// Drovana's MIDI through JACK: listens to the transport and sends its
// onsets (and the clock) from midi_out on their frames, and hands the notes
// that come in on midi_in to a handler with their time on the output clock.
//
// The output clock and JACK's frame time are read together at the first
// onset of every run (MidiClockMap), the moment the transport places that
// onset; every message of the run is then placed from there.
class MidiLink : public TransportListener
{
public:
    using NoteHandler = std::function<void(int note, int velocity, double outputSeconds)>;

    // outputClock reads the output clock the onsets are on (the sound
    // system's output time).
    explicit MidiLink(std::function<double()> outputClock);
    ~MidiLink() override;

    // Connects as client "name" (ports name:midi_in, name:midi_out). False
    // with the reason in GetProblem() when there is no JACK server.
    bool Open(const std::string& name = "drovana");
    void Close();
    bool IsOpen() const { return m_client.IsOpen(); }
    const std::string& GetProblem() const { return m_problem; }
    JackMidiClient& GetClient() { return m_client; }
    // The client's name in JACK (empty when closed).
    std::string GetName() const { return m_client.GetName(); }
    const MidiClockMap& GetMap() const { return m_map; }
    // Reads both clocks now and maps from there (done at every run's first
    // onset).
    void AnchorNow();

    MidiOutSchedule& GetSchedule() { return m_schedule; }

    // Every note-on that comes in (velocity above 0), its time on the
    // output clock, except the Start/Stop note.
    void SetNoteHandler(NoteHandler handler) { m_onNote = std::move(handler); }
    // The note that starts and stops playing (-1: none), and what it does.
    void SetStartStopNote(int note) { m_startStopNote = note; }
    int GetStartStopNote() const { return m_startStopNote; }
    void SetStartStopHandler(std::function<void()> handler) { m_onStartStop = std::move(handler); }
    // Hands what came in since the last call to the handlers; the window
    // calls it on a short timer.
    void Poll();

    void OnsetIssued(const IssuedOnset& onset) override;
    void PlaybackEnded(double outputSeconds) override;

private:
    void SendAll(const std::vector<MidiMessage>& messages);

    std::function<double()> m_outputClock;
    JackMidiClient m_client;
    MidiClockMap m_map;
    MidiOutSchedule m_schedule;
    std::string m_problem;
    NoteHandler m_onNote;
    std::function<void()> m_onStartStop;
    int m_startStopNote = -1;
    std::vector<MidiMessage> m_received;
};
