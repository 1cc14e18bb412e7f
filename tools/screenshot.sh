#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the pictures of the main window that the README and the AppStream
# data show: starts the program on a display of its own (Xvfb) with an
# example rhythm and captures its window, once per picture.
#   tools/screenshot.sh [output folder] [screen size]
# defaults: docs/screenshots and 1024x768, the smallest screen the window is
# made for, so the pictures also show that every control fits there.
# Pictures written:
#   one-wheel.png     "Son clave 3-2", one wheel
#   two-wheels.png    "Polyrhythm 4 against 3", two wheels
#   three-wheels.png  "Bossa nova", three wheels
#   dark.png          "Bossa nova" under the dark GTK theme (Adwaita:dark)
#   playing.png       "Bossa nova" playing, the strip's playhead under way
# DROVANA_BUILD_DIR names the build tree holding the program (default build/;
# build it first with ./run.sh --version). Needs Xvfb, xwininfo (x11-utils),
# xdotool and ImageMagick's import; installs ImageMagick when it is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
output="${1:-$root/docs/screenshots}"
screen="${2:-1024x768}"
program="${DROVANA_BUILD_DIR:-$root/build}/drovana"
fail() { echo "screenshot: $*" >&2; exit 1; }

[ -x "$program" ] || fail "no program at $program (build it with ./run.sh --version)"
if ! command -v import >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends imagemagick
fi
command -v xwininfo >/dev/null || fail "xwininfo is missing (Debian package x11-utils, see scripts/install-deps.sh)"
command -v xdotool >/dev/null || fail "xdotool is missing (Debian package xdotool)"
mkdir -p "$output"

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
Xvfb -displayfd 4 -screen 0 "${screen}x24" -nolisten tcp 4>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
read -r display_number < "$work/display"
export DISPLAY=":$display_number" NO_AT_BRIDGE=1 SDL_AUDIODRIVER=dummy
export DROVANA_DATA_DIR="$root"

# shoot <rhythm> <picture> <GTK theme or ""> <play: yes or no>
shoot() {
  local rhythm="$root/Examples/$1.dv" picture="$output/$2" theme="$3" play="$4"
  [ -f "$rhythm" ] || fail "no rhythm file $rhythm"
  # Fresh settings and no sound sets of the user's own: the picture shows
  # the program as a new user first sees it.
  rm -rf "$work/config" "$work/data"
  if [ -n "$theme" ]; then
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" GTK_THEME="$theme" \
      "$program" "$rhythm" >"$work/program.log" 2>&1 &
  else
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
      "$program" "$rhythm" >"$work/program.log" 2>&1 &
  fi
  program_pid=$!
  # The main frame's title names the rhythm once the file is open.
  local title window=""
  title="$(basename "$rhythm") — Drovana"
  for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.log" >&2; fail "the program ended"; }
    window="$(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | awk '{print $1}' | head -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || fail "no window titled \"$title\" appeared"
  # Let the samples decode and the wheels and the strip paint.
  sleep 2
  if [ "$play" = yes ]; then
    # Space starts playback once the window has the keyboard.
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool mousemove --window "$window" 10 10 click 1
    xdotool key space
    sleep 1.5
  fi
  import -window "$window" "$picture"
  echo "screenshot: $picture ($(identify -format '%w x %h' "$picture"))"
  if grep -E -- "-(CRITICAL|WARNING)" "$work/program.log" >&2; then
    fail "GTK complained while $2 was taken"
  fi
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

shoot "Son clave 3-2" one-wheel.png "" no
shoot "Polyrhythm 4 against 3" two-wheels.png "" no
shoot "Bossa nova" three-wheels.png "" no
shoot "Bossa nova" dark.png "Adwaita:dark" no
shoot "Bossa nova" playing.png "" yes
