// SPDX-License-Identifier: MIT
#include "RhythmExtras.h"

#include "LineCursor.h"
#include "RhythmReader.h"
#include "Tempo.h"

#include <cstdio>
#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace
{

// These spellings are the block's file format, shared by the side that writes (Format,
// AppendPractice) and the side that reads (ReadBlock, ReadPracticeSetting). Renaming a key of the
// rhythm, practice or wheel sections would make it an unknown key in files already saved, and
// those are passed over without a warning, so the setting would be lost silently.
constexpr std::string_view kVersionKey = "version";
// The space at the end is part of the match: what follows it is read as the wheel number, so
// "[wheel 2]" leaves "2".
constexpr std::string_view kWheelSection = "wheel ";
constexpr std::string_view kTurnKey = "turn";
constexpr std::string_view kSwingKey = "swing";
// No swing key was read for a wheel.
constexpr int kNoSwing = -1;
constexpr std::string_view kSoundsSection = "sounds";
constexpr std::string_view kRhythmSection = "rhythm";
constexpr std::string_view kSpanKey = "span";
constexpr std::string_view kSameSpan = "same";
constexpr std::string_view kTempoKey = "tempo";
constexpr std::string_view kPracticeSection = "practice";
constexpr std::string_view kCountInKey = "countin";
constexpr std::string_view kCountInBeatsKey = "countin_beats";
constexpr std::string_view kClickKey = "click";
constexpr std::string_view kTrainerKey = "trainer";
constexpr std::string_view kTrainerFromKey = "trainer_from";
constexpr std::string_view kTrainerToKey = "trainer_to";
constexpr std::string_view kTrainerStepKey = "trainer_step";
constexpr std::string_view kTrainerEveryKey = "trainer_every";
constexpr std::string_view kDrillKey = "drill";
constexpr std::string_view kDrillSoundingKey = "drill_sounding";
constexpr std::string_view kDrillSilentKey = "drill_silent";
constexpr std::string_view kDrillWheelsKey = "drill_wheels";
constexpr std::string_view kDrillClickKey = "drill_click";
constexpr std::string_view kOn = "on";
constexpr std::string_view kOff = "off";
// In the order of ClickLevel, because the index is cast to the enum when reading and the enum to
// the index when writing. A new level needs its name at the same position.
constexpr std::string_view kClickNames[] = {"off", "low", "medium", "high"};
constexpr char kEscape = '\\';
constexpr char kSetSeparator = '/';

// Puts a backslash before a backslash or "/" and spells line breaks as \n and \r, so that a name
// stays on one line and its own slashes are not taken for the separator: "A/B" becomes "A\/B". An
// "=" needs no escape, since SplitSetting splits at the first one, which follows the sample
// number.
void AppendEscaped(std::string& out, const std::string& text)
{
    for (const char c : text) {
        switch (c) {
        case kEscape:
        case kSetSeparator:
            out += kEscape;
            out += c;
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

void AppendLine(std::string& out, std::string_view line)
{
    // The length is passed along because a string_view need not end in a zero byte.
    out.append(line.data(), line.size());
    out += "\r\n";
}

std::string Setting(std::string_view key, int value)
{
    // The longest 32-bit value, -2147483648, takes 11 characters and the closing zero, so 16 are
    // enough.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    return std::string(key) + "=" + digits;
}

// Code points of UTF-8 text: every byte but the continuation bytes starts one.
std::size_t CharacterCount(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text) {
        // Continuation bytes have the form 10xxxxxx. For example "é" is C3 A9: C3 masked gives C0
        // and counts, A9 masked gives 80 and does not, so the text is one character long.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

// Covers explicit turn lengths; callers deal with kTurnFollowsSlots themselves before asking.
bool IsTurn(int beats)
{
    return beats >= kMinTurnBeats && beats <= kMaxTurnBeats;
}

bool IsSwing(int percent)
{
    return percent >= kMinSwing && percent <= kMaxSwing;
}

// The settings of one wheel section as read.
struct WheelExtras
{
    int turn = kTurnFollowsSlots;
    // Starts at kNoSwing rather than 0, because "swing=0" is a valid line and a second swing line
    // after it must still be noticed. Parse turns kNoSwing into 0 at the end.
    int swing = kNoSwing;
};

// Names over the limit do not count, because Format leaves them out. If all of them are too long,
// no "[sounds]" section is written, and they alone do not call for a block.
bool HasWritableName(const Rhythm& rhythm)
{
    for (const auto& entry : rhythm.m_soundNames) {
        if (RhythmExtras::IsNameWithinLimit(entry.second)) {
            return true;
        }
    }
    return false;
}

// The two values tested here are what Parse gives a wheel that has no section, so a wheel without
// extras can go unwritten and still read back the same.
bool HasExtras(const WheelRhythm& wheel)
{
    return wheel.m_turnBeats != kTurnFollowsSlots || wheel.m_swing != 0;
}

// "key=value" split at the first "="; false when there is none or the key is
// empty.
bool SplitSetting(std::string_view line, std::string_view& key, std::string_view& value)
{
    // A later "=" stays in the value: "3=A=B" gives key "3" and value "A=B". An empty value is
    // accepted here and left to the caller to judge. Both results are views into the line and hold
    // no copy of it.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        return false;
    }
    key = line.substr(0, equals);
    value = line.substr(equals + 1);
    return true;
}

// A number from min to max into `setting`, which holds `unset` until then.
std::string ReadSetting(std::string_view value, int min, int max, int unset, int& setting, const char* outOfRange,
                        const char* twice)
{
    int number = 0;
    if (!RhythmReader::ParseNumber(value, number) || number < min || number > max) {
        return outOfRange;
    }
    // This finds a repeated key only while unset lies outside min to max; otherwise a first line
    // with that very value would look as if none had been read. The range is tested first, so a
    // second line that is also out of range is reported for its range.
    if (setting != unset) {
        return twice;
    }
    setting = number;
    return std::string();
}

// The settings of the whole rhythm as read.
struct RhythmWideExtras
{
    // Hundredths of a BPM; 0 when the block sets none.
    int tempo = 0;
    // The span key: 1 for "same", 0 when the block has none.
    int span = -1;
};

// A tempo written as BPM with at most two decimals.
std::string ReadTempo(std::string_view value, int& tempo)
{
    Tempo parsed;
    if (!Tempo::ParseBpm(value, parsed)) {
        return "a tempo is not a number of beats per minute";
    }
    // The value 0 means no tempo line so far. Parsing into a local first keeps a bad line from
    // touching the tempo already read.
    if (tempo != 0) {
        return "the rhythm has two tempos";
    }
    tempo = parsed.GetHundredthsBpm();
    return std::string();
}

// Reads the lines of a block into the settings of the rhythm and of each
// wheel and the names of the sounds; answers what is wrong, or an empty text.
std::string ReadPracticeSetting(std::string_view key, std::string_view value, std::size_t wheelCount,
                                std::set<std::string>& seen, PracticeSettings& practice);

// Works line by line: the version comes first, then each section line chooses where the settings
// after it go. It stops at the first problem, and by then the output arguments may be partly
// filled, so the caller must not use them unless the answer is empty.
std::string ReadBlock(LineCursor& cursor, RhythmWideExtras& rhythmWide, std::vector<WheelExtras>& settings,
                      std::map<int, SoundName>& names, PracticeSettings& practice)
{
    std::string_view line;
    std::string_view key;
    std::string_view value;
    int version = 0;
    // The tests depend on their order: there must be a line before it is split, and a key before
    // its value is parsed. The version has to be the very next line after the marker; a blank line
    // between them is not skipped.
    if (!cursor.Next(line) || !SplitSetting(line, key, value) || key != kVersionKey ||
        !RhythmReader::ParseNumber(value, version) || version < 1) {
        return "the block has no version";
    }
    // A newer version refuses the whole block. Within a version that is read, unknown sections are
    // passed over, and so are unknown keys outside "[sounds]".
    if (version > RhythmExtras::kVersion) {
        return "the block is of version " + std::to_string(version) + ", newer than this program reads";
    }
    const int wheelCount = static_cast<int>(settings.size());
    // Catches a wheel section that comes twice. The other sections may be repeated; there the
    // duplicates are found setting by setting, through practiceKeys, the values in rhythmWide and
    // the map of names.
    std::vector<bool> seen(settings.size(), false);
    int wheel = -1;
    bool inSounds = false;
    bool inRhythm = false;
    bool inPractice = false;
    std::set<std::string> practiceKeys;
    while (cursor.Next(line)) {
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            // Two characters are the least that size() - 2 below can take without wrapping around.
            if (line.size() < 2 || line.back() != ']') {
                return "a section name has no closing bracket";
            }
            const std::string_view name = line.substr(1, line.size() - 2);
            // Leaves the previous section before the new name is looked at. Without this, settings
            // under an unknown section would land in the wheel read before it.
            wheel = -1;
            inSounds = name == kSoundsSection;
            inRhythm = name == kRhythmSection;
            inPractice = name == kPracticeSection;
            // Taking the prefix with substr copes with names shorter than it, since the length is
            // cut to what is there. The number is taken from behind the prefix only after this
            // match, so that position exists.
            if (name.substr(0, kWheelSection.size()) == kWheelSection) {
                int number = 0;
                // A wheel number the file does not have is damage, not an unknown section: with
                // three wheels, "[wheel 4]" fails the block with "the file has no wheel 4".
                if (!RhythmReader::ParseNumber(name.substr(kWheelSection.size()), number) || number < 1 ||
                    number > wheelCount) {
                    return "the file has no " + std::string(name);
                }
                if (seen[static_cast<std::size_t>(number - 1)]) {
                    return std::string(name) + " comes twice";
                }
                wheel = number - 1;
                seen[static_cast<std::size_t>(wheel)] = true;
            }
            continue;
        }
        // This comes before the section is considered, so a line without a key fails the block
        // even inside a section that is otherwise passed over.
        if (!SplitSetting(line, key, value)) {
            return "a line is neither a section nor a setting";
        }
        if (inSounds) {
            int number = 0;
            SoundName sound;
            if (!RhythmReader::ParseNumber(key, number) || number < 0) {
                return "a sound line has no sample number";
            }
            if (!RhythmExtras::ParseSoundName(value, sound)) {
                return "a sound line has no set and sound name";
            }
            if (!RhythmExtras::IsNameWithinLimit(sound)) {
                return "the name of sound " + std::to_string(number) + " is longer than " +
                       std::to_string(RhythmExtras::kMaxNameCharacters) + " characters";
            }
            // emplace keeps the first entry and reports the clash, so a number given twice is an
            // error even when both names are the same.
            if (!names.emplace(number, sound).second) {
                return "sound " + std::to_string(number) + " is named twice";
            }
            continue;
        }
        if (inPractice) {
            const std::string problem = ReadPracticeSetting(key, value, settings.size(), practiceKeys, practice);
            if (!problem.empty()) {
                return problem;
            }
            continue;
        }
        if (inRhythm) {
            if (key == kTempoKey) {
                const std::string problem = ReadTempo(value, rhythmWide.tempo);
                if (!problem.empty()) {
                    return problem;
                }
            } else if (key == kSpanKey) {
                // The span starts at -1, so a value from 0 up means the key was already read.
                if (rhythmWide.span >= 0) {
                    return "the rhythm has two spans";
                }
                if (value != kSameSpan) {
                    return "a span is not \"same\"";
                }
                rhythmWide.span = 1;
            }
            continue;
        }
        // Settings before the first section, or in one this reader does not know, are passed over.
        if (wheel < 0) {
            continue;
        }
        WheelExtras& extras = settings[static_cast<std::size_t>(wheel)];
        std::string problem;
        // A key that is neither of these leaves problem empty and is passed over.
        if (key == kTurnKey) {
            problem = ReadSetting(value, kMinTurnBeats, kMaxTurnBeats, kTurnFollowsSlots, extras.turn,
                                  "a turn length is not 1 to 16 beats", "a wheel has two turn lengths");
        } else if (key == kSwingKey) {
            problem = ReadSetting(value, kMinSwing, kMaxSwing, kNoSwing, extras.swing,
                                  "a swing is not 0 to 75 percent", "a wheel has two swings");
        }
        if (!problem.empty()) {
            return problem;
        }
    }
    return std::string();
}

// The practice settings a file may hold: every one Parse reads back.
bool IsPracticeTempo(int hundredths)
{
    return hundredths >= Tempo::kMinBpm * Tempo::kHundredths && hundredths <= Tempo::kMaxBpm * Tempo::kHundredths;
}

bool IsPracticeStep(int hundredths)
{
    // At least a hundredth of a BPM, so that the trainer moves at all, and at most the distance
    // from the slowest to the fastest tempo.
    return hundredths >= 1 && hundredths <= (Tempo::kMaxBpm - Tempo::kMinBpm) * Tempo::kHundredths;
}

bool IsCycles(int cycles)
{
    return cycles >= 1 && cycles <= PracticeSettings::kMaxCycles;
}

// Wants strictly ascending numbers from 0, which is the form ParseWheelList gives back: {0, 2}
// passes, {2, 0} and {1, 1} do not. The empty list passes and stands for all wheels. The negative
// test has to come before the cast to an unsigned type.
bool IsDrillWheelList(const std::vector<int>& wheels, std::size_t wheelCount)
{
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        if (wheels[i] < 0 || static_cast<std::size_t>(wheels[i]) >= wheelCount || (i > 0 && wheels[i] <= wheels[i - 1])) {
            return false;
        }
    }
    return true;
}

// Zero is allowed for both count-in values although ReadPracticeSetting refuses it: it is their
// default, so AppendPractice never writes it. The bounds on the click also keep the index into
// kClickNames inside the array.
bool IsPracticeWritable(const PracticeSettings& practice, std::size_t wheelCount)
{
    const int click = static_cast<int>(practice.m_click);
    return practice.m_countInBars >= 0 && practice.m_countInBars <= PracticeSettings::kMaxCountInBars &&
           practice.m_countInBeats >= 0 && practice.m_countInBeats <= PracticeSettings::kMaxCountInBeats &&
           click >= 0 && click <= static_cast<int>(ClickLevel::kHigh) && IsPracticeTempo(practice.m_trainerFrom) &&
           IsPracticeTempo(practice.m_trainerTo) && IsPracticeStep(practice.m_trainerStep) &&
           IsCycles(practice.m_trainerEvery) && IsCycles(practice.m_drillSounding) &&
           IsCycles(practice.m_drillSilent) && IsDrillWheelList(practice.m_drillWheels, wheelCount);
}

std::string BpmText(int hundredths)
{
    return Tempo::FromHundredthsBpm(hundredths).FormatBpm();
}

// Writes just the settings that differ from the defaults; Parse starts from a fresh
// PracticeSettings, so a missing key reads back as its default. Changing a default in
// PracticeSettings therefore changes what files already saved mean.
void AppendPractice(const PracticeSettings& practice, std::string& out)
{
    const PracticeSettings defaults;
    if (practice == defaults) {
        return;
    }
    AppendLine(out, "[" + std::string(kPracticeSection) + "]");
    const auto onOff = [&out](std::string_view key, bool on) {
        AppendLine(out, std::string(key) + "=" + std::string(on ? kOn : kOff));
    };
    const auto text = [&out](std::string_view key, const std::string& value) {
        AppendLine(out, std::string(key) + "=" + value);
    };
    if (practice.m_countInBars != defaults.m_countInBars) {
        AppendLine(out, Setting(kCountInKey, practice.m_countInBars));
    }
    if (practice.m_countInBeats != defaults.m_countInBeats) {
        AppendLine(out, Setting(kCountInBeatsKey, practice.m_countInBeats));
    }
    if (practice.m_click != defaults.m_click) {
        // Relies on IsPracticeWritable having accepted the level, as nothing here checks the
        // index.
        text(kClickKey, std::string(kClickNames[static_cast<int>(practice.m_click)]));
    }
    if (practice.m_trainer != defaults.m_trainer) {
        onOff(kTrainerKey, practice.m_trainer);
    }
    if (practice.m_trainerFrom != defaults.m_trainerFrom) {
        text(kTrainerFromKey, BpmText(practice.m_trainerFrom));
    }
    if (practice.m_trainerTo != defaults.m_trainerTo) {
        text(kTrainerToKey, BpmText(practice.m_trainerTo));
    }
    if (practice.m_trainerStep != defaults.m_trainerStep) {
        text(kTrainerStepKey, BpmText(practice.m_trainerStep));
    }
    if (practice.m_trainerEvery != defaults.m_trainerEvery) {
        AppendLine(out, Setting(kTrainerEveryKey, practice.m_trainerEvery));
    }
    if (practice.m_drill != defaults.m_drill) {
        onOff(kDrillKey, practice.m_drill);
    }
    if (practice.m_drillSounding != defaults.m_drillSounding) {
        AppendLine(out, Setting(kDrillSoundingKey, practice.m_drillSounding));
    }
    if (practice.m_drillSilent != defaults.m_drillSilent) {
        AppendLine(out, Setting(kDrillSilentKey, practice.m_drillSilent));
    }
    if (practice.m_drillWheels != defaults.m_drillWheels) {
        std::string list;
        for (const int wheel : practice.m_drillWheels) {
            // The file counts wheels from 1: {0, 2} is written as "1,3". An empty list equals the
            // default and does not get here, so there is at least one number.
            list += (list.empty() ? "" : ",") + std::to_string(wheel + 1);
        }
        text(kDrillWheelsKey, list);
    }
    if (practice.m_drillClick != defaults.m_drillClick) {
        onOff(kDrillClickKey, practice.m_drillClick);
    }
}

bool ParseOnOff(std::string_view value, bool& on)
{
    if (value == kOn || value == kOff) {
        on = value == kOn;
        return true;
    }
    return false;
}

// Stores the number only after it has passed the range, so count keeps its old value on false.
bool ParseCount(std::string_view value, int min, int max, int& count)
{
    int number = 0;
    if (!RhythmReader::ParseNumber(value, number) || number < min || number > max) {
        return false;
    }
    count = number;
    return true;
}

bool ParseHundredths(std::string_view value, int& hundredths)
{
    Tempo tempo;
    if (!Tempo::ParseBpm(value, tempo)) {
        return false;
    }
    hundredths = tempo.GetHundredthsBpm();
    return true;
}

// "1,3": wheel numbers of the file, each once, into wheels counted from 0
// in ascending order.
bool ParseWheelList(std::string_view value, std::size_t wheelCount, std::vector<int>& wheels)
{
    // The set both sorts the numbers and reveals repeats: with three wheels, "3,1" ends as {0, 2}
    // and "1,1" is refused. The caller's list is replaced only when the whole text is valid.
    std::set<int> numbers;
    while (true) {
        const std::size_t comma = value.find(',');
        int number = 0;
        // For the last number comma is npos, and substr then takes all that is left. The insert
        // stands last in the condition so that it sees only numbers already known to be in range.
        if (!RhythmReader::ParseNumber(value.substr(0, comma), number) || number < 1 ||
            static_cast<std::size_t>(number) > wheelCount || !numbers.insert(number - 1).second) {
            return false;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        value = value.substr(comma + 1);
    }
    wheels.assign(numbers.begin(), numbers.end());
    return true;
}

// One key of the practice section into practice; answers what is wrong, or
// an empty text. Keys this program does not know are passed over.
std::string ReadPracticeSetting(std::string_view key, std::string_view value, std::size_t wheelCount,
                                std::set<std::string>& seen, PracticeSettings& practice)
{
    bool valid = true;
    if (key == kCountInKey) {
        // The least is 1, so "countin=0" is refused; no count-in is expressed by leaving the key
        // out.
        valid = ParseCount(value, 1, PracticeSettings::kMaxCountInBars, practice.m_countInBars);
    } else if (key == kCountInBeatsKey) {
        valid = ParseCount(value, 1, PracticeSettings::kMaxCountInBeats, practice.m_countInBeats);
    } else if (key == kClickKey) {
        // The position in kClickNames is the level: "medium" is found at index 2, which is
        // ClickLevel::kMedium.
        const auto* name = std::find(std::begin(kClickNames), std::end(kClickNames), value);
        valid = name != std::end(kClickNames);
        if (valid) {
            practice.m_click = static_cast<ClickLevel>(name - std::begin(kClickNames));
        }
    } else if (key == kTrainerKey) {
        valid = ParseOnOff(value, practice.m_trainer);
    } else if (key == kTrainerFromKey || key == kTrainerToKey) {
        // The tempo is stored before its range is tested, so a refused value can remain in
        // practice. Parse discards the whole local value in that case.
        int& tempo = key == kTrainerFromKey ? practice.m_trainerFrom : practice.m_trainerTo;
        valid = ParseHundredths(value, tempo) && IsPracticeTempo(tempo);
    } else if (key == kTrainerStepKey) {
        valid = ParseHundredths(value, practice.m_trainerStep) && IsPracticeStep(practice.m_trainerStep);
    } else if (key == kTrainerEveryKey) {
        valid = ParseCount(value, 1, PracticeSettings::kMaxCycles, practice.m_trainerEvery);
    } else if (key == kDrillKey) {
        valid = ParseOnOff(value, practice.m_drill);
    } else if (key == kDrillSoundingKey) {
        valid = ParseCount(value, 1, PracticeSettings::kMaxCycles, practice.m_drillSounding);
    } else if (key == kDrillSilentKey) {
        valid = ParseCount(value, 1, PracticeSettings::kMaxCycles, practice.m_drillSilent);
    } else if (key == kDrillWheelsKey) {
        valid = ParseWheelList(value, wheelCount, practice.m_drillWheels);
    } else if (key == kDrillClickKey) {
        valid = ParseOnOff(value, practice.m_drillClick);
    } else {
        // Returning here, before the key is noted in seen, means an unknown key may be repeated
        // without an error.
        return std::string();
    }
    if (!valid) {
        return "the practice setting " + std::string(key) + " does not take \"" + std::string(value) + "\"";
    }
    // A set of keys is needed because the field cannot show that it was read: "trainer=off" leaves
    // it at its default. The value is judged first, so a repeated key with a bad value is reported
    // for the value.
    if (!seen.insert(std::string(key)).second) {
        return "the practice setting " + std::string(key) + " comes twice";
    }
    return std::string();
}

} // namespace

// Escaping both parts leaves exactly one bare "/" in the text, which is how ParseSoundName finds
// the boundary. Set "A/B" with sound "C" gives "A\/B/C".
std::string RhythmExtras::FormatSoundName(const SoundName& name)
{
    std::string text;
    AppendEscaped(text, name.m_set);
    text += kSetSeparator;
    AppendEscaped(text, name.m_sound);
    return text;
}

// Collects characters into the set until the bare "/", then into the sound: "A\/B/C" gives "A/B"
// and "C". A missing or second bare separator, an unknown escape or a backslash at the end is
// refused, and name is then left as it was. Empty parts are accepted.
bool RhythmExtras::ParseSoundName(std::string_view text, SoundName& name)
{
    SoundName parsed;
    std::string* part = &parsed.m_set;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == kSetSeparator) {
            if (part == &parsed.m_sound) {
                return false;
            }
            part = &parsed.m_sound;
        } else if (c != kEscape) {
            *part += c;
        } else if (++i < text.size()) {
            switch (text[i]) {
            case kEscape:
            case kSetSeparator:
                *part += text[i];
                break;
            case 'n':
                *part += '\n';
                break;
            case 'r':
                *part += '\r';
                break;
            default:
                return false;
            }
        } else {
            return false;
        }
    }
    // Still being on the set means no bare separator was met.
    if (part != &parsed.m_sound) {
        return false;
    }
    name = parsed;
    return true;
}

