# SPDX-License-Identifier: MIT
"""The shipped sound sets and the rule that levels them.

Read by tools/make-sounds.py (renders and levels the samples, writes
Sounds/sounds.xml) and tools/measure-sounds.py (prints the table in
docs/performance.md). The order of sets and sounds is the catalogue's order, and rhythm
files refer to sounds by their position in it: never reorder, insert or remove
an entry here; only append.
"""

# Drum kit presets of the sound font (bank 128).
STANDARD, ROOM, POWER, ELECTRONIC, TR808, JAZZ, BRUSH = 0, 8, 16, 24, 25, 32, 40

# Loudness roles. Every sample is levelled so that its loudness (the highest
# momentary loudness, see tools/loudness.py) is REFERENCE_LUFS plus its role's
# offset. Drums and cymbals sit at the reference (a crash no louder than the
# kick); bells and wood clicks cut through at a lower level, hats and shakers
# lower still, as a drummer plays them under the kick and snare. The
# reference is the highest round level at which every sample stays under the
# true-peak ceiling (the muted conga slap, the peakiest for its loudness,
# comes to -1.3 dBTP).
REFERENCE_LUFS = -20.0
DRUM, CYMBAL, BELL, HAT = "drum", "cymbal", "bell/wood", "hat/shaker"
ROLE_OFFSET_LU = {DRUM: 0.0, CYMBAL: 0.0, BELL: -2.0, HAT: -4.0}
# No sample's inter-sample peak may pass this.
TRUE_PEAK_CEILING_DBTP = -1.0

# (set name, folder, [(name, description, file stem, role, kit preset,
#                      GM note, velocity, longest length in seconds)])
SETS = [
    ("Acoustic Kit", "acoustic", [
        ("Kick", "Bass drum played with the foot pedal", "kick", DRUM, STANDARD, 36, 112, 0.8),
        ("Snare", "Snare drum, a full stroke on the head", "snare", DRUM, STANDARD, 38, 108, 0.7),
        ("Rim", "Side stick: the stick laid across the snare rim", "sidestick", DRUM, STANDARD, 37, 108, 0.4),
        ("Hat", "Closed hi-hat, tight and short", "hihat-closed", HAT, STANDARD, 42, 100, 0.35),
        ("Pedal Hat", "Hi-hat closed with the foot pedal", "hihat-pedal", HAT, STANDARD, 44, 100, 0.35),
        ("Open Hat", "Open hi-hat, left to ring", "hihat-open", HAT, STANDARD, 46, 100, 1.2),
        ("Low Tom", "Low tom, a deep tone that sinks a little as it rings", "tom-low", DRUM, STANDARD, 45, 108, 1.0),
        ("High Tom", "High rack tom", "tom-high", DRUM, STANDARD, 50, 108, 0.9),
        ("Crash", "Crash cymbal, a loud accent", "crash", CYMBAL, STANDARD, 49, 104, 2.0),
        ("Ride", "Ride cymbal played on the bow", "ride", CYMBAL, STANDARD, 51, 100, 1.5),
    ]),
    ("Latin and World", "latin", [
        ("Bongo Hi", "The smaller, higher bongo drum", "bongo-high", DRUM, STANDARD, 60, 108, 0.5),
        ("Bongo Lo", "The larger, lower bongo drum", "bongo-low", DRUM, STANDARD, 61, 108, 0.6),
        ("Conga Mute", "Conga slapped and muted by the hand", "conga-mute", DRUM, STANDARD, 62, 108, 0.4),
        ("Conga Open", "Conga open tone, left to ring", "conga-open", DRUM, STANDARD, 63, 108, 0.8),
        ("Timbale", "High timbale, a bright metal-shelled drum", "timbale", DRUM, STANDARD, 65, 108, 0.9),
        ("Cowbell", "Cowbell struck with a stick", "cowbell", BELL, STANDARD, 56, 104, 0.6),
        ("Agogo", "High agogo bell from Brazil", "agogo", BELL, STANDARD, 67, 104, 0.8),
        ("Claves", "Two hardwood sticks clicked together", "claves", BELL, STANDARD, 75, 108, 0.4),
        ("Block", "Wood block, a hollow dry knock", "woodblock", BELL, STANDARD, 76, 108, 0.4),
        ("Maracas", "Maracas, one shake of the seeds", "maracas", HAT, STANDARD, 70, 104, 0.4),
        ("Tambourine", "Tambourine shaken with a tap", "tambourine", HAT, STANDARD, 54, 104, 0.8),
        ("Guiro", "Guiro, a long scrape along the ridges", "guiro", HAT, STANDARD, 74, 104, 1.0),
    ]),
    ("Electronic", "electronic", [
        ("808 Kick", "Drum machine bass drum, deep and booming", "808-kick", DRUM, TR808, 36, 112, 1.5),
        ("808 Snare", "Drum machine snare, tone and noise", "808-snare", DRUM, TR808, 38, 108, 0.6),
        ("808 Clap", "Drum machine hand clap", "808-clap", DRUM, TR808, 39, 108, 0.6),
        ("808 Hat", "Drum machine closed hi-hat", "808-hihat-closed", HAT, TR808, 42, 100, 0.3),
        ("808 Open", "Drum machine open hi-hat", "808-hihat-open", HAT, TR808, 46, 100, 0.8),
        ("808 Bell", "Drum machine cowbell", "808-cowbell", BELL, TR808, 56, 100, 0.6),
        ("808 Clave", "Drum machine claves, a short wooden click", "808-clave", BELL, TR808, 75, 108, 0.4),
        ("808 Tom", "Drum machine mid tom, a short steady tone", "808-tom", DRUM, TR808, 45, 108, 1.0),
        ("808 Conga", "Drum machine conga, a round high tone", "808-conga", DRUM, TR808, 63, 108, 0.8),
        ("E-Kick", "Electronic kit bass drum, punchy", "e-kick", DRUM, ELECTRONIC, 36, 112, 0.8),
        ("E-Snare", "Electronic kit snare with a gated tail", "e-snare", DRUM, ELECTRONIC, 40, 108, 0.7),
    ]),
]


def target_lufs(role):
    return REFERENCE_LUFS + ROLE_OFFSET_LU[role]
