// SPDX-License-Identifier: MIT
#include "RhythmReader.h"

#include "LineCursor.h"
#include "RhythmExtras.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A line quoted for a message when it is short plain text; binary or long
// lines are only called "not a number".
std::string Quoted(std::string_view line)
{
    // A text of 24 characters from space to tilde is still quoted; with 25, or with a tab in it,
    // the message says "the line" instead.
    constexpr std::size_t kMaxQuoted = 24;
    if (line.empty() || line.size() > kMaxQuoted) {
        return line.empty() ? "an empty line" : "the line";
    }
    for (const char c : line) {
        if (c < ' ' || c > '~') {
            return "the line";
        }
    }
    return "\"" + std::string(line) + "\"";
}

// Collects the reason for a refusal; the reader answers false right after.
class Refusal
{
public:
    explicit Refusal(RhythmProblem& problem) : m_problem(problem) {}

    // Answers false whatever it is given, so that a caller can record the reason and leave with
    // one return statement.
    bool At(int line, const std::string& reason)
    {
        m_problem.m_line = line;
        m_problem.m_reason = reason;
        return false;
    }

    // The text ended where a line was due: it is reported as the line after
    // the last one.
    bool EndedBefore(const LineCursor& cursor, const std::string& what)
    {
        // Line number 0 means the cursor has handed out no line yet, so there is no last line to
        // count on from.
        if (cursor.GetLineNumber() == 0) {
            return At(0, "the file is empty");
        }
        return At(cursor.GetLineNumber() + 1, "the file ends before " + what);
    }

    bool NotANumber(const LineCursor& cursor, const std::string& what)
    {
        return At(cursor.GetLineNumber(), Quoted(cursor.GetLastLine()) + " is not a whole number (" + what + ")");
    }

private:
    RhythmProblem& m_problem;
};

std::string WheelName(std::size_t index)
{
    return "wheel " + std::to_string(index + 1);
}

// The line break characters are left out, as lines are already split when a number is parsed.
bool IsLeadingBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

} // namespace

std::string RhythmProblem::Describe() const
{
    return m_line > 0 ? "line " + std::to_string(m_line) + ": " + m_reason : m_reason;
}

// Leaves value untouched on false. "  -12" gives -12, while "12 " is refused because nothing may
// follow the last digit.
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
    // Catches an empty line, blanks alone and a lone sign; without this the digit loop would not
    // run and they would read as 0.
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
        // Checking after each digit keeps magnitude small enough that the next multiplication
        // cannot overflow, however long the line is. Leading zeros do no harm.
        if (magnitude > static_cast<long long>(INT_MAX) + 1) {
            return false;
        }
    }
    // One more than INT_MAX is allowed in the loop for the sake of INT_MIN: with a 32-bit int,
    // 2147483648 passes only behind a minus sign.
    if (!negative && magnitude > INT_MAX) {
        return false;
    }
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

bool RhythmReader::Parse(std::string_view text, Rhythm& out)
{
    RhythmProblem problem;
    return Parse(text, out, problem);
}

