#include "RhythmReader.h"

#include "LineCursor.h"
#include "RhythmExtras.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

bool IsLeadingBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

} // namespace

bool RhythmReader::ParseNumber(std::string_view line, int& value)
{
    std::size_t i = 0;
    while (i < line.size() && IsLeadingBlank(line[i])) {
        ++i;
    }
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) {
        negative = line[i] == '-';
        ++i;
    }
    if (i == line.size()) {
        return false;
    }
    // Accumulate towards the negative side, which holds INT_MIN as well.
    long long magnitude = 0;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (c < '0' || c > '9') {
            return false;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > static_cast<long long>(INT_MAX) + 1) {
            return false;
        }
    }
    if (!negative && magnitude > INT_MAX) {
        return false;
    }
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

bool RhythmReader::Parse(std::string_view text, Rhythm& out)
{
    if (text.size() > kMaxFileBytes) {
        return false;
    }
    LineCursor cursor(text);
    bool present = false;
    int wheelCount = 0;
    Rhythm rhythm;
    if (!cursor.NextNumber(present, wheelCount) || !cursor.NextNumber(present, rhythm.m_tempo)) {
        return false;
    }
    if (wheelCount < kMinWheelCount || wheelCount > kMaxWheelCount) {
        return false;
    }
    rhythm.m_wheels.resize(static_cast<std::size_t>(wheelCount));
    for (WheelRhythm& wheel : rhythm.m_wheels) {
        int slotCount = 0;
        bool slotPresent = false;
        bool loopPresent = false;
        const bool slotRead = cursor.NextNumber(slotPresent, slotCount);
        const bool loopRead = cursor.NextNumber(loopPresent, wheel.m_loopCount);
        if (!slotPresent || !loopPresent) {
            return false;
        }
        if (slotRead && (slotCount < kMinSlotCount || slotCount > kMaxSlotCount)) {
            return false;
        }
        if (!slotRead || !loopRead) {
            wheel = WheelRhythm();
            wheel.m_skipped = true;
            continue;
        }
        for (int j = 0; j < slotCount; ++j) {
            int icon = 0;
            int sample = 0;
            int volume = 0;
            bool iconPresent = false;
            bool samplePresent = false;
            bool volumePresent = false;
            const bool iconRead = cursor.NextNumber(iconPresent, icon);
            const bool sampleRead = cursor.NextNumber(samplePresent, sample);
            const bool volumeRead = cursor.NextNumber(volumePresent, volume);
            if (!iconPresent || !samplePresent || !volumePresent) {
                return false;
            }
            if (iconRead && sampleRead && volumeRead) {
                wheel.m_icons.push_back(icon);
                wheel.m_samples.push_back(sample);
                wheel.m_volumes.push_back(volume);
            }
        }
        if (wheel.m_icons.empty()) {
            return false;
        }
    }
    RhythmExtras::Parse(cursor, rhythm);
    out = std::move(rhythm);
    return true;
}

bool RhythmReader::Read(const std::string& path, Rhythm& out)
{
    // Non-blocking so that a FIFO at the path cannot hang the open; it is
    // refused right after as not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    struct stat info = {};
    std::string text;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<unsigned long long>(info.st_size) <= kMaxFileBytes;
    if (ok) {
        // Read one byte beyond the limit so a file that grew since fstat is
        // still caught.
        text.resize(kMaxFileBytes + 1);
        std::size_t used = 0;
        while (used < text.size()) {
            const ssize_t got = ::read(fd, &text[used], text.size() - used);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                ok = false;
                break;
            }
            if (got == 0) {
                break;
            }
            used += static_cast<std::size_t>(got);
        }
        text.resize(used);
    }
    ::close(fd);
    return ok && Parse(text, out);
}
