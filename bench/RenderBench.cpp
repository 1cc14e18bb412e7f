// SPDX-License-Identifier: MIT
// Offline render speed: a 60 s rhythm of three wheels (4 slots in 4 beats,
// 3 in 4 and 5 in 4, 60 turns at 250 ms a beat, the shipped Acoustic Kit)
// rendered through RhythmRenderer at 44.1 and 48 kHz, alone and written as
// each export format. Reports processor time, times real time, and the
// process's peak resident memory. Prints, judges nothing.
//
// Usage: drovana_render_bench [output folder]   (run from the project folder;
// default /tmp)
#include "AudioExporter.h"
#include "RhythmRenderer.h"
#include "SoundCatalogue.h"

#include <wx/init.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr double kSeconds = 60.0;

// Counts processor time of all threads in the process and leaves out time spent waiting, so a slow
// disk does not lengthen a run. Only the difference between two readings means anything.
double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// On Linux ru_maxrss is in kilobytes and is a high-water mark that never falls, so it cannot be
// split between the runs.
long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

WheelRhythm Wheel(std::vector<int> samples, std::vector<int> volumes, int turn)
{
    WheelRhythm wheel;
    // The icons take their count from samples, so this must come before the next line moves that
    // vector away.
    wheel.m_icons.assign(samples.size(), 1);
    wheel.m_samples = std::move(samples);
    wheel.m_volumes = std::move(volumes);
    wheel.m_turnBeats = turn;
    wheel.m_loopCount = 60;
    return wheel;
}

} // namespace

int main(int argc, char** argv)
{
    // Keeps wxWidgets initialised until main returns, as there is no wxApp here to do it.
    wxInitializer init;
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    SoundSetArray sets;
    if (!LoadSoundCatalogue(sets, "Sounds/sounds.xml")) {
        std::fprintf(stderr, "cannot read Sounds/sounds.xml (run from the project folder)\n");
        return 1;
    }
    // Files of all sets go into one list in catalogue order, so reordering the catalogue changes
    // which file stands at a given position.
    std::vector<std::string> samples;
    for (const SoundSet& set : sets) {
        for (const Sound& sound : set.m_sounds) {
            samples.emplace_back(sound.m_sampleFile.fn_str());
        }
    }
    Rhythm rhythm;
    rhythm.m_tempo = 250;
    rhythm.m_wheels.push_back(Wheel({0, 2, 1, 2}, {255, 65, 255, 130}, 4));
    rhythm.m_wheels.push_back(Wheel({3, 4, 4}, {255, 130, 130}, 4));
    // Five slots share 4 beats of 250 ms, so each lasts 1000 / 5 = 200 ms, against 250 ms and
    // about 333 ms on the wheels above.
    rhythm.m_wheels.push_back(Wheel({5, -1, 6, 5, 7}, {255, 255, 130, 65, 255}, 4));

    struct Run
    {
        const char* label;
        int rate;
        bool write;
        AudioExporter::Format format;
        const char* file;
    };
    // Where write is false, the format and file name are never read.
    const Run runs[] = {
        {"render only", 44100, false, AudioExporter::Format::Wav16, ""},
        {"render only", 48000, false, AudioExporter::Format::Wav16, ""},
        {"WAV 16-bit", 44100, true, AudioExporter::Format::Wav16, "render-bench.wav"},
        {"WAV 24-bit", 48000, true, AudioExporter::Format::Wav24, "render-bench-24.wav"},
        {"FLAC", 44100, true, AudioExporter::Format::Flac, "render-bench.flac"},
        {"Ogg Vorbis", 44100, true, AudioExporter::Format::OggVorbis, "render-bench.ogg"},
    };
    std::printf("| Output | Rate | Prepare (s) | Render + write (CPU s) | × real time |\n");
    std::printf("|---|---|---|---|---|\n");
    for (const Run& run : runs) {
        // Read before the renderer is built, so its construction counts as preparation. Each run
        // builds its own renderer, at its own rate.
        const double begin = CpuSeconds();
        RhythmRenderer renderer(rhythm, false, run.rate);
        std::string problem;
        if (!renderer.Prepare(samples, problem)) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return 1;
        }
        const double prepared = CpuSeconds();
        if (run.write) {
            const std::string path = folder + "/" + run.file;
            if (AudioExporter::Export(renderer, path, run.format, nullptr, problem) !=
                AudioExporter::Result::Written) {
                std::fprintf(stderr, "%s: %s\n", path.c_str(), problem.c_str());
                return 1;
            }
            // Deleted before the closing clock reading, so the removal is part of the measured
            // time.
            std::remove(path.c_str());
        } else {
            // Two samples per frame. The block is overwritten on each pass and its content
            // dropped; the loop's condition does all the work and ends once no frames come back.
            std::vector<int16_t> block(AudioExporter::kBlockFrames * 2);
            while (renderer.Render(block.data(), AudioExporter::kBlockFrames) > 0) {
            }
        }
        const double done = CpuSeconds();
        // Length of the audio, not of the run: 2,646,000 frames at 44100 Hz are 60 s, and 3 s of
        // processor time for them would print as 20×. Preparation stays out of that factor.
        const double seconds = static_cast<double>(renderer.GetTotalFrames()) / run.rate;
        std::printf("| %s | %.1f kHz | %.3f | %.3f | %.0f× |\n", run.label, run.rate / 1000.0, prepared - begin,
                    done - prepared, seconds / (done - prepared));
        // Checked after the row is printed, so a rhythm that is too short still shows its figures
        // before the bench fails. Changing tempo, turn or loop count must keep the product at 60 s
        // or more: 60 × 4 × 0.25 s.
        if (seconds < kSeconds) {
            std::fprintf(stderr, "the rhythm is shorter than %.0f s\n", kSeconds);
            return 1;
        }
    }
    std::printf("\nPeak resident memory of the whole run: %.1f MB\n", PeakKilobytes() / 1024.0);
    return 0;
}
