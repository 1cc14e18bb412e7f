#!/usr/bin/python3
"""Renders the shipped drum samples and writes Sounds/sounds.xml.

Every sample is one General MIDI percussion note played by fluidsynth from the
FluidR3_GM sound font (Debian package fluid-soundfont-gm, MIT licence), then
made mono, cleared of DC, trimmed so the hit starts at frame 0, cut to a
natural length with a short fade, and peak-normalised to -1 dBFS by sox
(without dither, so a rerun gives the same files).

Run from anywhere:  /usr/bin/python3 tools/make-sounds.py
Needs: fluidsynth, sox, fluid-soundfont-gm.  Only the standard library.
"""
import os
import struct
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOUNDS = os.path.join(ROOT, "Sounds")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100

# Drum kit presets of the sound font (bank 128).
STANDARD, ROOM, POWER, ELECTRONIC, TR808, JAZZ, BRUSH = 0, 8, 16, 24, 25, 32, 40

# (set name, folder, [(name, description, file stem, kit preset, GM note,
#                      velocity, longest length in seconds)])
SETS = [
    ("Acoustic Kit", "acoustic", [
        ("Kick", "Bass drum played with the foot pedal", "kick", STANDARD, 36, 112, 0.8),
        ("Snare", "Snare drum, a full stroke on the head", "snare", STANDARD, 38, 108, 0.7),
        ("Rim", "Side stick: the stick laid across the snare rim", "sidestick", STANDARD, 37, 108, 0.4),
        ("Hat", "Closed hi-hat, tight and short", "hihat-closed", STANDARD, 42, 100, 0.35),
        ("Pedal Hat", "Hi-hat closed with the foot pedal", "hihat-pedal", STANDARD, 44, 100, 0.35),
        ("Open Hat", "Open hi-hat, left to ring", "hihat-open", STANDARD, 46, 100, 1.2),
        ("Low Tom", "Low floor tom", "tom-low", STANDARD, 45, 108, 1.0),
        ("High Tom", "High rack tom", "tom-high", STANDARD, 50, 108, 0.9),
        ("Crash", "Crash cymbal, a loud accent", "crash", STANDARD, 49, 104, 2.0),
        ("Ride", "Ride cymbal played on the bow", "ride", STANDARD, 51, 100, 1.5),
    ]),
    ("Latin and World", "latin", [
        ("Bongo Hi", "The smaller, higher bongo drum", "bongo-high", STANDARD, 60, 108, 0.5),
        ("Bongo Lo", "The larger, lower bongo drum", "bongo-low", STANDARD, 61, 108, 0.6),
        ("Conga Mute", "Conga slapped and muted by the hand", "conga-mute", STANDARD, 62, 108, 0.4),
        ("Conga Open", "Conga open tone, left to ring", "conga-open", STANDARD, 63, 108, 0.8),
        ("Timbale", "High timbale, a bright metal-shelled drum", "timbale", STANDARD, 65, 108, 0.9),
        ("Cowbell", "Cowbell struck with a stick", "cowbell", STANDARD, 56, 104, 0.6),
        ("Agogo", "High agogo bell from Brazil", "agogo", STANDARD, 67, 104, 0.8),
        ("Claves", "Two hardwood sticks clicked together", "claves", STANDARD, 75, 108, 0.4),
        ("Block", "Wood block, a hollow dry knock", "woodblock", STANDARD, 76, 108, 0.4),
        ("Maracas", "Maracas, one shake of the seeds", "maracas", STANDARD, 70, 104, 0.4),
        ("Tambourine", "Tambourine shaken with a tap", "tambourine", STANDARD, 54, 104, 0.8),
        ("Guiro", "Guiro, a long scrape along the ridges", "guiro", STANDARD, 73, 104, 0.6),
    ]),
    ("Electronic", "electronic", [
        ("808 Kick", "Drum machine bass drum, deep and booming", "808-kick", TR808, 36, 112, 1.5),
        ("808 Snare", "Drum machine snare, tone and noise", "808-snare", TR808, 38, 108, 0.6),
        ("808 Clap", "Drum machine hand clap", "808-clap", TR808, 39, 108, 0.6),
        ("808 Hat", "Drum machine closed hi-hat", "808-hihat-closed", TR808, 42, 100, 0.3),
        ("808 Open", "Drum machine open hi-hat", "808-hihat-open", TR808, 46, 100, 0.8),
        ("808 Bell", "Drum machine cowbell", "808-cowbell", TR808, 56, 100, 0.6),
        ("808 Clave", "Drum machine claves, a short wooden click", "808-clave", TR808, 75, 108, 0.4),
        ("808 Tom", "Drum machine tom, a falling tone", "808-tom", TR808, 45, 108, 1.0),
        ("808 Conga", "Drum machine conga, a round high tone", "808-conga", TR808, 63, 108, 0.8),
        ("E-Kick", "Electronic kit bass drum, punchy", "e-kick", ELECTRONIC, 36, 112, 0.8),
        ("E-Snare", "Electronic kit snare with a gated tail", "e-snare", ELECTRONIC, 40, 108, 0.7),
    ]),
]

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


