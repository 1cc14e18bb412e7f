#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with CPack into a temporary folder and checks its
# control data (dependencies found by dpkg-shlibdeps) and contents.
# Usage: check-deb.sh <build dir>
set -euo pipefail
build="$1"
fail() { echo "deb check: $*" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb="$(ls "$work"/drovana_*.deb)"
info="$(dpkg-deb --info "$deb")"
contents="$(dpkg-deb --contents "$deb")"
echo "$info" | grep -E '^ (Package|Version|Architecture|Depends):'

depends="$(echo "$info" | sed -n 's/^ Depends: //p')"
for package in libc6 libstdc++6 libsdl2-2.0-0 libsndfile1 libwxbase3.2-1 libwxgtk3.2-1; do
  [[ ", $depends" == *", $package ("* ]] || fail "Depends lacks $package: $depends"
done
for file in ./usr/bin/drovana ./usr/share/drovana/resource/drovana_frame.xrc ./usr/share/drovana/Sounds/sounds.xml \
    "./usr/share/drovana/Examples/Bossa nova.dv" ./usr/share/applications/org.drovana.Drovana.desktop \
    ./usr/share/metainfo/org.drovana.Drovana.metainfo.xml ./usr/share/mime/packages/org.drovana.Drovana.xml \
    ./usr/share/icons/hicolor/256x256/apps/org.drovana.Drovana.png ./usr/share/man/man1/drovana.1.gz \
    ./usr/share/doc/drovana/copyright; do
  grep -qF " $file" <<<"$contents" || fail "the package lacks $file"
done

# The packaged program answers without a display, stripped as it is.
dpkg-deb -x "$deb" "$work/root"
[ "$(env -u DISPLAY "$work/root/usr/bin/drovana" --version)" = "drovana $(echo "$info" | sed -n 's/^ Version: //p')" ] \
  || fail "the packaged program's --version"
echo "deb check: $(basename "$deb") is good"
