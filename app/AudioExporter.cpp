/*
 * Pulls 16-bit blocks from a prepared renderer and has libsndfile encode them into the descriptor
 * of an AtomicFileWriter. The order at the end matters: sf_close completes the encoded data first,
 * and only then does Commit put the file in place or Abandon drop it. After each block the
 * progress callback may cancel, even after the last one. The other functions map formats to file
 * endings, names and libsndfile codes.
 */
#include "AudioExporter.h"

#include "AtomicFileWriter.h"
#include "Mixer.h"
#include "RhythmRenderer.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

bool EndsWith(const std::string& path, const std::string& ending)
{
    if (path.size() < ending.size()) {
        return false;
    }
    // Compares backwards from the last character. Only the path's letters are lowered, so ending
    // must be given in lower case. The size check above keeps the path's iterator in range.
    return std::equal(ending.rbegin(), ending.rend(), path.rbegin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

int SndfileFormat(AudioExporter::Format format)
{
    switch (format) {
    case AudioExporter::Format::Wav16:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case AudioExporter::Format::Wav24:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    case AudioExporter::Format::Flac:
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case AudioExporter::Format::OggVorbis:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    }
    // A value outside the enum gives 0, which sf_format_check turns down in Export.
    return 0;
}

} // namespace

bool AudioExporter::FormatOfPath(const std::string& path, Format& format)
{
    if (EndsWith(path, ".wav")) {
        format = Format::Wav16;
    } else if (EndsWith(path, ".flac")) {
        format = Format::Flac;
    } else if (EndsWith(path, ".ogg")) {
        format = Format::OggVorbis;
    } else {
        return false;
    }
    return true;
}

const char* AudioExporter::FormatName(Format format)
{
    switch (format) {
    case Format::Wav16:
        return "WAV 16-bit";
    case Format::Wav24:
        return "WAV 24-bit";
    case Format::Flac:
        return "FLAC";
    case Format::OggVorbis:
        return "Ogg Vorbis";
    }
    return "";
}

AudioExporter::Result AudioExporter::Export(RhythmRenderer& renderer, const std::string& path, Format format,
                                            const Progress& progress, std::string& problem)
{
    AtomicFileWriter file;
    if (!file.Open(path, problem)) {
        return Result::Failed;
    }
    SF_INFO info = {};
    info.samplerate = renderer.GetRate();
    info.channels = Mixer::kChannels;
    info.format = SndfileFormat(format);
    if (!sf_format_check(&info)) {
        problem = std::string("this build cannot write ") + FormatName(format) + " at " +
                  std::to_string(info.samplerate) + " Hz";
        return Result::Failed;
    }
    // The descriptor stays the writer's: it flushes and closes it on Commit.
    SNDFILE* sound = sf_open_fd(file.Descriptor(), SFM_WRITE, &info, SF_FALSE);
    if (sound == nullptr) {
        // With no handle to ask, sf_strerror(nullptr) tells why the last open failed.
        problem = std::string("cannot start the audio file: ") + sf_strerror(nullptr);
        return Result::Failed;
    }
    // The 16-bit mix goes into 24-bit files unchanged (scaled exactly).
    std::vector<int16_t> block(static_cast<size_t>(kBlockFrames) * Mixer::kChannels);
    Result result = Result::Written;
    while (!renderer.IsDone()) {
        const int frames = renderer.Render(block.data(), kBlockFrames);
        // This call counts frames, not single samples, so the result is compared with frames and
        // not with the block's size.
        if (sf_writef_short(sound, block.data(), frames) != frames) {
            problem = std::string("cannot write the audio: ") + sf_strerror(sound);
            result = Result::Failed;
            break;
        }
        if (progress && !progress(renderer.GetRenderedFrames(), renderer.GetTotalFrames())) {
            result = Result::Cancelled;
            break;
        }
    }
    // sf_close stands first in the condition so that it runs after a failure or a cancel too. Its
    // own error is reported only when nothing went wrong earlier, which keeps the first reason.
    if (sf_close(sound) != 0 && result == Result::Written) {
        problem = "cannot finish the audio file";
        result = Result::Failed;
    }
    if (result != Result::Written) {
        file.Abandon();
        return result;
    }
    return file.Commit(problem) ? Result::Written : Result::Failed;
}
