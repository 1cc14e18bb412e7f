// SPDX-License-Identifier: MIT
#include "AudioExporter.h"

#include "AtomicFileWriter.h"
#include "Mixer.h"
#include "RhythmRenderer.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

// Compares from the last character backwards and lowers only the path's characters, so ending must
// be given in lower case: "Take.WAV" matches ".wav", but nothing would match ".WAV".
bool EndsWith(const std::string& path, const std::string& ending)
{
    // Without this check the comparison would run past the start of a path shorter than the
    // ending.
    if (path.size() < ending.size()) {
        return false;
    }
    return std::equal(ending.rbegin(), ending.rend(), path.rbegin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

// Room kept for a WAV or RF64 header and the FLAC metadata: libsndfile
// writes 44 to about 100 bytes for ours.
constexpr uint64_t kHeaderBytes = 4096;
// RIFF keeps its sizes in 32-bit fields, so a plain WAV cannot describe more than this.
constexpr uint64_t kMaxRiffBytes = 0xFFFFFFFFu;
// A FLAC frame that does not compress is stored as it is, with a header and
// footer of at most this many bytes per block of at most this many frames.
constexpr uint64_t kFlacFrameOverhead = 32;
constexpr uint64_t kFlacMinBlockFrames = 1024;

// For FLAC this is the uncompressed 16-bit size, which PlanFor uses as the worst case.
uint64_t BytesPerFrame(AudioExporter::Format format)
{
    return format == AudioExporter::Format::Wav24 ? 3 * Mixer::kChannels : 2 * Mixer::kChannels;
}

// libsndfile writes to the temporary file through these, so that a write
// that fails is seen with the system's own reason: the Ogg Vorbis writer
// does not report one.
struct Output
{
    // Borrowed from the AtomicFileWriter; none of these callbacks closes it.
    int fd = -1;
    int error = 0; // errno of the first failing call
};

sf_count_t OutputLength(void* data)
{
    struct stat info = {};
    return ::fstat(static_cast<Output*>(data)->fd, &info) == 0 ? info.st_size : -1;
}

// libsndfile passes whence as SEEK_SET, SEEK_CUR or SEEK_END, so it can go straight to lseek,
// whose result is the new position or -1.
sf_count_t OutputSeek(sf_count_t offset, int whence, void* data)
{
    return ::lseek(static_cast<Output*>(data)->fd, offset, whence);
}

sf_count_t OutputTell(void* data)
{
    return ::lseek(static_cast<Output*>(data)->fd, 0, SEEK_CUR);
}

// Gathers short reads until count bytes are there; end of file or an error ends the loop, and the
// caller sees a count smaller than it asked for.
sf_count_t OutputRead(void* buffer, sf_count_t count, void* data)
{
    auto* output = static_cast<Output*>(data);
    sf_count_t done = 0;
    while (done < count) {
        const ssize_t read = ::read(output->fd, static_cast<char*>(buffer) + done, static_cast<size_t>(count - done));
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read <= 0) {
            break;
        }
        done += read;
    }
    return done;
}

// Writes the rest after a short write and returns fewer than count bytes only on failure, leaving
// the reason in Output::error for Export to report.
sf_count_t OutputWrite(const void* buffer, sf_count_t count, void* data)
{
    auto* output = static_cast<Output*>(data);
    sf_count_t done = 0;
    while (done < count) {
        const ssize_t written =
            ::write(output->fd, static_cast<const char*>(buffer) + done, static_cast<size_t>(count - done));
        // A signal arrived before any byte was written; the same piece is tried again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // Only the first failure is kept, since later calls may fail for reasons that follow
            // from it. A write of 0 bytes sets no errno, so EIO stands in and error still becomes
            // nonzero.
            if (output->error == 0) {
                output->error = written < 0 ? errno : EIO;
            }
            break;
        }
        done += written;
    }
    return done;
}

std::string OneDecimal(double value, const char* unit)
{
    char text[64];
    std::snprintf(text, sizeof text, value < 10 ? "%.1f %s" : "%.0f %s", value, unit);
    return text;
}

// A value outside the enum gives 0, which sf_format_check in Export refuses.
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
    return 0;
}

} // namespace

// A ".wav" path always gives 16 bits; a caller that wants Wav24 has to choose it itself. On false,
// format is left as it was.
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

