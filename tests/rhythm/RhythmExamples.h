// SPDX-License-Identifier: MIT
#pragma once

#include "Rhythm.h"

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

// One wheel of a rhythm value, written the way a test reads best.
inline WheelRhythm Wheel(int loops, std::vector<int> icons, std::vector<int> samples, std::vector<int> volumes)
{
    WheelRhythm wheel;
    wheel.m_loopCount = loops;
    wheel.m_icons = std::move(icons);
    wheel.m_samples = std::move(samples);
    wheel.m_volumes = std::move(volumes);
    return wheel;
}

inline WheelRhythm SkippedWheel()
{
    WheelRhythm wheel;
    wheel.m_skipped = true;
    return wheel;
}

inline WheelRhythm WithTurn(WheelRhythm wheel, int turnBeats)
{
    wheel.m_turnBeats = turnBeats;
    return wheel;
}

inline WheelRhythm WithSwing(WheelRhythm wheel, int swing)
{
    wheel.m_swing = swing;
    return wheel;
}

inline Rhythm MakeRhythm(int tempo, std::vector<WheelRhythm> wheels)
{
    Rhythm rhythm;
    rhythm.m_tempo = tempo;
    rhythm.m_wheels = std::move(wheels);
    return rhythm;
}

// Lines joined with the given ending after every one of them.
inline std::string Lines(std::initializer_list<const char*> lines, const std::string& ending = "\r\n")
{
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += ending;
    }
    return text;
}

// One wheel of four slots, tempo 250, two loops: display slot 0 holds icon 3
// with sample 2 at 255, display slot 1 icon 5 with sample 4 at 65, slots 2 and
// 3 are rests. Samples and volumes are in play order (slots 0, 3, 2, 1).
inline Rhythm ExampleRhythm()
{
    return MakeRhythm(250, {Wheel(2, {3, 5, 0, 0}, {2, -1, -1, 4}, {255, 255, 255, 65})});
}

inline const std::string& ExampleText()
{
    static const std::string text =
        "1\r\n250\r\n4\r\n2\r\n3\r\n2\r\n255\r\n5\r\n-1\r\n255\r\n0\r\n-1\r\n255\r\n0\r\n4\r\n65\r\n";
    return text;
}

// Readable failure messages for the value types.
inline void PrintTo(const WheelRhythm& wheel, std::ostream* os)
{
    auto list = [os](const std::vector<int>& values) {
        *os << "[";
        for (std::size_t i = 0; i < values.size(); ++i) {
            *os << (i ? "," : "") << values[i];
        }
        *os << "]";
    };
    if (wheel.m_skipped) {
        *os << "{skipped}";
        return;
    }
    *os << "{loops " << wheel.m_loopCount << " icons ";
    list(wheel.m_icons);
    *os << " samples ";
    list(wheel.m_samples);
    *os << " volumes ";
    list(wheel.m_volumes);
    if (wheel.m_turnBeats != kTurnFollowsSlots) {
        *os << " turn " << wheel.m_turnBeats;
    }
    *os << "}";
}

inline void PrintTo(const Rhythm& rhythm, std::ostream* os)
{
    *os << "{tempo " << rhythm.m_tempo << " wheels";
    for (const WheelRhythm& wheel : rhythm.m_wheels) {
        *os << " ";
        PrintTo(wheel, os);
    }
    *os << "}";
}
