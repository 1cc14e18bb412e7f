#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures (once) and builds incrementally into build/.
#   DROVANA_BUILD_DIR      the build tree (default: build/)
#   DROVANA_BUILD_TYPE     CMAKE_BUILD_TYPE at the first configure (default: RelWithDebInfo)
#   DROVANA_CMAKE_ARGS     extra configure arguments, e.g. "-DDROVANA_SANITIZE=ON";
#                          when set, the tree is configured again with them on every run
#   DROVANA_BUILD_TARGETS  targets to build, separated by blanks (default: all)
# CC and CXX choose the compiler when a tree is configured for the first time;
# without them clang is used when it is there (the set-up installs it), as it
# compiles these sources in about 60 % of GCC's processor time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${DROVANA_BUILD_DIR:-$root/build}"
cmake_args=()
if [ -n "${DROVANA_CMAKE_ARGS:-}" ]; then
  read -r -a cmake_args <<< "$DROVANA_CMAKE_ARGS"
fi
if [ ! -f "$build/CMakeCache.txt" ] && [ -z "${CC:-}" ] && [ -z "${CXX:-}" ] \
    && command -v clang >/dev/null 2>&1 && command -v clang++ >/dev/null 2>&1; then
  export CC=clang CXX=clang++
fi
if [ ! -f "$build/CMakeCache.txt" ] || [ ${#cmake_args[@]} -gt 0 ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${DROVANA_BUILD_TYPE:-RelWithDebInfo}" "${cmake_args[@]}"
fi
target_args=()
if [ -n "${DROVANA_BUILD_TARGETS:-}" ]; then
  read -r -a targets <<< "$DROVANA_BUILD_TARGETS"
  target_args=(--target "${targets[@]}")
fi
cmake --build "$build" --parallel "$(nproc)" "${target_args[@]}"
