// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>

// The exports the command line runs with no window and no display:
//   drovana --export-audio OUT.(wav|flac|ogg) [--force] [--count-in] RHYTHM.dv
//   drovana --export-midi OUT.(mid|midi) RHYTHM.dv
//   drovana --export-picture OUT.(png|svg) RHYTHM.dv
// Each answers the process's exit code: 0 when OUT was written, 1 when it
// was not, with the reason on err naming the file. OUT is never the rhythm
// file itself (by any name). Audio that lasts over an hour
// (AudioExporter::kLongSeconds) is written only when forced. What the window
// would warn of when it opens the rhythm goes to err as well. SIGINT,
// SIGTERM and SIGHUP during an export remove its temporary file.
class CommandLineExport
{
public:
    enum class Kind
    {
        Audio,
        Midi,
        Picture,
    };

    // Starts the toolkit the export of kind needs and runs it. force: write
    // audio however long it lasts; countIn: the rhythm's count-in goes
    // before the wheels in the audio.
    static int Run(Kind kind, const std::string& outPath, const std::string& rhythmPath, bool force, FILE* err,
                   bool countIn = false);

    // One function per format. Each reads the rhythm file with the shipped
    // and the user's sound sets (CommandLineSounds), so that its named sounds
    // are found again; slots whose sound is gone are exported as rests and
    // named on err.
    static int ExportAudio(const std::string& outPath, const std::string& rhythmPath, bool force, FILE* err,
                           bool countIn = false);
    static int ExportMidi(const std::string& outPath, const std::string& rhythmPath, FILE* err);
    static int ExportPicture(const std::string& outPath, const std::string& rhythmPath, FILE* err);

    // Exit codes.
    static constexpr int kWritten = 0;
    static constexpr int kFailed = 1;
};
