#include "SampleData.h"

#include <SDL.h>
#include <sndfile.h>

#include <cstdio>
#include <new>

namespace
{
// Files that cannot be opened are told apart from files that are there but
// are no audio: the caller reports "File not found" or "Unknown file format".
bool FileExists(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

// Mono is doubled; more than two channels keep the first two (front left and
// right in every common layout).
std::vector<int16_t> ToStereo(const std::vector<int16_t>& interleaved, int channels)
{
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    std::vector<int16_t> stereo(frames * SampleData::kChannels);
    for (std::size_t i = 0; i < frames; ++i) {
        const int16_t* in = &interleaved[i * static_cast<std::size_t>(channels)];
        stereo[2 * i] = in[0];
        stereo[2 * i + 1] = channels > 1 ? in[1] : in[0];
    }
    return stereo;
}

bool Resample(std::vector<int16_t>& stereo, int rate, int deviceRate)
{
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, SampleData::kChannels, rate, AUDIO_S16SYS, SampleData::kChannels, deviceRate);
    if (stream == nullptr) {
        return false;
    }
    bool ok = SDL_AudioStreamPut(stream, stereo.data(), static_cast<int>(stereo.size() * sizeof(int16_t))) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    std::vector<int16_t> out;
    if (ok) {
        const int available = SDL_AudioStreamAvailable(stream);
        out.resize(static_cast<std::size_t>(available) / sizeof(int16_t));
        const int got = SDL_AudioStreamGet(stream, out.data(), available);
        ok = got >= 0;
        if (ok) {
            out.resize(static_cast<std::size_t>(got) / sizeof(int16_t));
            out.resize(out.size() - out.size() % SampleData::kChannels);
        }
    }
    SDL_FreeAudioStream(stream);
    if (ok) {
        stereo.swap(out);
    }
    return ok;
}
} // namespace

std::shared_ptr<SampleData> SampleData::FromFrames(const std::vector<int16_t>& interleaved, int channels, int rate,
                                                   int deviceRate, LoadResult& result)
{
    if (channels < 1 || rate <= 0 || deviceRate <= 0) {
        result = LoadResult::UnknownFormat;
        return nullptr;
    }
    try {
        std::vector<int16_t> stereo = ToStereo(interleaved, channels);
        if (rate != deviceRate && !stereo.empty() && !Resample(stereo, rate, deviceRate)) {
            result = LoadResult::ReadError;
            return nullptr;
        }
        result = LoadResult::Ok;
        return std::make_shared<SampleData>(std::move(stereo));
    } catch (const std::bad_alloc&) {
        result = LoadResult::OutOfMemory;
        return nullptr;
    }
}

std::shared_ptr<SampleData> SampleData::Load(const std::string& utf8Path, int deviceRate, LoadResult& result)
{
    if (!FileExists(utf8Path)) {
        result = LoadResult::FileNotFound;
        return nullptr;
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(utf8Path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        result = LoadResult::UnknownFormat;
        return nullptr;
    }
    std::shared_ptr<SampleData> sample;
    try {
        std::vector<int16_t> interleaved(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
        const sf_count_t read = sf_readf_short(file, interleaved.data(), info.frames);
        if (read < 0) {
            result = LoadResult::ReadError;
        } else {
            interleaved.resize(static_cast<std::size_t>(read) * static_cast<std::size_t>(info.channels));
            sample = FromFrames(interleaved, info.channels, info.samplerate, deviceRate, result);
        }
    } catch (const std::bad_alloc&) {
        result = LoadResult::OutOfMemory;
    }
    sf_close(file);
    return sample;
}
