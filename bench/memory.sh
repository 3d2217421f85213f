#!/usr/bin/env bash
# Peak resident memory and time of clerestine-cli, both passes (--headers --footers, into a new
# folder), on the two heaviest documents: large_body.docx (a 241 MB main part in 1.3 MB) and
# parts.docx (1,000 headers related to 31,000 small parts). Each runs removing from all pages and
# from the first page only (which rewrites the main part's section properties).
# Usage: bench/memory.sh [work-folder] [cli] [baseline-cli]
#   cli defaults to build/bin/clerestine-cli; a baseline-cli (e.g. one built from an older commit)
#   is measured the same way and the ratios printed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="${1:-/tmp/clerestine-memory}"
cli="${2:-$here/../build/bin/clerestine-cli}"
baseline="${3:-}"
mkdir -p "$work/docs"
[ -f "$work/docs/large_body.docx" ] || /usr/bin/python3 "$here/make_large_body.py" "$work/docs"
[ -f "$work/docs/parts.docx" ] || /usr/bin/python3 "$here/make_heavy.py" "$work/docs"
export QT_QPA_PLATFORM=offscreen

run() { # prints "seconds peak-KB exit-status" of one run of both passes
  local out="$work/out"
  rm -rf "$out"
  mkdir -p "$out"
  local status=0
  /usr/bin/time -o "$work/time" -f "%e %M" "$@" --out "$out" >"$work/log" 2>&1 || status=$?
  echo "$(cat "$work/time" | tail -1) $status"
}

printf "%-18s %-16s %-22s %s\n" document pages now "${baseline:+baseline, ratio}"
for doc in large_body parts; do
  f="$work/docs/$doc.docx"
  for pages in all first; do
    opt=()
    [ "$pages" = first ] && opt=(--first-page-only)
    read -r s kb status < <(run "$cli" --headers --footers --force "${opt[@]}" "$f")
    line="$(awk -v s="$s" -v kb="$kb" -v st="$status" 'BEGIN { printf "%.1f s %6.1f MB (exit %s)", s, kb / 1024, st }')"
    if [ -n "$baseline" ]; then
      read -r bs bkb bstatus < <(run "$baseline" --headers --footers --force "${opt[@]}" "$f")
      line="$line   $(awk -v s="$bs" -v kb="$bkb" -v st="$bstatus" -v ns="$s" -v nkb="$kb" 'BEGIN {
        printf "%.1f s %6.1f MB (exit %s), memory %.1f x, time %.1f x", s, kb / 1024, st, kb / nkb, s / (ns > 0 ? ns : 0.01) }')"
    fi
    printf "%-18s %-16s %s\n" "$doc.docx" "$pages" "$line"
  done
done
