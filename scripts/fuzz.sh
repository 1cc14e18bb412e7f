#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets of tests/fuzz with clang into build-fuzz/ and
# runs each one, starting from its seeds in tests/data/fuzz/<target>/.
# Usage: scripts/fuzz.sh [seconds per target] [runs per target, -1: no limit] [target ...]
#   DROVANA_FUZZ_BUILD_DIR  the build tree (default: build-fuzz/)
#   DROVANA_FUZZ_JOBS       targets run at the same time (default: one a core)
# New inputs the fuzzer finds go to <build>/corpus/<target>/ (the seeds stay
# as they are); a crashing input is saved as <build>/artifacts/<target>-crash-*,
# the fuzzer's output as <build>/logs/<target>.log.
# Without clang++ it says so and does nothing. Exits non-zero when a target
# crashes, hangs or a sanitizer reports anything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
runs="${2:--1}"
shift $(( $# < 2 ? $# : 2 ))
build="${DROVANA_FUZZ_BUILD_DIR:-$root/build-fuzz}"

if ! command -v clang++ >/dev/null 2>&1 || ! command -v clang >/dev/null 2>&1; then
  echo "fuzz: clang not found, fuzz targets not run"
  exit 0
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$root"/tests/fuzz/*Fuzz.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi

CC=clang CXX=clang++ DROVANA_BUILD_DIR="$build" DROVANA_CMAKE_ARGS="-DDROVANA_FUZZ=ON" \
  DROVANA_BUILD_TARGETS="${targets[*]}" "$root/scripts/build.sh"

export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
mkdir -p "$build/artifacts" "$build/logs"

# One target: its summary (or the end of its log) goes to <log>.summary, and
# <log>.failed is left when the fuzzer found anything.
fuzz_one() {
  local target="$1" corpus="$build/corpus/$1" log="$build/logs/$1.log"
  mkdir -p "$corpus"
  rm -f "$log.failed"
  if "$build/tests/fuzz/$target" \
      -max_total_time="$seconds" -runs="$runs" -timeout=10 -max_len=8192 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" \
      "$corpus" "$root/tests/data/fuzz/$target" >"$log" 2>&1; then
    grep -E '^(Done|stat::(number_of_executed_units|new_units_added))' "$log" | sed 's/^/  /' >"$log.summary"
  else
    { echo "fuzz: $target FAILED; the end of $log:"; tail -n 60 "$log"; } >"$log.summary"
    touch "$log.failed"
  fi
}

# The targets run side by side, one a core; each prints its summary when all
# have ended, in the order they were named.
jobs_max="${DROVANA_FUZZ_JOBS:-$(nproc)}"
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do
    wait -n || true
  done
  echo "fuzz: $target for up to ${seconds} s / ${runs} runs"
  fuzz_one "$target" &
done
wait
failed=0
for target in "${targets[@]}"; do
  cat "$build/logs/$target.log.summary"
  if [ -e "$build/logs/$target.log.failed" ]; then
    failed=1
  fi
done
exit "$failed"
