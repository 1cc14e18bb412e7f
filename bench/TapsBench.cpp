// SPDX-License-Identifier: MIT
// Timing of MIDI taps: a second JACK client (a keyboard, as it were) plays
// notes into drovana:midi_in at known JACK frames on jackd's dummy backend;
// each note's stamped time, as the play-along's handler receives it on the
// output clock, is compared with the time of the frame it was played on.
//
//  1. Stamping: the output clock runs on JACK's frames (from an arbitrary
//     origin), so the stamp's error is the MIDI path's alone (a missed
//     period, a client run in the wrong order).
//  2. The clock map: the output clock is a clock of its own (the steady
//     clock, as the sound output's is), read together with JACK's once at
//     the start of a run; read together again later, the map's frame is
//     compared with JACK's. This is what a tap's time gains on top of 1.
//
// Prints p50 / p99 / max in milliseconds (docs/performance.md, "Timing of
// MIDI taps"). Usage: drovana_taps_bench [notes]
#include "JackProbe.h"
#include "JackServer.h"
#include "MidiLink.h"

#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Print(const char* what, std::vector<double> errorsMs, uint64_t xruns)
{
    if (errorsMs.empty()) {
        std::printf("%s: nothing measured\n", what);
        return;
    }
    std::sort(errorsMs.begin(), errorsMs.end());
    const auto at = [&errorsMs](double q) {
        return errorsMs[std::min(errorsMs.size() - 1, static_cast<size_t>(q * static_cast<double>(errorsMs.size())))];
    };
    std::printf("| %s | %zu | %.3f | %.3f | %.3f | %llu |\n", what, errorsMs.size(), at(0.5), at(0.99),
                errorsMs.back(), static_cast<unsigned long long>(xruns));
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    const int notes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    JackServer server;
    std::string problem;
    if (!server.Start(problem)) {
        std::fprintf(stderr, "taps bench: %s\n", problem.c_str());
        return 1;
    }
    const double rate = JackServer::kRate;

    // 1. Stamping, on an output clock made of JACK's frames.
    uint32_t base = 0;
    MidiLink* linkPtr = nullptr;
    MidiLink link([&] {
        return 100.0 + static_cast<int32_t>(linkPtr->GetClient().FrameNow() - base) / rate;
    });
    linkPtr = &link;
    if (!link.Open("drovana")) {
        std::fprintf(stderr, "taps bench: %s\n", link.GetProblem().c_str());
        return 1;
    }
    base = link.GetClient().FrameNow();
    link.AnchorNow();
    std::vector<double> stamped;
    link.SetNoteHandler([&stamped](int, int, double seconds) { stamped.push_back(seconds); });
    JackProbe keyboard;
    if (!keyboard.Open("drovana:midi_in", "", problem)) {
        std::fprintf(stderr, "taps bench: %s\n", problem.c_str());
        return 1;
    }
    // Notes 17.3 ms apart on average, at every offset within a period.
    std::mt19937 random(7);
    std::uniform_int_distribution<uint32_t> gap(400, 1260);
    std::vector<MidiMessage> played;
    uint32_t frame = keyboard.FrameNow() + 9600;
    for (int i = 0; i < notes; ++i) {
        MidiMessage m = MidiMessage::Note(0, 0x99, 38, 100);
        m.m_frame = frame;
        played.push_back(m);
        frame += gap(random);
    }
    const uint64_t xrunsBefore = link.GetClient().GetXrunCount();
    keyboard.SendAt(played);
    while (static_cast<int32_t>(keyboard.LastPeriod() - played.back().m_frame) < 2 * static_cast<int32_t>(JackServer::kPeriod)) {
        link.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    link.Poll();
    std::vector<double> stampErrors;
    for (size_t i = 0; i < std::min(stamped.size(), played.size()); ++i) {
        const double truth = 100.0 + static_cast<int32_t>(played[i].m_frame - base) / rate;
        stampErrors.push_back(std::abs(stamped[i] - truth) * 1000.0);
    }
    std::printf("| measured | notes | p50 (ms) | p99 (ms) | max (ms) | xruns |\n|---|---|---|---|---|---|\n");
    Print("stamp of a note played in, output clock on JACK's frames", stampErrors,
          link.GetClient().GetXrunCount() - xrunsBefore);
    if (stamped.size() != played.size()) {
        std::printf("notes played %zu, received %zu\n", played.size(), stamped.size());
    }
    keyboard.Close();
    link.Close();

    // 2. The clock map, with the steady clock as the output clock: anchored
    // once, then read against JACK's frame time every 20 ms for 10 s.
    MidiLink steady(SteadySeconds);
    if (!steady.Open("drovana")) {
        std::fprintf(stderr, "taps bench: %s\n", steady.GetProblem().c_str());
        return 1;
    }
    steady.AnchorNow();
    std::vector<double> mapErrors;
    const uint64_t mapXruns = steady.GetClient().GetXrunCount();
    for (int i = 0; i < 500; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const double before = SteadySeconds();
        const uint32_t jack = steady.GetClient().FrameNow();
        const double after = SteadySeconds();
        const uint32_t mapped = steady.GetMap().JackFrameOf((before + after) / 2.0);
        mapErrors.push_back(std::abs(static_cast<int32_t>(mapped - jack)) / rate * 1000.0);
    }
    Print("clock map: output clock's frame against JACK's, 0-10 s after the anchor", mapErrors,
          steady.GetClient().GetXrunCount() - mapXruns);
    return 0;
}
