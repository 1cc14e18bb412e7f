#!/usr/bin/env bash
# Installs what is missing, builds, and starts Drovana from the project root,
# where it finds its "resource" and "Sounds" folders.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "$root"
exec "${DROVANA_BUILD_DIR:-$root/build}/drovana" "$@"
