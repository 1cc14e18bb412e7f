#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders every shipped sample again, levels it and rewrites Sounds/sounds.xml,
# moving the files into place only when all of them rendered.
#   tools/make-sounds.sh           regenerate, then print the measured table
#   tools/make-sounds.sh --check   regenerate into a temporary folder and
#                                  compare with Sounds/; exits 1 on a difference
# Needs the Debian packages fluidsynth, fluid-soundfont-gm, sox and libebur128-1.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
/usr/bin/python3 "$root/tools/make-sounds.py" "$@"
if [ "${1:-}" != "--check" ]; then
  /usr/bin/python3 "$root/tools/measure-sounds.py"
fi
