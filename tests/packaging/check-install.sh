#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix and checks what lands there: the
# files, the desktop entry, AppStream and MIME data as their own validators
# read them, --version without a display, and the installed program started
# from another folder under the display of the run (SDL_AUDIODRIVER=dummy):
# its main window shows; given an example it opens it without a message;
# given a missing file it says so in "Open Failed".
# Usage: check-install.sh <build dir> <prefix> <version>
set -euo pipefail
build="$1"
prefix="$2"
version="$3"
fail() { echo "install check: $*" >&2; exit 1; }

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.drovana.Drovana
for file in bin/drovana share/drovana/resource/drovana_frame.xrc share/drovana/resource/base_triangle.bmp \
    share/drovana/Sounds/sounds.xml share/drovana/Sounds/ICON.bmp share/drovana/Sounds/acoustic/kick.wav \
    "share/drovana/Examples/Son clave 3-2.dv" share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/mime/packages/$id.xml share/man/man1/drovana.1.gz; do
  [ -f "$prefix/$file" ] || fail "missing $file"
done
[ "$(find "$prefix/share/drovana/Examples" -name '*.dv' | wc -l)" -eq 16 ] || fail "not 16 examples"
for size in 16 22 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  file -b "$icon" | grep -q "PNG image data, $size x $size" || fail "icon $icon is not a $size px PNG"
done

desktop-file-validate "$prefix/share/applications/$id.desktop"
grep -qx 'MimeType=application/x-drovana-rhythm;' "$prefix/share/applications/$id.desktop" || fail "desktop MimeType"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
# The MIME database compiles from our entry and maps *.dv to the type.
update-mime-database "$prefix/share/mime"
grep -q 'application/x-drovana-rhythm:\*\.dv' "$prefix/share/mime/globs2" || fail "no *.dv glob in the MIME database"
gzip -t "$prefix/share/man/man1/drovana.1.gz"
zcat "$prefix/share/man/man1/drovana.1.gz" | grep -q "Drovana $version" || fail "man page without the version"

[ "$(env -u DISPLAY "$prefix/bin/drovana" --version)" = "drovana $version" ] || fail "--version"
env -u DISPLAY "$prefix/bin/drovana" --help | grep -q 'FILE.dv' || fail "--help"

elsewhere="$(mktemp -d)"
trap 'rm -rf "$elsewhere"' EXIT
cd "$elsewhere"

# Titles of the top-level windows on the display, one a line. A listing that
# fails (the X server busy with other tests' clients) is asked again rather
# than read as "no windows".
window_titles() {
  local listing
  for _ in 1 2 3 4 5; do
    if listing="$(xwininfo -root -children 2>&1)"; then
      sed -n 's/^ *0x[0-9a-f]* "\(.*\)": .*/\1/p' <<<"$listing"
      return 0
    fi
    sleep 0.2
  done
  echo "install check: xwininfo failed: $listing" >&2
}

# Starts the installed program with the arguments given, waits up to 20 s for
# a window whose whole title matches the extended regular expression $1, then
# lists the titles shown and ends the program. What the program said and how
# it ended go to $elsewhere/program.txt, for the failure message.
shown_titles() {
  local wanted="$1"; shift
  local log="$elsewhere/program.txt"
  # Settings go to a folder of this check, not the settings of whoever runs it.
  XDG_CONFIG_HOME="$elsewhere/config" SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1 "$prefix/bin/drovana" "$@" >"$log" 2>&1 &
  local pid=$!
  local waited=0
  for _ in $(seq 200); do
    if window_titles | grep -qxE "$wanted" || ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.1
    waited=$((waited + 1))
  done
  sleep 0.5
  window_titles
  if kill "$pid" 2>/dev/null; then
    wait "$pid" 2>/dev/null || true
    echo "[still running after $((waited / 10)) s; ended by the check]" >>"$log"
  else
    local status=0
    wait "$pid" 2>/dev/null || status=$?
    echo "[exited by itself with status $status]" >>"$log"
  fi
}

# The program's own account, appended to a failure.
said() { tail -c 2000 "$elsewhere/program.txt" | tr '\n' ' '; }

# The main window's title names the rhythm's file: "Untitled — Drovana".
main='Untitled .+ Drovana'
titles="$(shown_titles "$main")"
grep -qxE "$main" <<<"$titles" || fail "the installed program showed no main window (windows: $titles; program: $(said))"
grep -qx "Drovana Diagnostics" <<<"$titles" && fail "the installed program did not find its data"

titles="$(shown_titles 'Tresillo\.dv .+ Drovana' "$prefix/share/drovana/Examples/Tresillo.dv")"
grep -qxE 'Tresillo\.dv .+ Drovana' <<<"$titles" || fail "no main window with a rhythm file (windows: $titles; program: $(said))"
grep -qx "Open Failed" <<<"$titles" && fail "the example was refused"

titles="$(shown_titles "Open Failed" missing.dv)"
grep -qx "Open Failed" <<<"$titles" || fail "a missing file was not reported (windows: $titles; program: $(said))"
echo "install check: all good in $prefix"
