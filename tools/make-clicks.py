#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes the three click sounds of the practice aids into resource/clicks/:
accent.wav (the first beat of a cycle), click.wav (the other beats) and
count-in.wav. With --check, compares what it would write with what is
committed instead.

Each click is a short sine burst with a few harmonics, a 1 ms rise from
frame 0 and an exponential decay, 44100 Hz mono 16-bit; the three differ in
pitch and length so that they are told apart at any level: the accent high
and bright, the beat lower, the count-in a woody mid tone. Pure arithmetic
with a fixed rounding, so a rerun writes the same bytes.

Run from anywhere:  /usr/bin/python3 tools/make-clicks.py [--check]
Needs: only the standard library.
"""
import argparse
import math
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLICKS = os.path.join(ROOT, "resource", "clicks")
RATE = 44100
RISE_SECONDS = 0.001

# name: (fundamental Hz, [(harmonic, weight)], decay time constant s,
# length s, peak)
CLICKS_TABLE = {
    "accent.wav": (1760.0, [(1, 1.0), (2, 0.35), (3, 0.15)], 0.012, 0.060, 0.80),
    "click.wav": (1320.0, [(1, 1.0), (2, 0.25)], 0.009, 0.045, 0.60),
    "count-in.wav": (880.0, [(1, 1.0), (3, 0.30), (5, 0.10)], 0.015, 0.070, 0.70),
}


def burst(frequency, partials, decay, length, peak):
    frames = int(round(length * RATE))
    total = sum(weight for _, weight in partials)
    samples = []
    for n in range(frames):
        t = n / RATE
        rise = min(1.0, t / RISE_SECONDS)
        value = sum(weight * math.sin(2 * math.pi * frequency * harmonic * t) for harmonic, weight in partials)
        # The tail falls to silence over the last 5 ms, so the file ends at 0.
        tail = min(1.0, (frames - 1 - n) / (0.005 * RATE))
        level = peak * rise * tail * math.exp(-t / decay) * value / total
        samples.append(max(-32767, min(32767, int(round(level * 32767)))))
    return samples


def wav_bytes(samples):
    data = struct.pack("<%dh" % len(samples), *samples)
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ", 16, 1, 1, RATE,
                         RATE * 2, 2, 16, b"data", len(data))
    return header + data


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files only")
    args = parser.parse_args()
    differ = []
    if not args.check:
        os.makedirs(CLICKS, exist_ok=True)
    for name, (frequency, partials, decay, length, peak) in CLICKS_TABLE.items():
        content = wav_bytes(burst(frequency, partials, decay, length, peak))
        path = os.path.join(CLICKS, name)
        if args.check:
            try:
                with open(path, "rb") as committed:
                    if committed.read() != content:
                        differ.append(name)
            except OSError:
                differ.append(name)
        else:
            with open(path + ".tmp", "wb") as out:
                out.write(content)
            os.replace(path + ".tmp", path)
    if differ:
        print("differ from what make-clicks.py writes: " + ", ".join(differ))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
