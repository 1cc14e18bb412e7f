#include "RhythmSounds.h"

#include "SlotVolume.h"

#include <map>

namespace
{

std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

// A name as the sound catalogue reads it back: without the blanks and line
// breaks around it (the ASCII ones TrimmedCatalogueText takes off). A name a
// rhythm was saved with may still have them, from a set added before names
// were taken that way.
std::string Normalised(const std::string& name)
{
    const char* const blanks = " \t\n\v\f\r";
    const std::size_t first = name.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return std::string();
    }
    return name.substr(first, name.find_last_not_of(blanks) - first + 1);
}

bool SameName(const wxString& loaded, const std::string& saved)
{
    return Normalised(Utf8(loaded)) == Normalised(saved);
}

// What a sample number of the file becomes: a sound now loaded, or nothing
// (the slot lost its sound).
struct Target
{
    const Sound* m_sound = nullptr;
};

} // namespace

RhythmSounds::RhythmSounds(const SoundSetArray& sets, int restIcon) : m_sets(sets), m_restIcon(restIcon) {}

const Sound* RhythmSounds::BySample(int sample, const SoundSet** set) const
{
    for (const SoundSet& candidate : m_sets) {
        for (const Sound& sound : candidate.m_sounds) {
            if (sound.m_sampleIndex == sample && sound.IsSampleLoaded()) {
                *set = &candidate;
                return &sound;
            }
        }
    }
    return nullptr;
}

const Sound* RhythmSounds::ByName(const SoundName& name) const
{
    for (const SoundSet& set : m_sets) {
        if (!SameName(set.m_name, name.m_set)) {
            continue;
        }
        for (const Sound& sound : set.m_sounds) {
            if (sound.IsSampleLoaded() && SameName(sound.m_name, name.m_sound)) {
                return &sound;
            }
        }
    }
    return nullptr;
}

void RhythmSounds::Name(Rhythm& rhythm) const
{
    rhythm.m_soundNames.clear();
    std::map<int, SoundName> names;
    bool userSound = false;
    for (const WheelRhythm& wheel : rhythm.m_wheels) {
        for (const int sample : wheel.m_samples) {
            const SoundSet* set = nullptr;
            const Sound* sound = sample >= 0 ? BySample(sample, &set) : nullptr;
            if (sound == nullptr) {
                continue;
            }
            names[sample] = SoundName{Utf8(set->m_name), Utf8(sound->m_name)};
            userSound = userSound || set->m_userSet;
        }
    }
    if (userSound) {
        rhythm.m_soundNames = std::move(names);
    }
}

std::vector<RhythmSounds::LostSlot> RhythmSounds::Restore(Rhythm& rhythm) const
{
    // Decided once per number, before any slot changes, so that a number
    // mapped to another is not mapped a second time.
    std::map<int, Target> targets;
    for (const auto& [sample, name] : rhythm.m_soundNames) {
        const SoundSet* set = nullptr;
        const Sound* current = BySample(sample, &set);
        if (current != nullptr && SameName(set->m_name, name.m_set) && SameName(current->m_name, name.m_sound)) {
            continue;
        }
        targets[sample] = Target{ByName(name)};
    }
    std::vector<LostSlot> lost;
    for (std::size_t m = 0; m < rhythm.m_wheels.size(); ++m) {
        WheelRhythm& wheel = rhythm.m_wheels[m];
        if (wheel.m_skipped) {
            continue;
        }
        const int slots = static_cast<int>(wheel.m_icons.size());
        for (int k = 0; k < static_cast<int>(wheel.m_samples.size()) && k < slots; ++k) {
            const auto target = targets.find(wheel.m_samples[static_cast<std::size_t>(k)]);
            if (target == targets.end()) {
                continue;
            }
            // Samples are listed in play order, icons in wheel order.
            int& icon = wheel.m_icons[static_cast<std::size_t>(ConvertSlotIndex(k, slots))];
            int& sample = wheel.m_samples[static_cast<std::size_t>(k)];
            if (const Sound* sound = target->second.m_sound) {
                sample = sound->m_sampleIndex;
                icon = sound->m_iconIndex;
            } else {
                lost.push_back({static_cast<int>(m) + 1, k + 1, rhythm.m_soundNames.at(sample)});
                sample = -1;
                icon = m_restIcon;
            }
        }
    }
    return lost;
}

std::string RhythmSounds::Describe(const std::vector<LostSlot>& lost)
{
    std::string text;
    for (const LostSlot& slot : lost) {
        if (!text.empty()) {
            text += "\n";
        }
        text += "Wheel " + std::to_string(slot.m_wheel) + ", slot " + std::to_string(slot.m_slot) + ": " +
                slot.m_sound.m_set + "/" + slot.m_sound.m_sound;
    }
    return text;
}
