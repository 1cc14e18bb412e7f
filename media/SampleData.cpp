// SPDX-License-Identifier: MIT
#include "SampleData.h"

#include "RegularFile.h"

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <sstream>

namespace
{
// Turns a sound file into interleaved 16-bit stereo at the device rate. OpenSound does the checks
// that need only the header, and both CheckHeader and Load go through it, so they refuse the same
// files with the same text. Load then decodes in blocks, mixes each frame down with one pair of
// gains per channel, resamples the whole sound as float and rounds to 16 bits last.
// ConvertedFrames sets the length both for the limit check and for the resampler's output, so the
// two agree. Failures end as a filled LoadError, and a failed allocation while decoding is
// reported that way too.
constexpr float kMinus3dB = 0.70710678f;
constexpr sf_count_t kBlockFrames = 4096;
// SDL 2's resampler holds back this many frames (at the lower of the two
// rates) as its filter's look-ahead, and its flush does not give them back.
constexpr int64_t kResamplerLookAhead = 512;

// The share of one input channel in each output side; the zero defaults make a channel silent.
struct Gains
{
    float left = 0.0f;
    float right = 0.0f;
};

// Roles that get no gains here are dropped from the mix; DownmixGains steps in when that would
// leave nothing to hear.
Gains GainsOfRole(int role)
{
    switch (role) {
    case SF_CHANNEL_MAP_MONO:
        return {1.0f, 1.0f};
    case SF_CHANNEL_MAP_LEFT:
    case SF_CHANNEL_MAP_FRONT_LEFT:
        return {1.0f, 0.0f};
    case SF_CHANNEL_MAP_RIGHT:
    case SF_CHANNEL_MAP_FRONT_RIGHT:
        return {0.0f, 1.0f};
    case SF_CHANNEL_MAP_CENTER:
    case SF_CHANNEL_MAP_FRONT_CENTER:
    case SF_CHANNEL_MAP_REAR_CENTER:
    case SF_CHANNEL_MAP_TOP_CENTER:
    case SF_CHANNEL_MAP_TOP_FRONT_CENTER:
    case SF_CHANNEL_MAP_TOP_REAR_CENTER:
        return {kMinus3dB, kMinus3dB};
    case SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER:
    case SF_CHANNEL_MAP_REAR_LEFT:
    case SF_CHANNEL_MAP_SIDE_LEFT:
    case SF_CHANNEL_MAP_TOP_FRONT_LEFT:
    case SF_CHANNEL_MAP_TOP_REAR_LEFT:
        return {kMinus3dB, 0.0f};
    case SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER:
    case SF_CHANNEL_MAP_REAR_RIGHT:
    case SF_CHANNEL_MAP_SIDE_RIGHT:
    case SF_CHANNEL_MAP_TOP_FRONT_RIGHT:
    case SF_CHANNEL_MAP_TOP_REAR_RIGHT:
        return {0.0f, kMinus3dB};
    default: // LFE, ambisonic components, unknown
        return {};
    }
}

// How much of each channel goes to the left and to the right output.
std::vector<Gains> DownmixGains(SNDFILE* file, int channels)
{
    // A single channel goes to both sides whatever its map says. Past this point there are at
    // least two channels, since OpenSound refuses fewer than one, and the fallback below needs
    // both gains[0] and gains[1].
    if (channels == 1) {
        return {{1.0f, 1.0f}};
    }
    // Filled with an invalid role, so that channels without a map get zero gains unless the table
    // below names them.
    std::vector<int> roles(static_cast<std::size_t>(channels), SF_CHANNEL_MAP_INVALID);
    const bool mapped = sf_command(file, SFC_GET_CHANNEL_MAP_INFO, roles.data(),
                                   static_cast<int>(roles.size() * sizeof(int))) == SF_TRUE;
    if (!mapped) {
        // Six channels take the first six entries; the side pair is used only with eight.
        static const int kSurround[] = {SF_CHANNEL_MAP_FRONT_LEFT, SF_CHANNEL_MAP_FRONT_RIGHT,
                                        SF_CHANNEL_MAP_FRONT_CENTER, SF_CHANNEL_MAP_LFE,
                                        SF_CHANNEL_MAP_REAR_LEFT, SF_CHANNEL_MAP_REAR_RIGHT,
                                        SF_CHANNEL_MAP_SIDE_LEFT, SF_CHANNEL_MAP_SIDE_RIGHT};
        if (channels == 6 || channels == 8) {
            std::copy(kSurround, kSurround + channels, roles.begin());
        }
    }
    std::vector<Gains> gains(roles.size());
    std::transform(roles.begin(), roles.end(), gains.begin(), GainsOfRole);
    // A map may name only roles without gains, such as LFE alone. Such a file would play as
    // silence, so it falls back to its first two channels as well.
    const bool heard = std::any_of(gains.begin(), gains.end(), [](const Gains& g) { return g.left + g.right > 0.0f; });
    if ((!mapped && channels != 6 && channels != 8) || !heard) {
        std::fill(gains.begin(), gains.end(), Gains{});
        gains[0] = {1.0f, 0.0f};
        gains[1] = {0.0f, 1.0f};
    }
    return gains;
}

// Full scale is 32768, so a sample divided by 32768 comes back unchanged, while 1.0 gives 32768
// and is clamped to 32767. The clamp comes before the cast because converting an out-of-range
// float to an integer is undefined. It also catches loud downmixes: left, centre and left surround
// all at 1.0 add up to about 2.41.
int16_t ToSample(float value)
{
    const float scaled = std::nearbyint(value * 32768.0f);
    return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

// Converts interleaved float stereo to deviceRate and cuts it to exactly
// `wanted` frames. SDL keeps the end of the input as its filter's look-ahead
// even through a flush, so silence follows the sound into the converter and
// pushes all of it out.
bool Resample(std::vector<float>& stereo, int rate, int deviceRate, int64_t wanted)
{
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_F32SYS, SampleData::kChannels, rate, AUDIO_F32SYS, SampleData::kChannels, deviceRate);
    if (stream == nullptr) {
        return false;
    }
    // Counted in source frames. The rate ratio is rounded up, because when converting downwards
    // the look-ahead spans more source frames: 96000 to 48000 Hz gives 2 + 1 = 3, so 3072 frames,
    // which are 1536 at the device rate. From 44100 to 48000 Hz it is 1 + 1 = 2, so 2048 frames.
    const int64_t tailFrames = 2 * kResamplerLookAhead * ((rate + deviceRate - 1) / deviceRate + 1);
    const std::vector<float> silence(static_cast<std::size_t>(tailFrames) * SampleData::kChannels, 0.0f);
    const auto bytes = [](const std::vector<float>& v) { return static_cast<int>(v.size() * sizeof(float)); };
    std::vector<float> out(static_cast<std::size_t>(wanted) * SampleData::kChannels);
    // The order matters: sound, silence, flush, then read. The chain stops at the first failure.
    // Having more than `wanted` frames available is normal, as the silence is converted too; the
    // surplus is never read. Sizes are passed as int, which holds what Load decodes: 60 s at
    // 384000 Hz is 184,320,000 bytes.
    const bool ok = SDL_AudioStreamPut(stream, stereo.data(), bytes(stereo)) == 0 &&
                    SDL_AudioStreamPut(stream, silence.data(), bytes(silence)) == 0 &&
                    SDL_AudioStreamFlush(stream) == 0 && SDL_AudioStreamAvailable(stream) >= bytes(out) &&
                    SDL_AudioStreamGet(stream, out.data(), bytes(out)) == bytes(out);
    SDL_FreeAudioStream(stream);
    // On failure the caller's frames stay as they were.
    if (ok) {
        stereo.swap(out);
    }
    return ok;
}

struct FileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};

