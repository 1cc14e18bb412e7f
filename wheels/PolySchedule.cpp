// SPDX-License-Identifier: MIT
#include "PolySchedule.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

PolySchedule::PolySchedule(std::vector<WheelSchedule> wheels)
    : m_wheels(std::move(wheels))
{
}

int64_t PolySchedule::LineUpBeats() const
{
    if (m_wheels.empty()) {
        return 0;
    }
    int64_t beats = 1;
    for (const WheelSchedule& wheel : m_wheels) {
        beats = std::lcm(beats, static_cast<int64_t>(wheel.GetTurnBeats()));
    }
    return beats;
}

double PolySchedule::LineUpSeconds(int periodMs) const
{
    return static_cast<double>(LineUpBeats()) * periodMs / 1000.0;
}

std::vector<std::pair<int, int>> PolySchedule::Coincidences(int a, int b) const
{
    std::vector<std::pair<int, int>> pairs;
    const int count = static_cast<int>(m_wheels.size());
    if (a < 0 || b < 0 || a >= count || b >= count || a == b) {
        return pairs;
    }
    const WheelSchedule& first = m_wheels[static_cast<size_t>(a)];
    const WheelSchedule& second = m_wheels[static_cast<size_t>(b)];
    const int64_t na = first.GetSlotCount();
    const int64_t nb = second.GetSlotCount();
    const int64_t da = first.BeatDenominator();
    const int64_t db = second.BeatDenominator();
    // Step k of a sounds at beats beat_a(k) + ta·Z, step j of b at beat_b(j) +
    // tb·Z (swing is the same every turn), and ta·Z − tb·Z is gcd(ta, tb)·Z:
    // the two meet exactly when their first onsets differ by a multiple of
    // the gcd. Over da·db, in integers.
    const int64_t modulus =
        std::gcd(static_cast<int64_t>(first.GetTurnBeats()), static_cast<int64_t>(second.GetTurnBeats())) * da * db;
    for (int64_t k = 0; k < na; ++k) {
        for (int64_t j = 0; j < nb; ++j) {
            const int64_t difference = first.BeatNumerator(k) * db - second.BeatNumerator(j) * da;
            if (difference % modulus == 0) {
                pairs.emplace_back(static_cast<int>(k), static_cast<int>(j));
            }
        }
    }
    return pairs;
}

std::vector<bool> PolySchedule::CoincidentSteps(int a) const
{
    if (a < 0 || a >= static_cast<int>(m_wheels.size())) {
        return {};
    }
    std::vector<bool> steps(static_cast<size_t>(m_wheels[static_cast<size_t>(a)].GetSlotCount()), false);
    for (int b = 0; b < static_cast<int>(m_wheels.size()); ++b) {
        for (const auto& pair : Coincidences(a, b)) {
            steps[static_cast<size_t>(pair.first)] = true;
        }
    }
    return steps;
}

std::vector<int> PolySchedule::LoopsToLineUp(int cycles) const
{
    const int64_t beats = LineUpBeats() * std::max(cycles, 1);
    std::vector<int> loops;
    for (const WheelSchedule& wheel : m_wheels) {
        loops.push_back(static_cast<int>(beats / wheel.GetTurnBeats()));
    }
    return loops;
}

std::string PolySchedule::LineUpText(int periodMs) const
{
    return LineUpText(Tempo::FromMilliseconds(periodMs));
}

std::string PolySchedule::LineUpText(const Tempo& tempo) const
{
    if (m_wheels.size() < 2) {
        return std::string();
    }
    const int64_t beats = LineUpBeats();
    // A beat of whole milliseconds makes the time exact in thousandths: shown
    // to the last digit that is not 0 (one at least), never rounded to
    // something the wheels do not play. A tempo in BPM gives the nearest
    // thousandth.
    const int64_t num = static_cast<int64_t>(beats) * tempo.SecondsNumerator() * 1000;
    const int64_t den = tempo.SecondsDenominator();
    const long long milliseconds = den > 0 ? static_cast<long long>((2 * num + den) / (2 * den)) : 0;
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, "%03lld", milliseconds % 1000);
    std::string decimals(fraction);
    while (decimals.size() > 1 && decimals.back() == '0') {
        decimals.pop_back();
    }
    char text[128];
    std::snprintf(text, sizeof text, "The wheels line up every %lld %s (%lld.%s s)", static_cast<long long>(beats),
                  beats == 1 ? "beat" : "beats", milliseconds / 1000, decimals.c_str());
    return text;
}
