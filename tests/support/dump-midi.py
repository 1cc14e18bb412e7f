#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Prints a MIDI file as Debian's python3-mido reads it, for the tests: an
independent reader, not our writer's own idea of the format.

  type <file type> <ticks per beat> <tracks>
  track <index> <name>
  <index> <absolute tick> tempo <microseconds per beat>
  <index> <absolute tick> on|off <channel from 1> <note> <velocity>

A note-on with velocity 0 is printed as "off". Exits 1 when mido refuses
the file."""
import sys

import mido


def main(path):
    try:
        midi = mido.MidiFile(path)
    except Exception as error:  # noqa: BLE001 - any refusal is the answer
        print("refused %s" % error)
        return 1
    print("type %d %d %d" % (midi.type, midi.ticks_per_beat, len(midi.tracks)))
    for index, track in enumerate(midi.tracks):
        print("track %d %s" % (index, track.name))
        tick = 0
        for message in track:
            tick += message.time
            if message.type == "set_tempo":
                print("%d %d tempo %d" % (index, tick, message.tempo))
            elif message.type in ("note_on", "note_off"):
                on = message.type == "note_on" and message.velocity > 0
                print("%d %d %s %d %d %d" % (index, tick, "on" if on else "off", message.channel + 1,
                                             message.note, message.velocity))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
