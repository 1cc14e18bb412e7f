#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Renders the shipped drum samples, levels them by loudness and writes
Sounds/sounds.xml; with --check, renders into a temporary folder and compares
with what is committed instead.

Every sample is one General MIDI percussion note played by fluidsynth from the
FluidR3_GM sound font (Debian package fluid-soundfont-gm, MIT licence), then
made mono, cleared of DC, trimmed so the hit starts at frame 0, cut to a
natural length with a short fade, and scaled so its loudness meets its role's
target (tools/kits.py, measured by tools/loudness.py). Written as 16-bit
without dither, so a rerun gives the same files.

Everything is rendered into a temporary folder first; the committed files are
replaced only when every sample rendered and met the rule.

Run from anywhere:  /usr/bin/python3 tools/make-sounds.py [--check]
Needs: fluidsynth, sox, fluid-soundfont-gm, libebur128-1.  Only the standard library.
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kits  # noqa: E402
import loudness  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOUNDS = os.path.join(ROOT, "Sounds")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100
# A hit starts where the signal first rises 45 dB under the peak: after the
# quietest role's levelling the first frames still carry the hit.
START_PERCENT = "0.5%"
# The tail is cut where it falls 70 dB under the peak.
END_PERCENT = "0.03%"
# Levelling lands within this of the target (16-bit rounding moves it less).
LEVEL_TOLERANCE_LU = 0.05

TICKS_PER_BEAT = 480          # at the default 120 bpm: 960 ticks per second
NOTE_TICKS = 2 * 960          # hold the key 2 s: the longest kept length
END_TICKS = 2 * 960           # then let the tail ring out for 2 s more


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)


def midi_file(preset, note, velocity):
    """A one-track MIDI file that hits one note on the drum channel (10)."""
    ev = vlq(0) + bytes([0xC9, preset])
    ev += vlq(0) + bytes([0x99, note, velocity])
    ev += vlq(NOTE_TICKS) + bytes([0x89, note, 0])
    ev += vlq(END_TICKS) + bytes([0xFF, 0x2F, 0])
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_BEAT)
    return header + b"MTrk" + struct.pack(">I", len(ev)) + ev


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def duration(path):
    out = subprocess.run(["soxi", "-D", path], check=True, capture_output=True, text=True)
    return float(out.stdout)


def render(sound, target, tmp):
    """Renders one sound into target; answers (loudness, true peak) of the result."""
    _name, _desc, stem, role, preset, note, velocity, longest = sound
    mid = os.path.join(tmp, "note.mid")
    raw = os.path.join(tmp, "raw.wav")
    cut = os.path.join(tmp, "cut.wav")
    shaped = os.path.join(tmp, "shaped.wav")
    floating = ["-e", "floating-point", "-b", "32"]
    with open(mid, "wb") as f:
        f.write(midi_file(preset, note, velocity))
    # Dry render: no reverb or chorus, so the tail is the instrument's own.
    run(["fluidsynth", "-ni", "-q", "-R", "0", "-C", "0", "-g", "1.0",
         "-r", str(RATE), "-T", "wav", "-F", raw, SOUNDFONT, mid])
    # Mono, DC removed, leading silence cut (the hit lands on frame 0), then
    # the quiet end of the tail cut. Kept in float until the final level.
    run(["sox", "-V1", "-D", raw] + floating + [cut,
         "remix", "-", "highpass", "12", "norm", "-1",
         "silence", "1", "1s", START_PERCENT,
         "reverse", "silence", "1", "1s", END_PERCENT, "reverse",
         "trim", "0", str(longest)])
    # A fade over the last part keeps a cut tail from clicking; a few frames
    # of fade-in keep the first sample from jumping.
    length = duration(cut)
    fade_out = max(0.01, min(0.3, length * 0.3))
    run(["sox", "-V1", "-D", cut] + floating + [shaped,
         "fade", "h", "4s", "-0", "%.4f" % fade_out])
    wanted = kits.target_lufs(role)
    measured, peak, _ = loudness.measure_float_wav(shaped)
    gain = wanted - measured
    if peak + gain > kits.TRUE_PEAK_CEILING_DBTP:
        raise SystemExit("%s: at %.1f LUFS its true peak would be %.2f dBTP, over %.1f" % (
            stem, wanted, peak + gain, kits.TRUE_PEAK_CEILING_DBTP))
    run(["sox", "-V1", "-D", shaped, "-b", "16", "-e", "signed-integer", target,
         "gain", "%.4f" % gain])
    got, peak, _ = loudness.measure(target)
    if abs(got - wanted) > LEVEL_TOLERANCE_LU or peak > kits.TRUE_PEAK_CEILING_DBTP:
        raise SystemExit("%s: levelled to %.2f LUFS, %.2f dBTP; wanted %.1f LUFS" % (
            stem, got, peak, wanted))
    return got, peak


