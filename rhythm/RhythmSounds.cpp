// SPDX-License-Identifier: MIT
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

// Length of the UTF-8 sequence at text[i], or 0 when the bytes there are
// not one (a stray byte, a sequence cut short, an overlong form, a
// surrogate, a code point above U+10FFFF).
std::size_t SequenceLength(const std::string& text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = i + 2; k < i + length; ++k) {
        if (byte(k) < 0x80 || byte(k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// text as valid UTF-8: bytes that are not written as "\xFF"; `valid` says
// whether there were none.
std::string Printable(const std::string& text, bool& valid)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        if (length > 0) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        const auto bad = static_cast<unsigned char>(text[i++]);
        out += "\\x";
        out += kHex[bad >> 4];
        out += kHex[bad & 0xF];
        valid = false;
    }
    return out;
}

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
        // A name that is not UTF-8 is no sound's: it is shown as far as it
        // can be and said to be damaged.
        bool valid = true;
        text += "Wheel " + std::to_string(slot.m_wheel) + ", slot " + std::to_string(slot.m_slot) + ": " +
                Printable(slot.m_sound.m_set, valid) + "/" + Printable(slot.m_sound.m_sound, valid);
        if (!valid) {
            text += " (not valid UTF-8 text)";
        }
    }
    return text;
}
