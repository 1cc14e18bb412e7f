#!/usr/bin/env bash
# Renders every shipped sample again and rewrites Sounds/sounds.xml.
# Needs the Debian packages fluidsynth, fluid-soundfont-gm and sox.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
/usr/bin/python3 "$root/tools/make-sounds.py"
/usr/bin/python3 "$root/tools/measure-sounds.py"
