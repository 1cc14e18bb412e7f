#pragma once

#include <cstdio>
#include <string>

struct Rhythm;

// The exports the command line runs with no window and no display:
//   drovana --export-audio OUT.(wav|flac|ogg) RHYTHM.dv
//   drovana --export-midi OUT.mid RHYTHM.dv
//   drovana --export-picture OUT.(png|svg) RHYTHM.dv
// Each answers the process's exit code: 0 when OUT was written, 1 when it
// was not, with the reason on err naming the file.
class CommandLineExport
{
public:
    enum class Kind
    {
        Audio,
        Midi,
        Picture,
    };

    // Reads the rhythm file and hands it to the export of kind.
    static int Run(Kind kind, const std::string& outPath, const std::string& rhythmPath, FILE* err);

    // One function per format, each given the rhythm read from rhythmPath.
    static int ExportAudio(const std::string& outPath, const Rhythm& rhythm, FILE* err);
    static int ExportMidi(const std::string& outPath, const std::string& rhythmPath, const Rhythm& rhythm, FILE* err);
    static int ExportPicture(const std::string& outPath, const std::string& rhythmPath, const Rhythm& rhythm,
                             FILE* err);

    // Exit codes.
    static constexpr int kWritten = 0;
    static constexpr int kFailed = 1;
};
