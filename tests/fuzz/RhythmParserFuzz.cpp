// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the rhythm reader. Besides "no crash, no sanitizer
// report" it checks that every refusal has a reason, and what the reader
// promises about every text it accepts: the counts are in range, the three
// lists of a wheel are equally long, turn lengths, swings and practice settings
// from the extras block are in range and all left out when the block is damaged, and a value without
// skipped wheels writes out and reads back unchanged, with the written text
// itself stable.
#include "RhythmReader.h"
#include "RhythmWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Rhythm rhythm;
    RhythmProblem problem;
    if (!RhythmReader::Parse(text, rhythm, problem)) {
        // Every refusal tells the user why, at a line the text can have.
        Require(!problem.m_reason.empty() && problem.m_line >= 0);
        return 0;
    }
    Require(rhythm.m_wheels.size() >= static_cast<std::size_t>(kMinWheelCount) &&
            rhythm.m_wheels.size() <= static_cast<std::size_t>(kMaxWheelCount));
    bool anySkipped = false;
    for (const WheelRhythm& wheel : rhythm.m_wheels) {
        if (wheel.m_skipped) {
            anySkipped = true;
            Require(wheel.m_icons.empty() && wheel.m_samples.empty() && wheel.m_volumes.empty());
            continue;
        }
        Require(wheel.m_icons.size() >= static_cast<std::size_t>(kMinSlotCount) &&
                wheel.m_icons.size() <= static_cast<std::size_t>(kMaxSlotCount));
        Require(wheel.m_samples.size() == wheel.m_icons.size() && wheel.m_volumes.size() == wheel.m_icons.size());
        Require(wheel.m_turnBeats == kTurnFollowsSlots ||
                (wheel.m_turnBeats >= kMinTurnBeats && wheel.m_turnBeats <= kMaxTurnBeats));
        Require(wheel.m_swing >= kMinSwing && wheel.m_swing <= kMaxSwing);
        // A damaged extras block is dropped as a whole.
        Require(rhythm.m_extrasWarning.empty() || (wheel.m_turnBeats == kTurnFollowsSlots && wheel.m_swing == 0));
    }

    // Practice settings are in range, and at their defaults when the block
    // was dropped.
    const PracticeSettings& practice = rhythm.m_practice;
    Require(practice.m_countInBars >= 0 && practice.m_countInBars <= PracticeSettings::kMaxCountInBars);
    Require(practice.m_trainerEvery >= 1 && practice.m_drillSounding >= 1 && practice.m_drillSilent >= 1);
    for (const int wheel : practice.m_drillWheels) {
        Require(wheel >= 0 && static_cast<std::size_t>(wheel) < rhythm.m_wheels.size());
    }
    Require(rhythm.m_extrasWarning.empty() || practice == PracticeSettings());

    std::string written;
    Require(RhythmWriter::Format(rhythm, written) == !anySkipped);
    if (anySkipped) {
        return 0;
    }
    Rhythm back;
    Require(RhythmReader::Parse(written, back));
    Require(back == rhythm);
    std::string again;
    Require(RhythmWriter::Format(back, again) && again == written);
    return 0;
}
