#!/usr/bin/python3
"""Prints a table of the shipped samples: length, peak, where the hit starts,
first sample, DC offset and sox's rough frequency (a brightness measure: low
for kicks, high for hats). For checking a regeneration by eye.

Run:  /usr/bin/python3 tools/measure-sounds.py
"""
import math
import os
import re
import subprocess
import wave
import xml.etree.ElementTree as ET
from array import array

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOUNDS = os.path.join(ROOT, "Sounds")


def frames(path):
    with wave.open(path) as w:
        rate, channels, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
        assert width == 2, path
        data = array("h", w.readframes(w.getnframes()))
    mono = [sum(data[i:i + channels]) / channels for i in range(0, len(data), channels)]
    return rate, channels, mono


def rough_frequency(path):
    out = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True).stderr
    m = re.search(r"Rough\s+frequency:\s+(\d+)", out)
    return int(m.group(1)) if m else -1


def main():
    root = ET.parse(os.path.join(SOUNDS, "sounds.xml")).getroot()
    print("| set | name | file | rate/ch | length s | peak dBFS | frame reaching 10 % of peak | first sample | DC | rough Hz |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for sset in root.iter("SOUNDSET"):
        for sound in sset.iter("SOUND"):
            rel = sound.findtext("FILENAME")
            path = os.path.join(SOUNDS, rel)
            rate, channels, x = frames(path)
            peak = max(abs(v) for v in x)
            onset = next(i for i, v in enumerate(x) if abs(v) >= 0.1 * peak)
            dc = sum(x) / len(x) / 32768
            print("| %s | %s | %s | %d/%d | %.3f | %.2f | %d | %d | %.4f | %d |" % (
                sset.get("NAME"), sound.findtext("NAME"), rel, rate, channels,
                len(x) / rate, 20 * math.log10(peak / 32768), onset, int(x[0]), dc,
                rough_frequency(path)))


if __name__ == "__main__":
    main()