// Reads the header, then each wheel, then the extras, into a local rhythm. Any refusal returns
// before out is assigned, so the caller's rhythm survives a bad text.
bool RhythmReader::Parse(std::string_view text, Rhythm& out, RhythmProblem& problem)
{
    Refusal refuse(problem);
    if (text.size() > kMaxFileBytes) {
        return refuse.At(0, "the file is larger than any rhythm (over 1 MiB)");
    }
    LineCursor cursor(text);
    bool present = false;
    int wheelCount = 0;
    Rhythm rhythm;
    if (!cursor.NextNumber(present, wheelCount)) {
        return present ? refuse.NotANumber(cursor, "the wheel count") : refuse.EndedBefore(cursor, "the wheel count");
    }
    if (!cursor.NextNumber(present, rhythm.m_tempo)) {
        return present ? refuse.NotANumber(cursor, "the tempo") : refuse.EndedBefore(cursor, "the tempo");
    }
    // Checked after the tempo line is read, so a text with both a bad tempo and a count out of
    // range is refused for its tempo. The check must come before the resize, which relies on the
    // count being in range.
    if (wheelCount < kMinWheelCount || wheelCount > kMaxWheelCount) {
        return refuse.At(1, "the wheel count " + std::to_string(wheelCount) + " is not from " +
                                std::to_string(kMinWheelCount) + " to " + std::to_string(kMaxWheelCount));
    }
    rhythm.m_wheels.resize(static_cast<std::size_t>(wheelCount));
    for (std::size_t m = 0; m < rhythm.m_wheels.size(); ++m) {
        WheelRhythm& wheel = rhythm.m_wheels[m];
        const std::string name = WheelName(m);
        int slotCount = 0;
        bool slotPresent = false;
        bool loopPresent = false;
        const bool slotRead = cursor.NextNumber(slotPresent, slotCount);
        // Kept now because reading the loop count moves the cursor on, and later messages must
        // still point at the slot count line.
        const int slotLine = cursor.GetLineNumber();
        if (!slotPresent) {
            return refuse.EndedBefore(cursor, name + "'s slot count");
        }
        const bool loopRead = cursor.NextNumber(loopPresent, wheel.m_loopCount);
        if (!loopPresent) {
            return refuse.EndedBefore(cursor, name + "'s loop count");
        }
        // A slot count that is a number out of range refuses the whole text, even when the loop
        // count is unreadable. One that is no number at all only skips the wheel below.
        if (slotRead && (slotCount < kMinSlotCount || slotCount > kMaxSlotCount)) {
            return refuse.At(slotLine, name + " has " + std::to_string(slotCount) + " slots; a wheel has " +
                                           std::to_string(kMinSlotCount) + " to " + std::to_string(kMaxSlotCount));
        }
        if (!slotRead || !loopRead) {
            // The loop count may already have been stored in the wheel, so it is reset before
            // being marked. No triplets are consumed: the next wheel's header is read from the
            // line that follows.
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
            // All three lines are read before any is judged, so a bad icon line does not put the
            // cursor out of step with the triplets after it.
            const bool iconRead = cursor.NextNumber(iconPresent, icon);
            const bool sampleRead = cursor.NextNumber(samplePresent, sample);
            const bool volumeRead = cursor.NextNumber(volumePresent, volume);
            if (!iconPresent || !samplePresent || !volumePresent) {
                return refuse.EndedBefore(cursor, "slot " + std::to_string(j + 1) + " of " + name + " is complete");
            }
            // A triplet goes in whole or not at all, which keeps the three lists equally long.
            // With 4 slots announced and one bad volume line, the wheel ends up with 3 slots.
            if (iconRead && sampleRead && volumeRead) {
                wheel.m_icons.push_back(icon);
                wheel.m_samples.push_back(sample);
                wheel.m_volumes.push_back(volume);
            }
        }
        if (wheel.m_icons.empty()) {
            return refuse.At(slotLine, name + " has no slot whose three lines are all whole numbers");
        }
    }
    // The cursor now stands after the last wheel, where the extras block begins. Nothing found
    // there turns the answer into false.
    RhythmExtras::Parse(cursor, rhythm);
    out = std::move(rhythm);
    return true;
}

bool RhythmReader::Read(const std::string& path, Rhythm& out)
{
    RhythmProblem problem;
    return Read(path, out, problem);
}

bool RhythmReader::Read(const std::string& path, Rhythm& out, RhythmProblem& problem)
{
    Refusal refuse(problem);
    if (path.empty()) {
        return refuse.At(0, "no file name was given");
    }
    // Non-blocking so that a FIFO at the path cannot hang the open; it is
    // refused right after as not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return refuse.At(0, std::strerror(errno));
    }
    struct stat info = {};
    std::string text;
    bool ok = true;
    if (::fstat(fd, &info) != 0) {
        ok = refuse.At(0, std::strerror(errno));
    } else if (S_ISDIR(info.st_mode)) {
        ok = refuse.At(0, "it is a folder");
    } else if (!S_ISREG(info.st_mode)) {
        ok = refuse.At(0, "it is not a regular file");
    } else if (static_cast<unsigned long long>(info.st_size) > kMaxFileBytes) {
        // Refuses by size before the buffer is allocated; the read loop below enforces the same
        // limit on the bytes that really arrive.
        ok = refuse.At(0, "the file is larger than any rhythm (over 1 MiB)");
    } else {
        // Read one byte beyond the limit so a file that grew since fstat is
        // still caught.
        text.resize(kMaxFileBytes + 1);
        std::size_t used = 0;
        // A read may return fewer bytes than asked for, so it repeats until end of file or a full
        // buffer. A call interrupted by a signal is tried again.
        while (used < text.size()) {
            const ssize_t got = ::read(fd, &text[used], text.size() - used);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                ok = refuse.At(0, std::string("cannot read the file: ") + std::strerror(errno));
                break;
            }
            if (got == 0) {
                break;
            }
            used += static_cast<std::size_t>(got);
        }
        // A buffer filled to the limit plus one byte keeps that size, and Parse then refuses it as
        // too large.
        text.resize(used);
    }
    ::close(fd);
    // Parse runs only when reading succeeded, so it cannot replace the reason already recorded.
    return ok && Parse(text, out, problem);
}