using SoundFile = std::unique_ptr<SNDFILE, FileCloser>;

// Answers false so that a check can fill error and leave in one statement; Fail does the same for
// functions that return a sample.
bool Refuse(SampleData::LoadError& error, SampleData::LoadResult result, const std::string& path,
            const std::string& reason)
{
    error.result = result;
    error.text = path + ": " + reason;
    return false;
}

std::shared_ptr<SampleData> Fail(SampleData::LoadError& error, SampleData::LoadResult result,
                                 const std::string& path, const std::string& reason)
{
    Refuse(error, result, path, reason);
    return nullptr;
}

// Fixed notation with one decimal: 75.26 becomes "75.3".
std::string Seconds(double seconds)
{
    std::ostringstream text;
    text.precision(1);
    text << std::fixed << seconds;
    return text.str();
}

// Opens source (the file at utf8Path) as a sound and checks what its header
// says, before anything is decoded or allocated for it: false, with error
// filled, when the file cannot play. The file reads through source's
// descriptor, so source outlives it.
bool OpenSound(const RegularFile& source, const std::string& utf8Path, int deviceRate, SoundFile& file,
               SF_INFO& info, SampleData::LoadError& error)
{
    using R = SampleData::LoadResult;
    switch (source.GetStatus()) {
    case RegularFile::Status::Ok:
        break;
    case RegularFile::Status::Missing:
        return Refuse(error, R::FileNotFound, utf8Path, source.Reason());
    case RegularFile::Status::NotRegular:
        return Refuse(error, R::NotRegularFile, utf8Path, source.Reason());
    case RegularFile::Status::Unreadable:
        return Refuse(error, R::ReadError, utf8Path, source.Reason());
    }

    info = SF_INFO{};
    // SF_FALSE leaves closing the descriptor to source; otherwise it would be closed twice.
    file.reset(sf_open_fd(source.Descriptor(), SFM_READ, &info, SF_FALSE));
    if (!file) {
        // There is no handle after a failed open, so the null argument asks libsndfile for the
        // error of that last attempt.
        return Refuse(error, R::UnknownFormat, utf8Path,
                      std::string("is not a sound file that can be read (") + sf_strerror(nullptr) + ")");
    }
    if (info.channels < 1 || deviceRate <= 0) {
        return Refuse(error, R::UnknownFormat, utf8Path, "has no channels");
    }
    if (info.samplerate < SampleData::kMinSourceRate || info.samplerate > SampleData::kMaxSourceRate) {
        return Refuse(error, R::UnsupportedRate, utf8Path,
                      "has a sample rate of " + std::to_string(info.samplerate) + " Hz; rates from " +
                          std::to_string(SampleData::kMinSourceRate) + " to " +
                          std::to_string(SampleData::kMaxSourceRate) + " Hz play");
    }
    // The limit is compared in device frames. At 48000 Hz it is 2,880,000: a 44100 Hz file of
    // 2,646,000 frames just fits, and one frame more is refused.
    const int64_t frames = SampleData::ConvertedFrames(info.frames, info.samplerate, deviceRate);
    if (frames > static_cast<int64_t>(SampleData::kMaxSeconds) * deviceRate) {
        return Refuse(error, R::TooLong, utf8Path,
                      "lasts " + Seconds(static_cast<double>(info.frames) / info.samplerate) + " s; sounds up to " +
                          std::to_string(SampleData::kMaxSeconds) + " s play");
    }
    return true;
}
} // namespace

