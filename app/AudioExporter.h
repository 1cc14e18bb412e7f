#pragma once

#include <cstdint>
#include <functional>
#include <string>

class RhythmRenderer;

// Writes what a RhythmRenderer renders to an audio file with libsndfile, in
// a temporary file beside the target that takes the target's name only once
// the whole render is written: a cancelled or failed export leaves no file
// (and an older file of that name as it was).
class AudioExporter
{
public:
    enum class Format
    {
        Wav16,
        Wav24,
        Flac,
        OggVorbis,
    };

    enum class Result
    {
        Written,
        Cancelled,
        Failed,
    };

    // The two rates offered.
    static constexpr int kRate44100 = 44100;
    static constexpr int kRate48000 = 48000;

    // Frames rendered and written per step, between two progress reports.
    static constexpr int kBlockFrames = 4096;

    // Told after every block: frames written so far and in all. Answering
    // false cancels the export.
    using Progress = std::function<bool(int64_t done, int64_t total)>;

    // The format a file name asks for by its ending (".wav" is 16-bit WAV,
    // ".flac", ".ogg"; any letter case); false for any other.
    static bool FormatOfPath(const std::string& path, Format& format);
    // "WAV 16-bit", "FLAC", ... for messages and the dialog.
    static const char* FormatName(Format format);

    // Renders the whole of renderer (prepared) into path. On Failed, problem
    // says why, for the user (the caller names the file).
    static Result Export(RhythmRenderer& renderer, const std::string& path, Format format,
                         const Progress& progress, std::string& problem);
};
