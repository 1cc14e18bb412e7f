#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, only when missing, the Debian packages that building, running and
# testing Drovana need. Safe to run again: it does nothing when all are there.
#   --bench   also what bench/cpu --all-in runs: a PulseAudio of its own,
#             gtick as a peer program, xdotool to press gtick's Start
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libwxgtk3.2-dev libsdl2-dev libsndfile1-dev libebur128-dev libexpat1-dev
  libgtest-dev googletest
  jackd2 libjack-jackd2-dev
  xvfb xauth fonts-dejavu-core
  clang libclang-rt-14-dev
  libx11-dev libgtk-3-dev
  python3-mido python3-markdown
  desktop-file-utils appstream shared-mime-info x11-utils dpkg-dev file
)
if [ "${1:-}" = "--bench" ]; then
  packages+=(pulseaudio gtick xdotool)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
