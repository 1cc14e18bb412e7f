// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How long a beat lasts, exactly. A tempo is set either as a beat of whole
// milliseconds (the slider, and every rhythm file's tempo line) or in beats
// per minute to a hundredth (the BPM field, Tap, the trainer). 90 BPM is a
// beat of 666.67 ms: as whole milliseconds it would play 89.955 BPM, so a
// tempo set in BPM keeps its BPM, and the beat is the fraction
// SecondsNumerator() / SecondsDenominator() seconds, never a rounded number.
class Tempo
{
public:
    // The range a user sets in BPM, from the field, the keys and Tap.
    static constexpr int kMinBpm = 20;
    static constexpr int kMaxBpm = 400;
    static constexpr int kHundredths = 100;

    // No tempo: not playable.
    Tempo() = default;
    static Tempo FromMilliseconds(int milliseconds);
    static Tempo FromHundredthsBpm(int hundredths);
    // The nearest hundredth of a BPM; none for a value that is not positive
    // or beyond any int.
    static Tempo FromBpm(double bpm);

    // "90", "37.5", "89.95" (a point, at most two decimals, no sign, no
    // exponent) into a tempo in BPM; false for anything else, including 0.
    static bool ParseBpm(std::string_view text, Tempo& tempo);

    // A beat of a positive length.
    bool IsPlayable() const { return m_milliseconds > 0 || m_hundredths > 0; }
    // Set in BPM rather than in whole milliseconds.
    bool IsBpm() const { return m_hundredths > 0; }
    // The beat in whole milliseconds, the nearest for a tempo set in BPM
    // (halves up); for a tempo that does not play, the milliseconds it was
    // given (0 or fewer).
    int GetMilliseconds() const;
    // Hundredths of a BPM, the nearest for a tempo set in milliseconds; 0
    // when not playable.
    int GetHundredthsBpm() const;
    double GetBpm() const;
    double GetBeatSeconds() const;
    // The BPM with as few decimals as it needs, at most two: "90", "37.5".
    std::string FormatBpm() const;
    // Inside kMinBpm..kMaxBpm.
    bool IsInUserRange() const;

    // One beat lasts SecondsNumerator() / SecondsDenominator() seconds.
    int64_t SecondsNumerator() const;
    int64_t SecondsDenominator() const;

    bool operator==(const Tempo& other) const
    {
        return m_milliseconds == other.m_milliseconds && m_hundredths == other.m_hundredths;
    }
    bool operator!=(const Tempo& other) const { return !(*this == other); }

private:
    int m_milliseconds = 0;
    int m_hundredths = 0;
};
