#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Prints two tables of the shipped samples: per sound (role, loudness
against its target, true peak, length, where the hit starts, first sample,
DC offset and sox's rough frequency, a brightness measure) and per set (its
reference, how far its sounds spread from the rule, its quietest and loudest
sound, its highest true peak). The per-set table is the one in docs/performance.md.

Run:  /usr/bin/python3 tools/measure-sounds.py [Sounds folder]
"""
import math
import os
import re
import statistics
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kits  # noqa: E402
import loudness  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def rough_frequency(path):
    out = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True).stderr
    m = re.search(r"Rough\s+frequency:\s+(\d+)", out)
    return int(m.group(1)) if m else -1


def roles():
    """Role of every sample by its path relative to Sounds/."""
    return {"%s/%s.wav" % (folder, s[2]): s[3] for _n, folder, sounds in kits.SETS for s in sounds}


def main():
    sounds_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "Sounds")
    root = ET.parse(os.path.join(sounds_dir, "sounds.xml")).getroot()
    role_of = roles()
    summary = []
    print("| set | name | file | role | loudness LUFS | off target LU | true peak dBTP | length s "
          "| frame reaching 10 % of peak | first sample | DC | rough Hz |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    for sset in root.iter("SOUNDSET"):
        levels, raw, peaks = [], [], []
        for sound in sset.iter("SOUND"):
            rel = sound.findtext("FILENAME")
            path = os.path.join(sounds_dir, rel)
            x, rate = loudness.read_mono(path)
            lufs, true_peak, _ = loudness.measure_frames(x, rate)
            role = role_of.get(rel, kits.DRUM)
            offset = kits.ROLE_OFFSET_LU[role]
            levels.append(lufs - offset)
            raw.append(lufs)
            peaks.append(true_peak)
            peak = max(abs(v) for v in x)
            onset = next(i for i, v in enumerate(x) if abs(v) >= 0.1 * peak)
            print("| %s | %s | %s | %s | %.2f | %+.2f | %.2f | %.3f | %d | %d | %.4f | %d |" % (
                sset.get("NAME"), sound.findtext("NAME"), rel, role, lufs,
                lufs - kits.target_lufs(role), true_peak, len(x) / rate, onset,
                int(x[0] * 32768), sum(x) / len(x), rough_frequency(path)))
        summary.append((sset.get("NAME"), statistics.median(levels), max(levels) - min(levels),
                        min(raw), max(raw), max(peaks)))
    print()
    print("| set | reference LUFS (median less roles' offsets) | spread from the rule LU "
          "| quietest to loudest sound LUFS | highest true peak dBTP |")
    print("|---|---|---|---|---|")
    for name, reference, span, quietest, loudest, peak in summary:
        print("| %s | %.1f | %.1f | %.1f to %.1f | %.1f |" % (name, reference, span, quietest, loudest, peak))


if __name__ == "__main__":
    main()
