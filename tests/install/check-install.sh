#!/usr/bin/env bash
# Installs the build into a throw-away prefix and checks it as a user's desktop would:
# the files in their standard places, the menu entry and AppStream data valid, and the
# installed program starting (offscreen) and finding what sits in its own folder.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'kill "${pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for f in bin/clerestine lib/clerestine/clerestine share/applications/clerestine.desktop \
         share/metainfo/clerestine.metainfo.xml share/icons/hicolor/48x48/apps/clerestine.png \
         share/icons/hicolor/256x256/apps/clerestine.png; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ "$(readlink -f "$prefix/bin/clerestine")" = "$(readlink -f "$prefix/lib/clerestine/clerestine")" ] \
  || fail "bin/clerestine does not lead to the program"
desktop-file-validate "$prefix/share/applications/clerestine.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/clerestine.metainfo.xml" >/dev/null \
  || { appstreamcli validate --no-net "$prefix/share/metainfo/clerestine.metainfo.xml"; fail "AppStream data invalid"; }
grep -q '^Exec=clerestine$' "$prefix/share/applications/clerestine.desktop" || fail "menu entry does not start the program"

# Start the installed program through its link, as the menu does, with a fresh user.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
cd "$work"
"$prefix/bin/clerestine" >"$work/out.log" 2>&1 &
pid=$!
for _ in $(seq 1 50); do
  [ -s "$XDG_CONFIG_HOME/Brisvane.ini" ] && break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null || { cat "$work/out.log"; fail "the installed program did not keep running"; }
grep -q '^Text1=' "$XDG_CONFIG_HOME/Brisvane.ini" || fail "the start-up did not run"
if [ -d "$prefix/lib/clerestine/Samples" ]; then
  # The samples are recorded from the installed program's own folder.
  sleep 0.5
  grep -q '^Snapshot=.' "$XDG_CONFIG_HOME/Brisvane.ini" || fail "the installed program did not find its samples"
fi
if [ -e "$prefix/bin/clerestine-cli" ]; then
  "$prefix/bin/clerestine-cli" --version >/dev/null || fail "clerestine-cli does not start"
fi
echo "install check passed"