// Set and sound are measured separately, and without escapes, so a name full of slashes is not
// shortened by its longer spelling in the file.
bool RhythmExtras::IsNameWithinLimit(const SoundName& name)
{
    return CharacterCount(name.m_set) <= kMaxNameCharacters && CharacterCount(name.m_sound) <= kMaxNameCharacters;
}

// Has to agree with what Format writes. A setting added there but not here would be lost whenever
// it is the only one a rhythm has.
bool RhythmExtras::IsNeeded(const Rhythm& rhythm)
{
    if (HasWritableName(rhythm) || rhythm.m_tempoHundredths > 0 || rhythm.m_practice != PracticeSettings() ||
        rhythm.m_sameSpan) {
        return true;
    }
    for (const WheelRhythm& wheel : rhythm.m_wheels) {
        if (HasExtras(wheel)) {
            return true;
        }
    }
    return false;
}

// To be asked before Format, which writes turn lengths, swings and practice values without
// checking them; a single value out of range would make Parse drop the whole block. Overlong sound
// names do not count against a rhythm, as Format leaves those out.
bool RhythmExtras::IsWritable(const Rhythm& rhythm)
{
    if (!IsPracticeWritable(rhythm.m_practice, rhythm.m_wheels.size())) {
        return false;
    }
    for (const WheelRhythm& wheel : rhythm.m_wheels) {
        if ((wheel.m_turnBeats != kTurnFollowsSlots && !IsTurn(wheel.m_turnBeats)) || !IsSwing(wheel.m_swing)) {
            return false;
        }
    }
    return true;
}

