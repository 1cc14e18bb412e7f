// SPDX-License-Identifier: MIT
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
    // Files outside these rates are refused: a header that claims 1 Hz would
    // otherwise turn a few kilobytes into gigabytes at the device rate.
    static constexpr int kMinSourceRate = 1000;
    static constexpr int kMaxSourceRate = 384000;
    // The longest sample accepted, measured after conversion.
    static constexpr int kMaxSeconds = 60;

    // Why a decode failed; the audio layer maps these to its error codes.
    enum class LoadResult
    {
        Ok,
        FileNotFound,
        NotRegularFile,
        UnknownFormat,
        UnsupportedRate,
        TooLong,
        ReadError,
        OutOfMemory,
    };

    struct LoadError
    {
        LoadResult result = LoadResult::Ok;
        // "<path>: <reason>" for the user; empty when the load succeeded.
        std::string text;
    };

    // Decodes the regular file at utf8Path (WAV, FLAC, OGG and whatever else
    // libsndfile reads, at any sample format it reads) and converts it once
    // to stereo at deviceRate. The converted length is ConvertedFrames of the
    // file's length. Answers null and fills error when it cannot.
    //
    // Channels become stereo by their role: the file's channel map when it
    // has one, else mono, stereo, 5.1 (L R C LFE Ls Rs) and 7.1 (L R C LFE
    // Ls Rs Sl Sr) in WAV order. Front left and right pass unchanged, centre
    // goes to both sides and surrounds to their side at -3 dB, the LFE is left
    // out, and the sum is clamped to 16 bits. Other channel counts without a
    // map play their first two channels as left and right.
    static std::shared_ptr<SampleData> Load(const std::string& utf8Path, int deviceRate, LoadError& error);
    // Reads only the file's header: the checks Load makes before it decodes
    // anything (a regular file, a sound libsndfile reads, its channels, rate
    // and length), with Load's result and text when one fails. True when
    // Load would go on to decode; a sound that breaks off further in is
    // only found by decoding it.
    static bool CheckHeader(const std::string& utf8Path, int deviceRate, LoadError& error);

    // Frames after converting `frames` at `rate` to `deviceRate`: the exact
    // duration rounded to the nearest frame (halves up), but at least one
    // frame when the file has any, so that no sound vanishes.
    static int64_t ConvertedFrames(int64_t frames, int rate, int deviceRate);

    explicit SampleData(std::vector<int16_t> stereoFrames) : m_frames(std::move(stereoFrames)) {}

    // The same sound converted from rate to newRate (ConvertedFrames long),
    // as a new sample; null when it cannot be converted.
    std::shared_ptr<SampleData> Resampled(int rate, int newRate) const;
    // Takes over other's frames and gives it this one's, so that every
    // holder of this sample hears the converted sound. Only while no voice
    // plays it (the device is closed).
    void Swap(SampleData& other) { m_frames.swap(other.m_frames); }

    std::size_t FrameCount() const { return m_frames.size() / kChannels; }
    const int16_t* Frames() const { return m_frames.data(); }

private:
    std::vector<int16_t> m_frames;
};
