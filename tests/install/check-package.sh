#!/usr/bin/env bash
# Builds the Debian package and checks what it holds and what it asks for, then lets Debian's
# own package checker judge it: any error or warning fails.
set -euo pipefail
build="$1"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$build"
cpack -G DEB >/dev/null
deb="$(ls -t "$build"/clerestine_*.deb | head -n 1)"
fail() { echo "FAIL: $*" >&2; exit 1; }
contents="$(dpkg-deb -c "$deb")"
for f in ./usr/bin/clerestine ./usr/lib/clerestine/clerestine ./usr/share/applications/clerestine.desktop \
         ./usr/share/metainfo/clerestine.metainfo.xml ./usr/share/icons/hicolor/256x256/apps/clerestine.png \
         ./usr/share/man/man1/clerestine.1.gz ./usr/share/man/man1/clerestine-cli.1.gz \
         ./usr/share/doc/clerestine/copyright ./usr/share/doc/clerestine/changelog.gz \
         ./usr/share/bash-completion/completions/clerestine-cli ./usr/share/zsh/vendor-completions/_clerestine-cli; do
  grep -qF " $f" <<<"$contents" || fail "$f is missing from the package"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for d in libqt6widgets6 libpugixml1v5; do
  grep -q "$d" <<<"$depends" || fail "the package does not depend on $d ($depends)"
done
# The programs compress with zlib alone; libzip is the tests' reader.
! grep -q libzip <<<"$depends" || fail "the package depends on libzip ($depends)"
dpkg-deb -f "$deb" Recommends | grep -q libreoffice || fail "LibreOffice is not recommended"
[ "$(dpkg-deb -f "$deb" Version)" = "$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -SVersion)" ] \
  || fail "the package's version is not the changelog's latest"

# The manual page says what --help says: every option the program lists, rendered without a
# complaint from man.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"
page="$(MANWIDTH=200 man --warnings -E UTF-8 -l "$work/usr/share/man/man1/clerestine-cli.1.gz" 2>"$work/man.err")"
[ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "man complains about clerestine-cli.1"; }
for option in $("$build/bin/clerestine-cli" --help | grep -oE '^  (-[0-9a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+'); do
  grep -qF -- "$option" <<<"$page" || fail "the manual page does not tell of $option"
done

# Debian's package checker, at its default level: nothing to say, or the test fails.
if ! command -v lintian >/dev/null; then
  fail "lintian is not installed (scripts/install-deps installs it)"
fi
# (Its standard error holds only its own remarks, such as one about running as root.)
if ! said="$(lintian --fail-on error,warning "$deb")" || [ -n "$said" ]; then
  echo "$said" >&2
  fail "lintian has something to say about $(basename "$deb")"
fi
echo "package check passed: $(basename "$deb")"
