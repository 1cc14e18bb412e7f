// SPDX-License-Identifier: MIT
#pragma once

#include "Rhythm.h"

#include <cstddef>
#include <string>
#include <string_view>

class LineCursor;

// The block of settings that follows the last wheel of a ".dv" file: what the
// wheel blocks have no line for. Readers that stop after the last wheel never
// see it, and a rhythm whose settings are all defaults has no block, so its
// file is byte for byte what it was before the block existed.
//
//   [extras]            marker: the first line after the last wheel block
//   version=1           the block's version
//   [wheel 2]           a section per wheel with a setting, counted from 1
//   turn=4              key=value lines of that wheel
//
// Every line ends with CR LF, like the rest of the file. Keys a reader does
// not know, and sections other than "[wheel N]", are passed over, so later
// versions add keys and sections without changing the version; the version
// goes up only when a key changes meaning, and a reader refuses a block of a
// version above its own. Blank lines are passed over.
//
// Keys of a wheel section:
//   turn   the turn length T in beats, 1 to 16 (the wheel's N slots sound
//          evenly in T beats); without it the turn follows the slot count.
//   swing  the swing in percent of a slot, 0 to 75 (slots 1, 3, 5… of each
//          turn sound that much late); without it the wheel does not swing.
//          Written only when it is not 0.
//
// The section "[rhythm]" holds settings of the whole rhythm:
//   tempo  the tempo in beats per minute, at most two decimals ("90",
//          "37.5"), when it was set in BPM: the tempo line holds the
//          nearest whole milliseconds for readers that know no better, and
//          this key the exact value. A tempo that does not round to the
//          tempo line is passed over (the line was edited since), and the
//          line's milliseconds play.
//
// The section "[practice]" holds the practice aids (Rhythm::m_practice);
// each key is written only when it differs from its default, and comes at
// most once:
//   countin         count-in bars, 1 or 2 (default none)
//   countin_beats   beats of a count-in bar, 1 to 16 (default: the first
//                   wheel's turn length)
//   click           the guide click's level: off, low, medium or high
//   trainer         on or off; trainer_from, trainer_to: the tempos in BPM
//                   as "tempo" above, 20 to 400 (defaults 60 and 120);
//                   trainer_step: BPM, 0.01 to 380 (default 4);
//                   trainer_every: cycles, 1 to 64 (default 4)
//   drill           on or off; drill_sounding, drill_silent: cycles, 1 to
//                   64 (default 1 each); drill_wheels: the wheels it
//                   silences, "1,3", each wheel of the file once (default:
//                   all); drill_click: on or off, whether the guide click
//                   keeps going in the silent cycles (default on)
//
// The section "[sounds]" names the sounds behind the sample numbers of the
// wheels, one line per number used, "12=Set name/Sound name": the number,
// then the set's and the sound's names in UTF-8 with "\" written "\\", "/"
// written "\/" and line breaks "\n" and "\r" (Rhythm::m_soundNames). A set
// or sound name is at most kMaxNameCharacters characters long: a name is a
// file or folder name, and a longer one is no name Drovana gave. Format
// leaves out a sound whose name is longer (its number is saved bare, as a
// shipped sound's is), so every block it writes reads back.
//
// A damaged block (no version, a line that is neither a section nor
// key=value, a wheel that is not in the file or comes twice, a value out of
// range, a sound line without a number or a "/", a sound number named twice,
// a set or sound name longer than kMaxNameCharacters, a practice key twice
// or with a value it does not take, a version above
// kVersion) is dropped as a whole: the rhythm opens
// with every extra setting at its default, and m_extrasWarning says why.
class RhythmExtras
{
public:
    static constexpr std::string_view kMarker = "[extras]";
    static constexpr int kVersion = 1;
    // In characters (code points of the UTF-8 text), for each of the two names.
    static constexpr std::size_t kMaxNameCharacters = 256;

    // "Set/Sound" with the separator and line breaks escaped, and back;
    // ParseSoundName answers false for text without an unescaped "/" or with
    // an unknown escape.
    static std::string FormatSoundName(const SoundName& name);
    static bool ParseSoundName(std::string_view text, SoundName& name);
    // True when neither name is longer than kMaxNameCharacters.
    static bool IsNameWithinLimit(const SoundName& name);

    // True when a setting of the rhythm is not its default.
    static bool IsNeeded(const Rhythm& rhythm);
    // True when every extra setting is one Parse can give back.
    static bool IsWritable(const Rhythm& rhythm);
    // Appends the block when IsNeeded.
    static void Format(const Rhythm& rhythm, std::string& out);
    // Reads the block from the line after the last wheel block into the
    // rhythm's wheels (skipped wheels stay at their defaults). Text that does
    // not go on with the marker has no block and is passed over.
    static void Parse(LineCursor& cursor, Rhythm& rhythm);
};
