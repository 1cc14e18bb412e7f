#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and runs every test. Without a display it
# starts its own Xvfb for the run. Extra arguments go to ctest for the normal
# suite. Then, in their own build trees:
#   - the tests that need no display, built with AddressSanitizer and
#     UndefinedBehaviorSanitizer (skip with DROVANA_SKIP_SANITIZE=1);
#   - a short run of every fuzz target when clang is there, two at a time on
#     two cores (skip with DROVANA_SKIP_FUZZ=1; DROVANA_FUZZ_SECONDS sets the
#     time per target).
# With clang both use one tree, build-fuzz/, built with clang; without it the
# sanitized tests are built with the default compiler in build-asan/.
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

(cd "${DROVANA_BUILD_DIR:-$root/build}" && ctest --output-on-failure -j "$(nproc)" "$@")

# With clang, one checked tree serves both: everything built with ASan and
# UBSan and the fuzzers' coverage hooks, the model tests run from it and the
# fuzz targets linked in it, so the libraries are compiled once for both.
have_clang=0
if command -v clang++ >/dev/null 2>&1 && command -v clang >/dev/null 2>&1; then
  have_clang=1
fi
if [ "$have_clang" = 1 ]; then
  checked="${DROVANA_ASAN_BUILD_DIR:-$root/build-fuzz}"
else
  checked="${DROVANA_ASAN_BUILD_DIR:-$root/build-asan}"
fi

if [ "${DROVANA_SKIP_SANITIZE:-0}" != 1 ]; then
  if [ "$have_clang" = 1 ]; then
    CC=clang CXX=clang++ DROVANA_BUILD_DIR="$checked" DROVANA_CMAKE_ARGS="-DDROVANA_FUZZ=ON" \
      DROVANA_BUILD_TARGETS=drovana_model_tests "$root/scripts/build.sh"
  else
    DROVANA_BUILD_DIR="$checked" DROVANA_CMAKE_ARGS="-DDROVANA_SANITIZE=ON" \
      DROVANA_BUILD_TARGETS=drovana_model_tests "$root/scripts/build.sh"
  fi
  (cd "$checked" && UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
    LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/support/lsan-suppressions.txt:print_suppressions=0}" \
    ctest --output-on-failure -j "$(nproc)" -L model)
fi

if [ "${DROVANA_SKIP_FUZZ:-0}" != 1 ]; then
  if [ "$have_clang" = 1 ]; then
    export DROVANA_FUZZ_BUILD_DIR="${DROVANA_FUZZ_BUILD_DIR:-$checked}"
  fi
  "$root/scripts/fuzz.sh" "${DROVANA_FUZZ_SECONDS:-20}" 2000000
fi
