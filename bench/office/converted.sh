#!/usr/bin/env bash
# One format against LibreOffice itself: the corpus's .doc and .docx files with headers, turned into
# that format by LibreOffice once (untimed), each stored once by one `soffice --headless --convert-to`
# over the whole list (the peer: LibreOffice started once, each document loaded and stored once),
# versus `clerestine-cli --headers --footers --jobs 1` into a new folder, which edits them with our
# own engine for the format and starts no LibreOffice.
# Usage: bench/office/converted.sh FILTER EXTENSION WHAT [work-folder]
#   (FILTER as soffice --convert-to takes it; needs a built tree: scripts/build; RUNS=3)
set -euo pipefail
filter="$1"
extension="$2"
what="$3"
here="$(cd "$(dirname "$0")/../.." && pwd)"
work="${4:-/tmp/clerestine-bench-$extension}"
runs="${RUNS:-3}"
cli="${CLERESTINE_BUILD_DIR:-$here/build}/bin/clerestine-cli"
corpus="$here/../shared/corpus/real"
soffice="$(command -v soffice || echo /usr/bin/soffice)"

mkdir -p "$work"
if [ ! -f "$work/list" ]; then
  rm -rf "$work/in" "$work/probe" && mkdir -p "$work/in" "$work/probe"
  n=0
  while IFS=$'\t' read -r file _ _ _ _ _ _ _ _ _ hf _; do
    case "${file,,}" in *.doc | *.docx) ;; *) continue ;; esac
    [ "$hf" = yes ] || continue
    n=$((n + 1))
    name="$(printf '%03d' "$n").${file##*.}"
    cp "$corpus/$file" "$work/probe/$name"
    chmod u+w "$work/probe/$name"
  done < <(tail -n +2 "$corpus/MANIFEST.tsv")
  timeout 600 "$soffice" -env:UserInstallation="file://$work/probe-profile" --headless --convert-to "$filter" \
    --outdir "$work/in" "$work/probe"/* >/dev/null 2>&1 || true
  ls "$work/in"/*."$extension" >"$work/list"
  rm -rf "$work/probe"
fi
mapfile -t docs <"$work/list"

# shellcheck source=timing.sh
source "$here/bench/office/timing.sh"

peer() { "$soffice" -env:UserInstallation="file://$work/peer-profile" --headless --convert-to "$filter" --outdir "$work/out" "${docs[@]}"; }
ours() { "$cli" --headers --footers --force --jobs 1 --out "$work/out" "${docs[@]}"; }
peer >/dev/null 2>&1 || true # a first start makes the peer's profile

echo "${#docs[@]} $what, $(du -ch "${docs[@]}" | tail -1 | cut -f1); $runs runs each (seconds); load average: $(cut -d' ' -f1-3 /proc/loadavg)"
p=$(times peer)
j1=$(times ours)
printf '%-40s %s\n' "peer: soffice --convert-to $extension, one call" "$p" "clerestine-cli --jobs 1" "$j1"
echo "best: peer $(best "$p") s, --jobs 1 $(best "$j1") s; speed against the peer (peer / ours): $(echo "$(best "$p") $(best "$j1")" | awk '{printf "%.1f", $1/$2}') x"
rm -rf "$work/out" && mkdir -p "$work/out"
ours >"$work/summary.txt" 2>"$work/log.txt" || true
head -n 1 "$work/summary.txt"
