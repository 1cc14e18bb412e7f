#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One decoded sample, already in the output's format: interleaved signed
// 16-bit stereo at the device rate, so that playing it only mixes.
class SampleData
{
public:
    static constexpr int kChannels = 2;

    // Why a decode failed; the audio layer maps these to its error codes.
    enum class LoadResult
    {
        Ok,
        FileNotFound,
        UnknownFormat,
        ReadError,
        OutOfMemory,
    };

    // Decodes the file at utf8Path (WAV, FLAC, OGG and whatever else
    // libsndfile reads) and converts it once to stereo at deviceRate.
    // Answers null and sets result when it cannot.
    static std::shared_ptr<SampleData> Load(const std::string& utf8Path, int deviceRate, LoadResult& result);

    // Builds a sample from interleaved frames of the given channel count and
    // rate; the same conversion as Load.
    static std::shared_ptr<SampleData> FromFrames(const std::vector<int16_t>& interleaved, int channels, int rate,
                                                  int deviceRate, LoadResult& result);

    explicit SampleData(std::vector<int16_t> stereoFrames) : m_frames(std::move(stereoFrames)) {}

    std::size_t FrameCount() const { return m_frames.size() / kChannels; }
    const int16_t* Frames() const { return m_frames.data(); }

private:
    std::vector<int16_t> m_frames;
};
