#!/usr/bin/env bash
# Legacy Word documents against LibreOffice itself: the corpus's .doc files that LibreOffice
# can open, each stored once by one `soffice --headless --convert-to doc` over the whole list
# (the peer: LibreOffice started once, each document loaded and stored once), versus
# `clerestine-cli --headers --footers` into a new folder: our Word 97 engine alone (--engine
# own: what it declines fails at once), as users run it (our engine first, LibreOffice taking
# over what it declines) with --jobs 1 and 2, and through LibreOffice only. Every command that
# needs LibreOffice starts its own, so start-up counts on both sides. Per megabyte, our engine is
# set against our .docx engine over the corpus's .docx files, timed in the same run.
# Usage: bench/office/legacy.sh [work-folder]   (needs a built tree: scripts/build; RUNS=3)
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
work="${1:-/tmp/clerestine-bench-legacy}"
runs="${RUNS:-3}"
cli="${CLERESTINE_BUILD_DIR:-$here/build}/bin/clerestine-cli"
corpus="$here/../shared/corpus/real"
soffice="$(command -v soffice || echo /usr/bin/soffice)"

mkdir -p "$work"
if [ ! -f "$work/list" ]; then
  # The set: each .doc converted alone once (untimed); those LibreOffice stores are kept.
  rm -rf "$work/in" "$work/probe" && mkdir -p "$work/in" "$work/probe"
  n=0
  while IFS=$'\t' read -r file _; do
    case "${file,,}" in *.doc) ;; *) continue ;; esac
    n=$((n + 1))
    name="$(printf '%03d' "$n").doc"
    cp "$corpus/$file" "$work/probe/$name"
    chmod u+w "$work/probe/$name"
    rm -rf "$work/probe-out"
    timeout 60 "$soffice" -env:UserInstallation="file://$work/probe-profile" --headless --convert-to doc \
      --outdir "$work/probe-out" "$work/probe/$name" >/dev/null 2>&1 || true
    # WordPerfect files open too, but are no Word documents: we refuse them unopened.
    [ "$(head -c 4 "$work/probe/$name" | od -An -tx1 | tr -d " ")" = ff575043 ] && continue
    [ -s "$work/probe-out/$name" ] && mv "$work/probe/$name" "$work/in/$name" && echo "$work/in/$name" >>"$work/list.tmp"
  done < <(tail -n +2 "$corpus/MANIFEST.tsv")
  mv "$work/list.tmp" "$work/list"
  rm -rf "$work/probe" "$work/probe-out"
fi
mapfile -t docs <"$work/list"

# shellcheck source=timing.sh
source "$here/bench/office/timing.sh"

peer() { "$soffice" -env:UserInstallation="file://$work/peer-profile" --headless --convert-to doc --outdir "$work/out" "${docs[@]}"; }
ours() { "$cli" --headers --footers --force --jobs "$1" --engine "$2" --out "$work/out" "${docs[@]}"; }
mapfile -t docx < <(tail -n +2 "$corpus/MANIFEST.tsv" | cut -f1 | grep -i '\.docx$' | sed "s|^|$corpus/|")
docxRun() { "$cli" --headers --footers --force --jobs 1 --out "$work/out" "${docx[@]}"; }
megabytes() { du -cb "$@" | tail -1 | awk '{printf "%.2f", $1/1048576}'; }
peer >/dev/null 2>&1 || true # a first start makes the peer's profile, as ours is made beforehand

# The documents our Word 97 engine does itself (untimed): the rest it declines, or they are no
# Word 97 documents (Word 6/95, Word 2003 XML, damaged), and LibreOffice takes them over.
rm -rf "$work/out" && mkdir -p "$work/out"
{ ours 1 own 2>&1 >/dev/null || true; } | sed -n 's/^clerestine-cli: \[[0-9]*\/[0-9]*\] done: //p' >"$work/native.list"
mapfile -t native <"$work/native.list"
peerNative() { "$soffice" -env:UserInstallation="file://$work/peer-profile" --headless --convert-to doc --outdir "$work/out" "${native[@]}"; }
oursNative() { "$cli" --headers --footers --force --jobs 1 --engine own --out "$work/out" "${native[@]}"; }

echo "${#docs[@]} .doc documents, ${#native[@]} of them done by our Word 97 engine itself; $runs runs each (seconds); load average: $(cut -d' ' -f1-3 /proc/loadavg)"
p=$(times peer)
j1=$(times ours 1 own-first)
j2=$(times ours 2 own-first)
lo=$(times ours 1 libreoffice)
pn=$(times peerNative)
on=$(times oursNative)
d=$(times docxRun)
printf '%-58s %s\n' "peer: soffice --convert-to doc, one call" "$p" "--engine own-first (the default), --jobs 1" "$j1" \
  "--engine own-first, --jobs 2" "$j2" "--engine libreoffice, --jobs 1" "$lo" \
  "the documents our engine does: peer" "$pn" "the documents our engine does: --engine own, --jobs 1" "$on" \
  ".docx of the corpus, --jobs 1" "$d"
ratio() { echo "$1 $2" | awk '{printf "%.2f", $1/$2}'; }
echo "best: peer $(best "$p") s, own-first $(best "$j1") s / $(best "$j2") s, libreoffice $(best "$lo") s;" \
  "our engine's documents: peer $(best "$pn") s, ours $(best "$on") s; .docx $(best "$d") s"
echo "speed against the peer (peer / ours, above 1 is faster): own-first --jobs 1 $(ratio "$(best "$p")" "$(best "$j1")") x," \
  "--jobs 2 $(ratio "$(best "$p")" "$(best "$j2")") x, libreoffice --jobs 1 $(ratio "$(best "$p")" "$(best "$lo")") x;" \
  "our engine's documents $(ratio "$(best "$pn")" "$(best "$on")") x"
nativeMb=$(megabytes "${native[@]}")
docxMb=$(megabytes "${docx[@]}")
echo "per megabyte: our Word 97 engine ${nativeMb} MB, $(ratio "$nativeMb" "$(best "$on")") MB/s;" \
  ".docx engine ${docxMb} MB, $(ratio "$docxMb" "$(best "$d")") MB/s"
for engine in own own-first; do
  rm -rf "$work/out" && mkdir -p "$work/out"
  ours 1 "$engine" >"$work/summary-$engine.txt" 2>"$work/log-$engine.txt" || true
  echo "--engine $engine: $(grep -m1 -E "^[0-9]+ done" "$work/summary-$engine.txt")"
done