// Header room is taken off first and the division rounds down, so the last frame counted fits
// whole. With 4 bytes per frame that is (4294967295 - 4096) / 4 = 1073740799 frames.
int64_t AudioExporter::MaxWavFrames(Format format)
{
    return static_cast<int64_t>((kMaxRiffBytes - kHeaderBytes) / BytesPerFrame(format));
}

// Picks the libsndfile format and an upper estimate of the file's size without touching the disk.
// On false, problem holds the reason and plan is not to be used.
bool AudioExporter::PlanFor(Format format, int rate, int64_t frames, Plan& plan, std::string& problem)
{
    plan = Plan();
    plan.sndfileFormat = SndfileFormat(format);
    // Must come before the cast to unsigned and the division by rate below: a negative count would
    // turn huge, and a zero rate would divide by zero.
    if (rate <= 0 || frames < 0) {
        problem = "there is nothing to write";
        return false;
    }
    if (frames >= RhythmRenderer::kMaxFrames) {
        problem = "the audio would last longer than any audio file can hold";
        return false;
    }
    if (format == Format::Flac && frames > kMaxFlacFrames) {
        problem = "the audio would last " + DurationText(frames, rate) +
                  ": a FLAC file holds at most 2^36 frames (18 days at 44.1 kHz); export it as WAV or Ogg Vorbis";
        return false;
    }
    const uint64_t count = static_cast<uint64_t>(frames);
    switch (format) {
    case Format::Wav16:
    case Format::Wav24:
        plan.rf64 = frames > MaxWavFrames(format);
        // RF64 has 64-bit sizes. Only the container changes; the submask carries the 16- or 24-bit
        // sample type over.
        if (plan.rf64) {
            plan.sndfileFormat = SF_FORMAT_RF64 | (plan.sndfileFormat & SF_FORMAT_SUBMASK);
        }
        plan.bytes = count * BytesPerFrame(format) + kHeaderBytes;
        break;
    case Format::Flac:
        // Assumes that nothing compresses and that blocks are as short as expected, which gives
        // the most overhead: 44100 frames make 44100 / 1024 + 1 = 44 blocks, or 1408 bytes on top
        // of the samples.
        plan.bytes = count * BytesPerFrame(format) + (count / kFlacMinBlockFrames + 1) * kFlacFrameOverhead +
                     kHeaderBytes;
        break;
    case Format::OggVorbis:
        // The + 1 covers a started second: 90.5 s is counted as 91.
        plan.bytes = (count / static_cast<uint64_t>(rate) + 1) * kOggBytesPerSecond + kHeaderBytes;
        break;
    }
    return true;
}

bool AudioExporter::IsLong(int64_t frames, int rate)
{
    return rate > 0 && frames > kLongSeconds * rate;
}

// At 44100 Hz, 3969000 frames are 90 seconds and give "1 min 30 s". Each larger unit drops the
// smaller remainder, except days, which are rounded.
std::string AudioExporter::DurationText(int64_t frames, int rate)
{
    if (rate <= 0 || frames < 0) {
        return "no time";
    }
    if (frames >= RhythmRenderer::kMaxFrames) {
        return "longer than any audio file can hold";
    }
    const int64_t seconds = frames / rate;
    if (seconds < 60) {
        return OneDecimal(static_cast<double>(frames) / rate, "s");
    }
    const int64_t minutes = seconds / 60;
    const int64_t hours = minutes / 60;
    if (hours >= 48) {
        // Adding 12 hours rounds to the nearest day: 59 h gives 2 days, 60 h gives 3. From 48 h on
        // the result is at least 2, so the plural always fits.
        return "about " + std::to_string((hours + 12) / 24) + " days";
    }
    if (hours > 0) {
        return std::to_string(hours) + " h " + std::to_string(minutes % 60) + " min";
    }
    return std::to_string(minutes) + " min " + std::to_string(seconds % 60) + " s";
}

