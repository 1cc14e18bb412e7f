// SPDX-License-Identifier: MIT
#pragma once

// Small sample files and a captured output stream for the audio tests.

#include <sndfile.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace audiotest
{
constexpr int kRate = 44100;
constexpr int16_t kAmplitude = 16000;

// A folder of its own under the system's temporary folder, removed at the end.
class TempFolder
{
public:
    TempFolder()
    {
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("drovana-audio-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline std::vector<int16_t> ConstantFrames(int frames, int16_t value, int channels = 1)
{
    return std::vector<int16_t>(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), value);
}

inline bool WriteSound(const std::string& path, const std::vector<int16_t>& interleaved, int channels, int rate,
                       int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16)
{
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    // Float files get the same level as integer ones (x / 32768).
    sf_command(file, SFC_SET_SCALE_INT_FLOAT_WRITE, nullptr, SF_TRUE);
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
    const bool ok = sf_writef_short(file, interleaved.data(), frames) == frames;
    sf_close(file);
    return ok;
}

inline bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// Sends the device's output into a raw file (SDL's disk driver: signed 16-bit
// stereo, as opened). The driver is not paced in real time, so timing is
// checked in frames of this file, never against the wall clock.
class DiskOutput
{
public:
    explicit DiskOutput(const TempFolder& folder) : m_path(folder.File("output.raw"))
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_path.c_str(), 1);
        // About real time for 256-frame buffers.
        setenv("SDL_DISKAUDIODELAY", "5", 1);
    }

    // Interleaved stereo frames written so far (read after the device closed).
    std::vector<int16_t> Read() const
    {
        std::ifstream in(m_path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
        std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(samples.size() * sizeof(int16_t)),
                  reinterpret_cast<char*>(samples.data()));
        return samples;
    }

private:
    std::string m_path;
};

inline int16_t Left(const std::vector<int16_t>& stereo, std::size_t frame)
{
    return stereo[2 * frame];
}

// First frame at or after from whose left sample is not silent; -1 if none.
inline long FirstSound(const std::vector<int16_t>& stereo, std::size_t from = 0)
{
    for (std::size_t f = from; 2 * f < stereo.size(); ++f) {
        if (stereo[2 * f] != 0) {
            return static_cast<long>(f);
        }
    }
    return -1;
}

// First frame at or after from whose left sample is silent; -1 if none.
inline long FirstSilence(const std::vector<int16_t>& stereo, std::size_t from)
{
    for (std::size_t f = from; 2 * f < stereo.size(); ++f) {
        if (stereo[2 * f] == 0) {
            return static_cast<long>(f);
        }
    }
    return -1;
}
} // namespace audiotest