// Adding half of rate before the division rounds to nearest: 1000 frames from 44100 to 48000 Hz
// are 48,022,050 / 44100, so 1088. One frame from 384000 to 8000 Hz would round to 0 and is raised
// to 1.
int64_t SampleData::ConvertedFrames(int64_t frames, int rate, int deviceRate)
{
    if (frames <= 0 || rate <= 0 || deviceRate <= 0) {
        return 0;
    }
    if (rate == deviceRate) {
        return frames;
    }
    // Tests whether the product below would overflow. The largest value is returned instead, which
    // OpenSound then refuses as too long.
    if (frames > (std::numeric_limits<int64_t>::max() - rate) / deviceRate) {
        return std::numeric_limits<int64_t>::max();
    }
    return std::max<int64_t>(1, (frames * deviceRate + rate / 2) / rate);
}

// Works on a float copy, so this sample is unchanged whether or not the conversion succeeds. With
// equal rates or no frames the resampler is skipped and the result holds the same samples.
std::shared_ptr<SampleData> SampleData::Resampled(int rate, int newRate) const
{
    if (rate <= 0 || newRate <= 0) {
        return nullptr;
    }
    try {
        std::vector<float> stereo(m_frames.size());
        std::transform(m_frames.begin(), m_frames.end(), stereo.begin(),
                       [](int16_t sample) { return static_cast<float>(sample) / 32768.0f; });
        const auto frames = static_cast<int64_t>(FrameCount());
        if (rate != newRate && frames > 0 && !Resample(stereo, rate, newRate, ConvertedFrames(frames, rate, newRate))) {
            return nullptr;
        }
        std::vector<int16_t> samples(stereo.size());
        std::transform(stereo.begin(), stereo.end(), samples.begin(), ToSample);
        return std::make_shared<SampleData>(std::move(samples));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool SampleData::CheckHeader(const std::string& utf8Path, int deviceRate, LoadError& error)
{
    error = LoadError{};
    // Declared before file so that it is destroyed after it: libsndfile closes while the
    // descriptor is still open. Load keeps the same order.
    RegularFile source(utf8Path);
    SoundFile file;
    SF_INFO info{};
    return OpenSound(source, utf8Path, deviceRate, file, info, error);
}

std::shared_ptr<SampleData> SampleData::Load(const std::string& utf8Path, int deviceRate, LoadError& error)
{
    error = LoadError{};
    RegularFile source(utf8Path);
    SoundFile file;
    SF_INFO info{};
    if (!OpenSound(source, utf8Path, deviceRate, file, info, error)) {
        return nullptr;
    }

    try {
        const std::vector<Gains> gains = DownmixGains(file.get(), info.channels);
        std::vector<float> block(static_cast<std::size_t>(kBlockFrames) * gains.size());
        std::vector<float> stereo;
        // The frame count comes from the header, but OpenSound has already limited it by duration.
        stereo.reserve(static_cast<std::size_t>(info.frames) * kChannels);
        // libsndfile scales every sample format it reads to -1..1 here.
        for (sf_count_t read = 0; read < info.frames;) {
            // Counts are in frames, not single values; block has room for kBlockFrames frames of
            // every channel.
            const sf_count_t got = sf_readf_float(file.get(), block.data(), std::min(kBlockFrames, info.frames - read));
            if (got <= 0) {
                break;
            }
            for (sf_count_t f = 0; f < got; ++f) {
                const float* in = &block[static_cast<std::size_t>(f) * gains.size()];
                float left = 0.0f;
                float right = 0.0f;
                for (std::size_t c = 0; c < gains.size(); ++c) {
                    left += in[c] * gains[c].left;
                    right += in[c] * gains[c].right;
                }
                stereo.push_back(left);
                stereo.push_back(right);
            }
            read += got;
        }
        // The loop ends early both for a short file and for a decoding error; only this check
        // tells them apart.
        if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
            return Fail(error, LoadResult::ReadError, utf8Path, std::string("could not be read (") +
                                                                    sf_strerror(file.get()) + ")");
        }
        // A file shorter than its header said plays what it has.
        const int64_t got = static_cast<int64_t>(stereo.size() / kChannels);
        // Based on the frames really decoded, not on the header, so a short file is not stretched
        // or padded.
        const int64_t wanted = ConvertedFrames(got, info.samplerate, deviceRate);
        if (info.samplerate != deviceRate && got > 0 && !Resample(stereo, info.samplerate, deviceRate, wanted)) {
            return Fail(error, LoadResult::ReadError, utf8Path,
                        std::string("could not be converted to the output rate (") + SDL_GetError() + ")");
        }
        std::vector<int16_t> samples(stereo.size());
        std::transform(stereo.begin(), stereo.end(), samples.begin(), ToSample);
        return std::make_shared<SampleData>(std::move(samples));
    } catch (const std::bad_alloc&) {
        return Fail(error, LoadResult::OutOfMemory, utf8Path, "does not fit in memory");
    }
}
