#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and runs every test. Without a display it
# starts its own Xvfb for the run (each GUI test starts an X server of its
# own besides; see tests/support/GuiTestMain.cpp). Extra arguments go to
# ctest for the main tree's tests.
#   - The main tree (build/) builds the program, the GUI tests and the
#     benches, and runs the GUI, install and package tests.
#   - The tests that need no display run in a checked tree, built with
#     AddressSanitizer and UndefinedBehaviorSanitizer. With clang it is
#     build-fuzz/, which also links the fuzz targets, so the libraries are
#     compiled once for both; without clang, build-asan/ with the default
#     compiler. DROVANA_SKIP_SANITIZE=1 runs them in the main tree instead.
#   - A short run of every fuzz target when clang is there, one a core
#     (skip with DROVANA_SKIP_FUZZ=1; DROVANA_FUZZ_SECONDS sets the time per
#     target).
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/install-deps.sh"

main="${DROVANA_BUILD_DIR:-$root/build}"
sanitize=1
[ "${DROVANA_SKIP_SANITIZE:-0}" = 1 ] && sanitize=0
fuzz=1
[ "${DROVANA_SKIP_FUZZ:-0}" = 1 ] && fuzz=0
have_clang=0
if command -v clang++ >/dev/null 2>&1 && command -v clang >/dev/null 2>&1; then
  have_clang=1
fi
if [ "$have_clang" = 1 ]; then
  checked="${DROVANA_ASAN_BUILD_DIR:-$root/build-fuzz}"
else
  checked="${DROVANA_ASAN_BUILD_DIR:-$root/build-asan}"
fi
fuzz_targets=()
if [ "$have_clang" = 1 ] && [ "$fuzz" = 1 ]; then
  for source in "$root"/tests/fuzz/*Fuzz.cpp; do
    fuzz_targets+=("$(basename "$source" .cpp)")
  done
fi

if [ "$sanitize" = 1 ]; then
  DROVANA_BUILD_DIR="$main" DROVANA_BUILD_TARGETS="drovana drovana_gui_tests" "$root/scripts/build.sh"
else
  DROVANA_BUILD_DIR="$main" "$root/scripts/build.sh"
fi

# The checked tree and the benches build beside the GUI tests, which wait on
# their windows for much of their time; niced, so the tests keep the
# processor they need. The benches are only kept building here, not run, so
# the sanitized tests and the fuzzing need not wait for them.
set -m # each build in a process group of its own, so that a failed run stops it whole
checked_log="$(mktemp)"
checked_pid=""
if [ "$sanitize" = 1 ] || [ ${#fuzz_targets[@]} -gt 0 ]; then
  (
    set -e
    # With clang, one checked tree serves both: everything built with ASan
    # and UBSan and the fuzzers' coverage hooks, the model tests run from it
    # and the fuzz targets linked in it, so the libraries are compiled once.
    if [ "$have_clang" = 1 ]; then
      targets="${fuzz_targets[*]}"
      [ "$sanitize" = 1 ] && targets="drovana_model_tests $targets"
      CC=clang CXX=clang++ DROVANA_BUILD_DIR="$checked" DROVANA_CMAKE_ARGS="-DDROVANA_FUZZ=ON" \
        DROVANA_BUILD_TARGETS="$targets" nice -n 10 "$root/scripts/build.sh"
    else
      DROVANA_BUILD_DIR="$checked" DROVANA_CMAKE_ARGS="-DDROVANA_SANITIZE=ON" \
        DROVANA_BUILD_TARGETS=drovana_model_tests nice -n 10 "$root/scripts/build.sh"
    fi
  ) >"$checked_log" 2>&1 &
  checked_pid=$!
fi
benches_log="$(mktemp)"
benches_pid=""
if [ "$sanitize" = 1 ]; then
  DROVANA_BUILD_DIR="$main" DROVANA_BUILD_TARGETS=drovana_benches nice -n 15 "$root/scripts/build.sh" \
    >"$benches_log" 2>&1 &
  benches_pid=$!
fi
set +m

xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$checked_pid" ] && kill -- "-$checked_pid" 2>/dev/null || true
  [ -n "$benches_pid" ] && kill -- "-$benches_pid" 2>/dev/null || true
  rm -f "$checked_log" "$benches_log"
}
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

# GUI tests spend most of their time waiting for their windows, so twice as
# many run as there are cores.
# The model test programs, not built in this tree then, leave a placeholder
# test each that only says so.
main_tests=()
[ "$sanitize" = 1 ] && main_tests=(-LE model -E '_model_tests_NOT_BUILT$')
(cd "$main" && ctest --output-on-failure -j "$(( $(nproc) * 2 ))" "${main_tests[@]}" "$@")

if [ -n "$checked_pid" ]; then
  if ! wait "$checked_pid"; then
    checked_pid=""
    cat "$checked_log"
    echo "test.sh: the checked tree did not build" >&2
    exit 1
  fi
  checked_pid=""
fi

if [ "$sanitize" = 1 ]; then
  (cd "$checked" && UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
    LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/support/lsan-suppressions.txt:print_suppressions=0}" \
    ctest --output-on-failure -j "$(nproc)" -L model)
fi

if [ "$fuzz" = 1 ]; then
  if [ "$have_clang" = 1 ]; then
    export DROVANA_FUZZ_BUILD_DIR="${DROVANA_FUZZ_BUILD_DIR:-$checked}"
  fi
  "$root/scripts/fuzz.sh" "${DROVANA_FUZZ_SECONDS:-20}" 2000000
fi

if [ -n "$benches_pid" ]; then
  if ! wait "$benches_pid"; then
    benches_pid=""
    cat "$benches_log"
    echo "test.sh: the benches did not build" >&2
    exit 1
  fi
  benches_pid=""
fi
