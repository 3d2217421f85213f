#!/usr/bin/env bash
# Builds the Debian package and checks what it holds and what it asks for.
set -euo pipefail
build="$1"
cd "$build"
cpack -G DEB >/dev/null
deb="$(ls -t "$build"/clerestine_*.deb | head -n 1)"
fail() { echo "FAIL: $*" >&2; exit 1; }
contents="$(dpkg-deb -c "$deb")"
for f in ./usr/bin/clerestine ./usr/lib/clerestine/clerestine ./usr/share/applications/clerestine.desktop \
         ./usr/share/metainfo/clerestine.metainfo.xml ./usr/share/icons/hicolor/256x256/apps/clerestine.png; do
  grep -qF " $f" <<<"$contents" || fail "$f is missing from the package"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for d in libqt6widgets6 libzip4 libpugixml1v5; do
  grep -q "$d" <<<"$depends" || fail "the package does not depend on $d ($depends)"
done
dpkg-deb -f "$deb" Recommends | grep -q libreoffice || fail "LibreOffice is not recommended"
echo "package check passed: $(basename "$deb")"
