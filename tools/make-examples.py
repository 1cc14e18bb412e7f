#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes the example rhythms of Examples/ from the table below.

Sounds are named as in Sounds/sounds.xml; their numbers in a ".dv" file are
their positions in that catalogue (samples from 0, pictures from 1, the rest
picture being 0), so run this again whenever the catalogue changes order.

Each wheel is given in the order its slots sound: "x" is a hit at high
volume, "o" at medium, "." at low, "-" a rest.
Usage: tools/make-examples.py [root]
"""
import os
import sys
import xml.etree.ElementTree as ET

VOLUMES = {"x": 255, "o": 130, ".": 65}

# file name (the menu shows it without ".dv"), beat in ms,
# then per wheel: sound name, loops, pattern in play order
# (a pattern letter may name another sound: see ACCENTS).
EXAMPLES = [
    ("Son clave 3-2", 150, [("Claves", 8, "x--x--x---x-x---")]),
    ("Rumba clave 3-2", 150, [("Claves", 8, "x--x---x--x-x---")]),
    ("Tresillo", 180, [("Conga Open", 16, "x--x--x-"), ("Kick", 16, "x---x---")]),
    ("Habanera", 180, [("Bongo Lo", 16, "x--xx-x-"), ("Kick", 16, "x---x---")]),
    ("Cinquillo", 180, [("Block", 16, "x-xx-xx-"), ("Kick", 16, "x---x---")]),
    ("Bembe 12-8", 140, [("Cowbell", 8, "x-x-xx-x-x-x"), ("Conga Open", 8, "x--o--x--o--")]),
    ("Rock beat", 150, [("Hat", 16, "oooooooo"), ("Kick", 16, "x---xx--"), ("Snare", 16, "--x---x-")]),
    ("Bossa nova", 130, [("Rim", 8, "x--x--x---x--x--"), ("Kick", 8, "x--xx--xx--xx--x"),
                         ("Hat", 8, "o.o.o.o.o.o.o.o.")]),
    ("Polymeter 3 against 2", 200, [("Cowbell", 16, "x.."), ("Conga Open", 24, "xo")]),
    ("Polymeter 4 against 3", 200, [("Cowbell", 12, "x..."), ("Conga Open", 16, "xoo")]),
    ("Polymeter 5 against 4", 180, [("Cowbell", 8, "x...."), ("Conga Open", 10, "xooo")]),
    ("Polymeter 7 against 4", 180, [("Cowbell", 4, "x......"), ("Conga Open", 7, "xooo")]),
    # True polyrhythms: both wheels share one turn length (the fourth field,
    # in beats), so N slots sound evenly in the time of the other wheel's M.
    ("Polyrhythm 3 against 2", 500, [("Cowbell", 16, "xoo", 2), ("Conga Open", 16, "xo", 2)]),
    ("Polyrhythm 4 against 3", 400, [("Cowbell", 12, "xooo", 3), ("Conga Open", 12, "xoo", 3)]),
    ("Polyrhythm 5 against 4", 375, [("Cowbell", 10, "xoooo", 4), ("Conga Open", 10, "xooo", 4)]),
    ("Polyrhythm 7 against 4", 375, [("Cowbell", 10, "xoooooo", 4), ("Conga Open", 10, "xooo", 4)]),
]


def catalogue(root):
    names = []
    tree = ET.parse(os.path.join(root, "Sounds", "sounds.xml"))
    for sound in tree.getroot().iter("SOUND"):
        names.append(sound.findtext("NAME"))
    return {name: index for index, name in enumerate(names)}


def wheel_lines(samples, sound, loops, pattern):
    n = len(pattern)
    sample = samples[sound]
    play = [(-1, 0, 255) if hit == "-" else (sample, sample + 1, VOLUMES[hit]) for hit in pattern]
    lines = [n, loops]
    # Pictures go round the wheel from the pointer; the slot at wheel place
    # i sounds at turn position (n - i) mod n.
    for i in range(n):
        icon = play[(n - i) % n][1]
        lines += [icon, play[i][0], play[i][2]]
    return lines


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    samples = catalogue(root)
    folder = os.path.join(root, "Examples")
    os.makedirs(folder, exist_ok=True)
    for name, tempo, wheels in EXAMPLES:
        lines = [len(wheels), tempo]
        extras = []
        for number, (sound, loops, pattern, *turn) in enumerate(wheels, start=1):
            lines += wheel_lines(samples, sound, loops, pattern)
            # A turn length other than the slot count goes in the extras
            # block after the last wheel.
            if turn and turn[0] != len(pattern):
                extras += ["[wheel %d]" % number, "turn=%d" % turn[0]]
        if extras:
            extras = ["[extras]", "version=1"] + extras
        with open(os.path.join(folder, name + ".dv"), "w", newline="") as out:
            out.write("".join("%d\r\n" % value for value in lines))
            out.write("".join("%s\r\n" % line for line in extras))


if __name__ == "__main__":
    main()
