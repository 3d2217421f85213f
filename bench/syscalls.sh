#!/usr/bin/env bash
# The whole command against `cp -r` on run.sh's corpus, both passes into a new folder: wall time
# of --jobs 1 and of the default (one worker per core), and the system calls per document of
# --jobs 1 as `strace -c` counts them, by call.
# Usage: bench/syscalls.sh [work-folder] [count] [clerestine-cli]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="${1:-/tmp/clerestine-bench}"
count="${2:-300}"
cli="${3:-${CLERESTINE_BUILD_DIR:-$here/../build}/bin/clerestine-cli}"
runs="${RUNS:-3}"

[ -f "$work/docs/doc0000.docx" ] || /usr/bin/python3 "$here/make_corpus.py" "$work" "$count"
docs=("$work"/docs/*.docx)
n=${#docs[@]}
out="$work/out-syscalls"

# best wall-clock seconds of $runs runs of a command writing into $out
best() {
  local min=""
  for _ in $(seq "$runs"); do
    rm -rf "$out"
    mkdir -p "$out"
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    min=$(echo "$start $end ${min:-1e9}" | awk '{t=$2-$1; print (t<$3)?t:$3}')
  done
  echo "$min"
}
copy() { cp -r "$work/docs" "$out/docs"; }
jobs1() { "$cli" --headers --footers --force --jobs 1 --out "$out" "${docs[@]}"; }
jobsdefault() { "$cli" --headers --footers --force --out "$out" "${docs[@]}"; }

ratio() { echo "$1 $2" | awk '{printf "%.1f", $1/$2}'; }
c=$(best copy)
j1=$(best jobs1)
jd=$(best jobsdefault)
echo "corpus: $n documents, $(du -sm "$work/docs" | cut -f1) MB; best of $runs runs; $cli"
printf '%-36s %8s s\n' "cp -r" "$c"
printf '%-36s %8s s   %s x cp -r\n' "clerestine-cli --jobs 1" "$j1" "$(ratio "$j1" "$c")"
printf '%-36s %8s s   %s x cp -r, %s x faster than --jobs 1\n' "clerestine-cli (default --jobs)" "$jd" \
  "$(ratio "$jd" "$c")" "$(ratio "$j1" "$jd")"

# System calls of one --jobs 1 run, per document, the most frequent first.
rm -rf "$out"
mkdir -p "$out"
strace -f -c -o "$work/strace.txt" "$cli" --headers --footers --force --jobs 1 --out "$out" "${docs[@]}" >/dev/null 2>&1
echo
echo "system calls per document (--jobs 1, strace -c):"
awk -v n="$n" '
  $NF == "total" { printf "  %-20s %8.1f\n", "all", $4 / n; next }
  NF >= 5 && $1 ~ /^[0-9.]+$/ { calls[$NF] = $4 }
  END { for (c in calls) printf "  %-20s %8.1f\n", c, calls[c] / n }' "$work/strace.txt" |
  sort -k2 -nr | head -16
rm -rf "$out"
