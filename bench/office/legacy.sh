#!/usr/bin/env bash
# Legacy Word documents against LibreOffice itself: the corpus's .doc files that LibreOffice
# can open, each stored once by one `soffice --headless --convert-to doc` over the whole list
# (the peer: LibreOffice started once, each document loaded and stored once), versus
# `clerestine-cli --headers --footers` with --jobs 1 and --jobs 2 into a new folder.
# Every command starts its own LibreOffice, so start-up counts on both sides.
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

# wall-clock seconds of each of $runs runs of a command writing into $work/out
times() {
  local all=""
  for _ in $(seq "$runs"); do
    rm -rf "$work/out" && mkdir -p "$work/out"
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    all="$all $(echo "$start $end" | awk '{printf "%.2f", $2-$1}')"
  done
  echo "$all"
}
best() { echo "$1" | tr ' ' '\n' | grep . | sort -g | head -1; }

peer() { "$soffice" -env:UserInstallation="file://$work/peer-profile" --headless --convert-to doc --outdir "$work/out" "${docs[@]}"; }
ours() { "$cli" --headers --footers --force --jobs "$1" --out "$work/out" "${docs[@]}"; }
peer >/dev/null 2>&1 || true # a first start makes the peer's profile, as ours is made beforehand

echo "${#docs[@]} .doc documents; $runs runs each (seconds); load average: $(cut -d' ' -f1-3 /proc/loadavg)"
p=$(times peer)
j1=$(times ours 1)
j2=$(times ours 2)
printf '%-40s %s\n' "peer: soffice --convert-to doc, one call" "$p" "clerestine-cli --jobs 1" "$j1" "clerestine-cli --jobs 2" "$j2"
ratio() { echo "$1 $2" | awk '{printf "%.2f", $1/$2}'; }
echo "best: peer $(best "$p") s, --jobs 1 $(best "$j1") s, --jobs 2 $(best "$j2") s"
echo "speed against the peer (peer / ours, above 1 is faster): --jobs 1 $(ratio "$(best "$p")" "$(best "$j1")") x, --jobs 2 $(ratio "$(best "$p")" "$(best "$j2")") x"
rm -rf "$work/out" && mkdir -p "$work/out"
ours 2 >"$work/summary.txt" 2>"$work/log.txt" || true
head -n 1 "$work/summary.txt"
