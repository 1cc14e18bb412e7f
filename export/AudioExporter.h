// SPDX-License-Identifier: MIT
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

    // What an export of a given length is written as and needs on the disk.
    struct Plan
    {
        // libsndfile's format: a WAV too long for RIFF's 32-bit sizes is
        // written as RF64 (the same samples, 64-bit sizes).
        int sndfileFormat = 0;
        bool rf64 = false;
        // The most the file takes: WAV and RF64 exactly, give or take the
        // header; FLAC at most the uncompressed size and its frame headers;
        // Ogg Vorbis at most kOggBytesPerSecond.
        uint64_t bytes = 0;
    };
    // Frames WAV's 32-bit sizes hold, header included (about 6 h 45 min of
    // 16-bit stereo at 44.1 kHz); a longer WAV is written as RF64.
    static int64_t MaxWavFrames(Format format);
    // Frames FLAC's 36-bit sample count holds (18 days at 44.1 kHz).
    static constexpr int64_t kMaxFlacFrames = (int64_t{1} << 36) - 1;
    // More than the Vorbis encoder at libsndfile's default quality writes for
    // a second of stereo, even of white noise (about 16 kB at 48 kHz).
    static constexpr uint64_t kOggBytesPerSecond = 64000;
    // Answers how frames at rate are written in format, or false, saying why,
    // when the format cannot hold them.
    static bool PlanFor(Format format, int rate, int64_t frames, Plan& plan, std::string& problem);

    // A render longer than this asks first in the window, and is refused on
    // the command line unless forced.
    static constexpr int64_t kLongSeconds = 3600;
    static bool IsLong(int64_t frames, int rate);
    // For messages: "7 h 6 min", "52 min 3 s", "4.0 s", "about 24 days".
    static std::string DurationText(int64_t frames, int rate);
    // For messages: "812 kB", "4.5 GB" (units of 1000).
    static std::string SizeText(uint64_t bytes);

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
    // says why, for the user (the caller names the file): a length the
    // format cannot hold, less free room on the disk than the Plan's bytes
    // (checked before any sample is written), or the system's reason for a
    // write that failed ("No space left on device").
    static Result Export(RhythmRenderer& renderer, const std::string& path, Format format,
                         const Progress& progress, std::string& problem);
};
