#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Without a display it
# starts its own Xvfb for the run. Extra arguments go to ctest for the normal
# suite. Then, in their own build trees:
#   - the tests that need no display, built with AddressSanitizer and
#     UndefinedBehaviorSanitizer (build-asan/; skip with DROVANA_SKIP_SANITIZE=1);
#   - a short run of every fuzz target when clang is there (build-fuzz/;
#     skip with DROVANA_SKIP_FUZZ=1; DROVANA_FUZZ_SECONDS sets the time per target).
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

if [ "${DROVANA_SKIP_SANITIZE:-0}" != 1 ]; then
  asan_build="${DROVANA_ASAN_BUILD_DIR:-$root/build-asan}"
  DROVANA_BUILD_DIR="$asan_build" DROVANA_CMAKE_ARGS="-DDROVANA_SANITIZE=ON" \
    DROVANA_BUILD_TARGETS=drovana_model_tests "$root/scripts/build.sh"
  (cd "$asan_build" && UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
    LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/support/lsan-suppressions.txt:print_suppressions=0}" \
    ctest --output-on-failure -j "$(nproc)" -L model)
fi

if [ "${DROVANA_SKIP_FUZZ:-0}" != 1 ]; then
  "$root/scripts/fuzz.sh" "${DROVANA_FUZZ_SECONDS:-20}" 2000000
fi