std::string AudioExporter::SizeText(uint64_t bytes)
{
    static const char* const kUnits[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
    if (bytes < 1000) {
        return std::to_string(bytes) + " bytes";
    }
    double value = static_cast<double>(bytes) / 1000;
    size_t unit = 0;
    // The limit is 999.5 and not 1000 because OneDecimal would round such a value up to "1000 kB";
    // 999600 bytes become "1.0 MB" instead. The second condition stops at the last unit.
    while (value >= 999.5 && unit + 1 < std::size(kUnits)) {
        value /= 1000;
        ++unit;
    }
    return OneDecimal(value, kUnits[unit]);
}

// Renders from the renderer's current position to its end without rewinding it. The target path is
// handed over only by Commit at the end; problem is set on Failed, not on Cancelled.
AudioExporter::Result AudioExporter::Export(RhythmRenderer& renderer, const std::string& path, Format format,
                                            const Progress& progress, std::string& problem)
{
    Plan plan;
    if (!PlanFor(format, renderer.GetRate(), renderer.GetTotalFrames(), plan, problem)) {
        return Result::Failed;
    }
    AtomicFileWriter file;
    if (!file.Open(path, problem)) {
        return Result::Failed;
    }
    SF_INFO info = {};
    info.samplerate = renderer.GetRate();
    info.channels = Mixer::kChannels;
    info.format = plan.sndfileFormat;
    if (!sf_format_check(&info)) {
        problem = std::string("this build cannot write ") + FormatName(format) + (plan.rf64 ? " as RF64" : "") +
                  " at " + std::to_string(info.samplerate) + " Hz";
        return Result::Failed;
    }
    // The room is checked where the bytes go: the temporary file's disk.
    struct statvfs disk = {};
    // If the file system cannot be asked, the export goes on and a full disk shows up as a write
    // error.
    if (::fstatvfs(file.Descriptor(), &disk) == 0) {
        // f_bavail counts the blocks open to ordinary users, in units of f_frsize; widening first
        // keeps the product in 64 bits.
        const uint64_t room = static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize;
        if (plan.bytes > room) {
            problem = "there is not enough room on the disk: " +
                      DurationText(renderer.GetTotalFrames(), info.samplerate) + " of " + FormatName(format) +
                      " needs up to " + SizeText(plan.bytes) + ", and " + SizeText(room) + " is free";
            return Result::Failed;
        }
    }
    // libsndfile keeps a pointer to this until sf_close, so it has to outlive sound.
    Output output;
    output.fd = file.Descriptor();
    SF_VIRTUAL_IO io = {OutputLength, OutputSeek, OutputRead, OutputWrite, OutputTell};
    // The descriptor stays the writer's: it flushes and closes it on Commit.
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &output);
    if (sound == nullptr) {
        problem = std::string("cannot start the audio file: ") +
                  (output.error != 0 ? std::strerror(output.error) : sf_strerror(nullptr));
        return Result::Failed;
    }
    // The 16-bit mix goes into 24-bit files unchanged (scaled exactly).
    std::vector<int16_t> block(static_cast<size_t>(kBlockFrames) * Mixer::kChannels);
    Result result = Result::Written;
    while (!renderer.IsDone()) {
        const int frames = renderer.Render(block.data(), kBlockFrames);
        // The system's error is checked as well as the count, because an encoder may report all
        // frames taken although its bytes did not reach the disk.
        if (sf_writef_short(sound, block.data(), frames) != frames || output.error != 0) {
            problem = std::string("cannot write the audio: ") +
                      (output.error != 0 ? std::strerror(output.error) : sf_strerror(sound));
            result = Result::Failed;
            break;
        }
        // Asked after each block, the last one included, so a false there still cancels the
        // export. An empty progress is allowed.
        if (progress && !progress(renderer.GetRenderedFrames(), renderer.GetTotalFrames())) {
            result = Result::Cancelled;
            break;
        }
    }
    // Closing writes what the encoder still holds and the header's sizes.
    if ((sf_close(sound) != 0 || output.error != 0) && result == Result::Written) {
        // sf_close stands first in the condition so that it runs after a failure or cancellation
        // too; the test of result then keeps the earlier outcome and message.
        problem = std::string("cannot finish the audio file") +
                  (output.error != 0 ? std::string(": ") + std::strerror(output.error) : std::string());
        result = Result::Failed;
    }
    if (result != Result::Written) {
        file.Abandon();
        return result;
    }
    // Commit has to follow sf_close, which still writes through the descriptor that Commit closes.
    return file.Commit(problem) ? Result::Written : Result::Failed;
}
