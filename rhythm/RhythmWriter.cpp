// SPDX-License-Identifier: MIT
#include "RhythmWriter.h"

#include "AtomicFileWriter.h"
#include "RhythmExtras.h"

#include <cstdio>

namespace
{

void AppendLine(std::string& out, int value)
{
    // Room for the longest 32-bit value, "-2147483648", which takes 11 characters and the
    // terminating null.
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%d", value);
    out.append(digits, static_cast<std::size_t>(length));
    out += "\r\n";
}

bool IsWritable(const WheelRhythm& wheel)
{
    // The icon list sets the slot count. Samples and volumes may be longer, but not shorter, as
    // Format indexes all three by icon.
    const std::size_t slots = wheel.m_icons.size();
    return !wheel.m_skipped && slots >= static_cast<std::size_t>(kMinSlotCount) &&
           slots <= static_cast<std::size_t>(kMaxSlotCount) && wheel.m_samples.size() >= slots &&
           wheel.m_volumes.size() >= slots;
}

} // namespace

bool RhythmWriter::Format(const Rhythm& rhythm, std::string& out)
{
    const std::size_t wheels = rhythm.m_wheels.size();
    if (wheels < static_cast<std::size_t>(kMinWheelCount) || wheels > static_cast<std::size_t>(kMaxWheelCount)) {
        return false;
    }
    // Every check comes before the first line is built, so a refused rhythm leaves out as it was.
    for (const WheelRhythm& wheel : rhythm.m_wheels) {
        if (!IsWritable(wheel)) {
            return false;
        }
    }
    if (!RhythmExtras::IsWritable(rhythm)) {
        return false;
    }
    std::string text;
    AppendLine(text, static_cast<int>(wheels));
    AppendLine(text, rhythm.m_tempo);
    for (const WheelRhythm& wheel : rhythm.m_wheels) {
        AppendLine(text, static_cast<int>(wheel.m_icons.size()));
        AppendLine(text, wheel.m_loopCount);
        // Stops at the icon count: a wheel of 4 icons and 6 samples writes 4 triplets, and the two
        // extra samples stay out of the file.
        for (std::size_t j = 0; j < wheel.m_icons.size(); ++j) {
            AppendLine(text, wheel.m_icons[j]);
            AppendLine(text, wheel.m_samples[j]);
            AppendLine(text, wheel.m_volumes[j]);
        }
    }
    RhythmExtras::Format(rhythm, text);
    out = std::move(text);
    return true;
}

bool RhythmWriter::Write(const std::string& path, const Rhythm& rhythm)
{
    std::string problem;
    return Write(path, rhythm, problem);
}

bool RhythmWriter::Write(const std::string& path, const Rhythm& rhythm, std::string& problem)
{
    std::string text;
    // The whole text exists before the file is touched, so a rhythm that cannot be formatted never
    // reaches Replace.
    if (!Format(rhythm, text)) {
        problem = "the rhythm has a wheel a file cannot hold (1 to 5 wheels of 1 to 16 slots)";
        return false;
    }
    return AtomicFileWriter::Replace(path, text, problem);
}
