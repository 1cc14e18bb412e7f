// SPDX-License-Identifier: MIT
#include "Tempo.h"

#include <climits>
#include <cmath>

namespace {

// Keeps a tempo in one of two forms, whole milliseconds per beat or hundredths of a BPM, and
// converts to the other only when a getter asks. Each factory fills one field and leaves the other
// at 0, and a positive m_hundredths decides which form the getters read. BPM given as text or as a
// double is range-checked, then goes through FromHundredthsBpm.
constexpr int64_t kMillisecondsPerSecond = 1000;
// A minute in hundredths of a second: one beat at h hundredths of a BPM lasts
// 60 / (h / 100) = 6000 / h seconds.
constexpr int64_t kHundredthSecondsPerMinute = 6000;
constexpr double kMillisecondsPerMinute = 60000.0;

} // namespace

Tempo Tempo::FromMilliseconds(int milliseconds)
{
    Tempo tempo;
    // A beat of 0 ms or fewer is kept as it is, so that what cannot play
    // can be named as the file gave it.
    tempo.m_milliseconds = milliseconds;
    return tempo;
}

Tempo Tempo::FromHundredthsBpm(int hundredths)
{
    Tempo tempo;
    tempo.m_hundredths = hundredths > 0 ? hundredths : 0;
    return tempo;
}

Tempo Tempo::FromBpm(double bpm)
{
    const double hundredths = std::round(bpm * kHundredths);
    // The negated comparison also turns away NaN, and the upper bound keeps the cast to int
    // defined. 0.004 BPM rounds to 0 and gives no tempo.
    if (!(hundredths >= 1.0) || hundredths > static_cast<double>(INT_MAX)) {
        return Tempo();
    }
    return FromHundredthsBpm(static_cast<int>(hundredths));
}

bool Tempo::ParseBpm(std::string_view text, Tempo& tempo)
{
    int64_t whole = 0;
    int64_t fraction = 0;
    int digits = 0;
    int decimals = -1;
    for (const char c : text) {
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        // Checking whole before it takes another digit keeps it far inside 64 bits, however long
        // the text. A second point ends here too.
        if (c < '0' || c > '9' || decimals >= 2 || whole > INT_MAX) {
            return false;
        }
        ++digits;
        if (decimals < 0) {
            whole = whole * 10 + (c - '0');
        } else {
            fraction = fraction * 10 + (c - '0');
            ++decimals;
        }
    }
    if (digits == 0) {
        return false;
    }
    // Scales the fraction to hundredths: "37.5" leaves 5 with one decimal, becomes 50 and totals
    // 3750.
    for (int d = decimals < 0 ? 0 : decimals; d < 2; ++d) {
        fraction *= 10;
    }
    const int64_t hundredths = whole * kHundredths + fraction;
    if (hundredths <= 0 || hundredths > INT_MAX) {
        return false;
    }
    // Written only on success, so a refused text leaves the caller's tempo as it was.
    tempo = FromHundredthsBpm(static_cast<int>(hundredths));
    return true;
}

int Tempo::GetMilliseconds() const
{
    if (m_hundredths > 0) {
        // 60000 / (h / 100) ms, rounded half up.
        const int64_t num = kHundredthSecondsPerMinute * kMillisecondsPerSecond;
        // At 90 BPM, h = 9000: 12009000 / 18000 gives 667.
        return static_cast<int>((2 * num + m_hundredths) / (2 * static_cast<int64_t>(m_hundredths)));
    }
    return m_milliseconds;
}

int Tempo::GetHundredthsBpm() const
{
    if (m_hundredths > 0 || m_milliseconds <= 0) {
        return m_hundredths;
    }
    const int64_t num = kHundredthSecondsPerMinute * kMillisecondsPerSecond;
    // Same rounding the other way: 667 ms gives 8996, not 9000.
    return static_cast<int>((2 * num + m_milliseconds) / (2 * static_cast<int64_t>(m_milliseconds)));
}

double Tempo::GetBpm() const
{
    if (m_hundredths > 0) {
        return static_cast<double>(m_hundredths) / kHundredths;
    }
    return m_milliseconds > 0 ? kMillisecondsPerMinute / m_milliseconds : 0.0;
}

double Tempo::GetBeatSeconds() const
{
    return IsPlayable() ? static_cast<double>(SecondsNumerator()) / static_cast<double>(SecondsDenominator()) : 0.0;
}

std::string Tempo::FormatBpm() const
{
    const int hundredths = GetHundredthsBpm();
    std::string text = std::to_string(hundredths / kHundredths);
    const int fraction = hundredths % kHundredths;
    if (fraction != 0) {
        text += '.';
        // The tens digit is written even when 0, so 8905 reads "89.05".
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) {
            text += static_cast<char>('0' + fraction % 10);
        }
    }
    return text;
}

bool Tempo::IsInUserRange() const
{
    const int hundredths = GetHundredthsBpm();
    return hundredths >= kMinBpm * kHundredths && hundredths <= kMaxBpm * kHundredths;
}

int64_t Tempo::SecondsNumerator() const
{
    return m_hundredths > 0 ? kHundredthSecondsPerMinute : m_milliseconds;
}

int64_t Tempo::SecondsDenominator() const
{
    // Positive in both forms, so the fraction never divides by zero.
    return m_hundredths > 0 ? m_hundredths : kMillisecondsPerSecond;
}