void RhythmExtras::Format(const Rhythm& rhythm, std::string& out)
{
    if (!IsNeeded(rhythm)) {
        return;
    }
    // Marker and version must be the first two lines, in this order: Parse compares the first with
    // kMarker and ReadBlock wants the version right after it.
    AppendLine(out, kMarker);
    AppendLine(out, Setting(kVersionKey, kVersion));
    // The section line is written once for either setting, so this condition has to cover each
    // setting written under it.
    if (rhythm.m_tempoHundredths > 0 || rhythm.m_sameSpan) {
        AppendLine(out, "[" + std::string(kRhythmSection) + "]");
    }
    if (rhythm.m_tempoHundredths > 0) {
        AppendLine(out, std::string(kTempoKey) + "=" + Tempo::FromHundredthsBpm(rhythm.m_tempoHundredths).FormatBpm());
    }
    if (rhythm.m_sameSpan) {
        AppendLine(out, std::string(kSpanKey) + "=" + std::string(kSameSpan));
    }
    AppendPractice(rhythm.m_practice, out);
    for (std::size_t m = 0; m < rhythm.m_wheels.size(); ++m) {
        const WheelRhythm& wheel = rhythm.m_wheels[m];
        if (!HasExtras(wheel)) {
            continue;
        }
        // The number is the wheel's place in the file, counted from 1, not a count of the sections
        // written. If only the third wheel has a swing of 20, the lines are "[wheel 3]" and
        // "swing=20".
        AppendLine(out, "[" + std::string(kWheelSection) + std::to_string(m + 1) + "]");
        if (wheel.m_turnBeats != kTurnFollowsSlots) {
            AppendLine(out, Setting(kTurnKey, wheel.m_turnBeats));
        }
        if (wheel.m_swing != 0) {
            AppendLine(out, Setting(kSwingKey, wheel.m_swing));
        }
    }
    if (HasWritableName(rhythm)) {
        AppendLine(out, "[" + std::string(kSoundsSection) + "]");
        for (const auto& [number, name] : rhythm.m_soundNames) {
            // ReadBlock treats a name over the limit as damage, so writing one would cost the file
            // all its extras; leaving it out loses that name alone.
            if (IsNameWithinLimit(name)) {
                AppendLine(out, std::to_string(number) + "=" + FormatSoundName(name));
            }
        }
    }
}