def render(preset, note, velocity, longest, target, tmp):
    mid = os.path.join(tmp, "note.mid")
    raw = os.path.join(tmp, "raw.wav")
    cut = os.path.join(tmp, "cut.wav")
    with open(mid, "wb") as f:
        f.write(midi_file(preset, note, velocity))
    # Dry render: no reverb or chorus, so the tail is the instrument's own.
    run(["fluidsynth", "-ni", "-q", "-R", "0", "-C", "0", "-g", "1.0",
         "-r", str(RATE), "-T", "wav", "-F", raw, SOUNDFONT, mid])
    # Mono, DC removed, leading silence cut (the hit lands on frame 0), then
    # the quiet end of the tail cut at -70 dB below the peak.
    run(["sox", "-V1", "-D", raw, "-b", "16", cut,
         "remix", "-", "highpass", "12", "norm", "-1",
         "silence", "1", "1s", "0.05%",
         "reverse", "silence", "1", "1s", "0.03%", "reverse",
         "trim", "0", str(longest)])
    # A fade over the last part keeps a cut tail from clicking; a few frames
    # of fade-in keep the first sample from jumping.
    length = duration(cut)
    fade_out = max(0.01, min(0.3, length * 0.3))
    run(["sox", "-V1", "-D", cut, "-b", "16", "-r", str(RATE), target,
         "fade", "h", "4s", "-0", "%.4f" % fade_out, "norm", "-1"])


def write_catalogue():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Generated by tools/make-sounds.py; edit the table there. -->",
             "<DROVANASOUNDS>", "  <SOUNDSETS>"]
    for set_name, folder, sounds in SETS:
        lines.append('    <SOUNDSET NAME="%s">' % escape(set_name, {'"': "&quot;"}))
        for name, description, stem, _preset, _note, _vel, _len in sounds:
            lines += ["      <SOUND>",
                      "        <NAME>%s</NAME>" % escape(name),
                      "        <DESCRIPTION>%s</DESCRIPTION>" % escape(description),
                      "        <ICON>%s/%s.bmp</ICON>" % (folder, stem),
                      "        <FILENAME>%s/%s.wav</FILENAME>" % (folder, stem),
                      "      </SOUND>"]
        lines.append("    </SOUNDSET>")
    lines += ["  </SOUNDSETS>", "</DROVANASOUNDS>", ""]
    with open(os.path.join(SOUNDS, "sounds.xml"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    if not os.path.exists(SOUNDFONT):
        sys.exit("missing %s (apt-get install fluid-soundfont-gm)" % SOUNDFONT)
    with tempfile.TemporaryDirectory() as tmp:
        for _set_name, folder, sounds in SETS:
            os.makedirs(os.path.join(SOUNDS, folder), exist_ok=True)
            for _name, _desc, stem, preset, note, velocity, longest in sounds:
                target = os.path.join(SOUNDS, folder, stem + ".wav")
                render(preset, note, velocity, longest, target, tmp)
                print("%-28s preset %3d note %3d  %.3f s" % (
                    folder + "/" + stem + ".wav", preset, note, duration(target)))
    write_catalogue()


if __name__ == "__main__":
    main()
