#!/usr/bin/env bash
# Times and peak memory on the heavy documents of make_heavy.py: 2,000 sections each with its own
# header and footer (all pages, and the first page only), and 1,000 headers related to 31,000
# small parts with relationships of their own. Usage: bench/heavy.sh [work-folder]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="${1:-/tmp/clerestine-heavy}"
build="$work/build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null
[ -f "$work/docs/parts.docx" ] || /usr/bin/python3 "$here/make_heavy.py" "$work/docs"
bench="$build/clerestine-bench"

measure() { # seconds and peak resident MB of one run
  rm -rf "$work/out"
  /usr/bin/time -f "%e s, %M KB" "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%s s, %.1f MB", $1, $3/1024}'
}
for doc in sections parts; do
  f="$work/docs/$doc.docx"
  echo "$doc.docx ($(du -k "$f" | cut -f1) KB):"
  echo "  copy                   $(measure "$bench" copy "$work/out" "$f")"
  echo "  all pages              $(measure "$bench" clear "$work/out" "$f")"
  echo "  first page only        $(measure "$bench" first "$work/out" "$f")"
done
