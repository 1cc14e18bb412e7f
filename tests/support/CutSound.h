// SPDX-License-Identifier: MIT
#pragma once

#include <sndfile.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// A second of a FLAC tone cut in half, as a copy that broke off leaves it:
// its header is whole and says how long the sound is, but decoding fails
// halfway.
inline bool WriteCutFlac(const std::string& path)
{
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = 44100;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    std::vector<short> frames(44100);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i] = static_cast<short>((i * 37) % 20000) - 10000;
    }
    const bool written = sf_writef_short(file, frames.data(), 44100) == 44100;
    sf_close(file);
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!written || error) {
        return false;
    }
    std::filesystem::resize_file(path, size / 2, error);
    return !error;
}
