#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Without a display it
# starts its own Xvfb for the run.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  fifo="$(mktemp -u)"
  mkfifo "$fifo"
  Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r display_number < "$fifo"
  rm -f "$fifo"
  export DISPLAY=":$display_number"
fi
export NO_AT_BRIDGE=1
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

cd "${DROVANA_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j "$(nproc)" "$@"
