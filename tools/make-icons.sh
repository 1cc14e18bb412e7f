#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws every shipped picture again: the sound icons and rest.bmp/ICON.bmp in
# Sounds/, resource/base_triangle.bmp, and the desktop icons in
# packaging/icons/hicolor/. Needs a display for the toolkit;
# without DISPLAY it runs under xvfb-run.
# Usage: tools/make-icons.sh [preview folder]   (previews are PNGs, not shipped)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${DROVANA_BUILD_DIR:-$root/build}"
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j2 --target drovana_draw_icons
tool="$build/tools/drovana_draw_icons"
if [ -n "${DISPLAY:-}" ]; then
  NO_AT_BRIDGE=1 "$tool" "$root" "$@"
else
  NO_AT_BRIDGE=1 xvfb-run -a "$tool" "$root" "$@"
fi