def catalogue_text():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Generated by tools/make-sounds.py; edit the table in tools/kits.py. -->",
             "<DROVANASOUNDS>", "  <SOUNDSETS>"]
    for set_name, folder, sounds in kits.SETS:
        lines.append('    <SOUNDSET NAME="%s">' % escape(set_name, {'"': "&quot;"}))
        for name, description, stem, *_rest in sounds:
            lines += ["      <SOUND>",
                      "        <NAME>%s</NAME>" % escape(name),
                      "        <DESCRIPTION>%s</DESCRIPTION>" % escape(description),
                      "        <ICON>%s/%s.bmp</ICON>" % (folder, stem),
                      "        <FILENAME>%s/%s.wav</FILENAME>" % (folder, stem),
                      "      </SOUND>"]
        lines.append("    </SOUNDSET>")
    lines += ["  </SOUNDSETS>", "</DROVANASOUNDS>", ""]
    return "\n".join(lines)


def gm_notes_text():
    """The side file beside the catalogue: the General MIDI note each sample
    was rendered from, for Drovana's MIDI export."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Generated by tools/make-sounds.py; edit the table in tools/kits.py."
             " Each sample is the General MIDI percussion note given here. -->",
             "<DROVANAGMNOTES>"]
    for _set_name, folder, sounds in kits.SETS:
        for _name, _description, stem, _role, _preset, note, *_rest in sounds:
            lines.append('  <SOUND FILENAME="%s/%s.wav" NOTE="%d"/>' % (folder, stem, note))
    lines += ["</DROVANAGMNOTES>", ""]
    return "\n".join(lines)


def generated_files():
    """Paths, relative to Sounds/, of every file this program writes."""
    files = ["sounds.xml", "gm-notes.xml"]
    for _set_name, folder, sounds in kits.SETS:
        files += ["%s/%s.wav" % (folder, s[2]) for s in sounds]
    return files


def generate(out):
    """Writes every generated file under out (a fresh folder)."""
    with tempfile.TemporaryDirectory() as work:
        for _set_name, folder, sounds in kits.SETS:
            os.makedirs(os.path.join(out, folder), exist_ok=True)
            for sound in sounds:
                rel = "%s/%s.wav" % (folder, sound[2])
                got, peak = render(sound, os.path.join(out, rel), work)
                print("%-30s %-10s %7.2f LUFS %6.2f dBTP  %.3f s" % (
                    rel, sound[3], got, peak, duration(os.path.join(out, rel))))
    with open(os.path.join(out, "sounds.xml"), "w", encoding="utf-8") as f:
        f.write(catalogue_text())
    with open(os.path.join(out, "gm-notes.xml"), "w", encoding="utf-8") as f:
        f.write(gm_notes_text())


def describe_difference(new, old):
    """One line on how two versions of a generated file differ."""
    if not os.path.exists(old):
        return "missing from Sounds/"
    if not new.endswith(".wav"):
        return "text differs"
    a, _ = loudness.read_mono(new)
    b, _ = loudness.read_mono(old)
    common = min(len(a), len(b))
    worst = max((abs(x - y) for x, y in zip(a[:common], b[:common])), default=0.0)
    la, lb = loudness.measure(new)[0], loudness.measure(old)[0]
    return "%d frames regenerated vs %d committed, largest sample difference %d/32768, loudness %.2f vs %.2f LUFS" % (
        len(a), len(b), round(worst * 32768), la, lb)


def check(out):
    """Compares a fresh render in out with Sounds/; answers the number of differing files."""
    differing = 0
    for rel in generated_files():
        new, old = os.path.join(out, rel), os.path.join(SOUNDS, rel)
        with open(new, "rb") as f:
            fresh = f.read()
        committed = None
        if os.path.exists(old):
            with open(old, "rb") as f:
                committed = f.read()
        if fresh != committed:
            differing += 1
            print("DIFFERS %s: %s" % (rel, describe_difference(new, old)))
    return differing


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="render into a temporary folder and compare with Sounds/; never writes there")
    args = parser.parse_args()
    if not os.path.exists(SOUNDFONT):
        sys.exit("missing %s (apt-get install fluid-soundfont-gm)" % SOUNDFONT)
    loudness.check_calibration()
    # Next to Sounds/ so that the final moves are renames on one file system.
    staging = tempfile.mkdtemp(prefix=".make-sounds-", dir=ROOT)
    try:
        out = os.path.join(staging, "Sounds")
        generate(out)
        if args.check:
            differing = check(out)
            if differing:
                sys.exit("%d generated file(s) differ from Sounds/" % differing)
            print("Sounds/ matches a fresh render: %d files identical" % len(generated_files()))
            return
        for rel in generated_files():
            os.replace(os.path.join(out, rel), os.path.join(SOUNDS, rel))
    finally:
        shutil.rmtree(staging, ignore_errors=True)


if __name__ == "__main__":
    main()
