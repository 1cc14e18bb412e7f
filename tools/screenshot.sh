#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's picture of the main window: starts the program on a
# display of its own (Xvfb) with an example rhythm and captures its window.
#   tools/screenshot.sh [rhythm] [output.png]
# defaults: "Examples/Polyrhythm 4 against 3.dv" and docs/screenshot.png.
# DROVANA_BUILD_DIR names the build tree holding the program (default build/;
# build it first with ./run.sh --version). Needs Xvfb, xwininfo (x11-utils)
# and ImageMagick's import; installs ImageMagick when it is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rhythm="${1:-$root/Examples/Polyrhythm 4 against 3.dv}"
output="${2:-$root/docs/screenshot.png}"
program="${DROVANA_BUILD_DIR:-$root/build}/drovana"
fail() { echo "screenshot: $*" >&2; exit 1; }

[ -x "$program" ] || fail "no program at $program (build it with ./run.sh --version)"
[ -f "$rhythm" ] || fail "no rhythm file $rhythm"
if ! command -v import >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends imagemagick
fi
command -v xwininfo >/dev/null || fail "xwininfo is missing (Debian package x11-utils, see scripts/install-deps.sh)"

work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own, so nothing else on the screen gets into the picture.
mkfifo "$work/display"
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
read -r display_number < "$work/display"
export DISPLAY=":$display_number" NO_AT_BRIDGE=1 SDL_AUDIODRIVER=dummy
# Fresh settings and no sound sets of the user's own: the picture shows the
# program as a new user first sees it.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export DROVANA_DATA_DIR="$root"

"$program" "$rhythm" >"$work/program.log" 2>&1 &
program_pid=$!

# The main frame's title names the rhythm: "Untitled — Drovana" before the
# file is open, the file's name after.
title="$(basename "$rhythm") — Drovana"
window=""
for _ in $(seq 100); do
  kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.log" >&2; fail "the program ended"; }
  window="$(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | awk '{print $1}' | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no window titled \"$title\" appeared"
# Let the samples decode and the wheels and the strip paint.
sleep 2
import -window "$window" "$output"
echo "screenshot: $output ($(identify -format '%w x %h' "$output"))"