// Reads everything into local values and moves them into the rhythm only once the whole block is
// sound. A damaged block therefore changes nothing but m_extrasWarning, and the wheels read
// earlier stay usable. The wheel list must already be complete, since its size decides which wheel
// sections are valid.
void RhythmExtras::Parse(LineCursor& cursor, Rhythm& rhythm)
{
    std::string_view line;
    // No further line, or one other than the marker, means there are no extras; that is not damage
    // and sets no warning.
    if (!cursor.Next(line) || line != kMarker) {
        return;
    }
    RhythmWideExtras rhythmWide;
    std::vector<WheelExtras> settings(rhythm.m_wheels.size());
    std::map<int, SoundName> names;
    PracticeSettings practice;
    const std::string problem = ReadBlock(cursor, rhythmWide, settings, names, practice);
    if (!problem.empty()) {
        // The cursor has not moved since ReadBlock gave up, so its line number points the user to
        // the place.
        rhythm.m_extrasWarning = "line " + std::to_string(cursor.GetLineNumber()) + ": " + problem;
        return;
    }
    for (std::size_t m = 0; m < rhythm.m_wheels.size(); ++m) {
        // A skipped wheel still takes up its number in settings, so later sections keep matching
        // the right wheels.
        if (!rhythm.m_wheels[m].m_skipped) {
            rhythm.m_wheels[m].m_turnBeats = settings[m].turn;
            rhythm.m_wheels[m].m_swing = settings[m].swing == kNoSwing ? 0 : settings[m].swing;
        }
    }
    rhythm.m_soundNames = std::move(names);
    rhythm.m_practice = std::move(practice);
    rhythm.m_sameSpan = rhythmWide.span == 1;
    // The tempo line is what a program that knows only milliseconds edits;
    // a BPM it no longer rounds to was left behind by such an edit.
    if (Tempo::FromHundredthsBpm(rhythmWide.tempo).GetMilliseconds() == rhythm.m_tempo) {
        // For example 13300 is 133 BPM, whose beat is 60000 / 133 = 451.1 ms. With 451 on the
        // tempo line the BPM value is kept; with 500 there it is dropped, m_tempoHundredths keeps
        // the value it had, and the milliseconds count.
        rhythm.m_tempoHundredths = rhythmWide.tempo;
    }
}
