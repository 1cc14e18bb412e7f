#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the program alone (no tests, benches or
# fuzzers) and starts it with the project root as its data folder. Arguments
# go to the program (a rhythm file, --help, --version), relative to the
# folder run.sh is started from.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/install-deps.sh"
DROVANA_BUILD_TARGETS="${DROVANA_BUILD_TARGETS:-drovana}" "$root/scripts/build.sh"
export DROVANA_DATA_DIR="${DROVANA_DATA_DIR:-$root}"
exec "${DROVANA_BUILD_DIR:-$root/build}/drovana" "$@"
