#!/usr/bin/env bash
# Times the whole job over the corpus's legacy Word documents through our LibreOffice (--engine
# libreoffice): one run of the command-line companion, headers and footers, into a new folder.
# Usage: bench/office/run.sh [work-folder]   (needs a built tree: scripts/build)
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
work="${1:-/tmp/clerestine-bench-office}"
cli="${CLERESTINE_BUILD_DIR:-$here/build}/bin/clerestine-cli"
corpus="$here/../shared/corpus/real"

rm -rf "$work" && mkdir -p "$work/in" "$work/out"
n=0
while IFS=$'\t' read -r file _; do
  case "${file,,}" in
    *.doc) n=$((n + 1)); cp "$corpus/$file" "$work/in/$(printf '%03d' "$n")-$(basename "$file")" ;;
  esac
done < <(tail -n +2 "$corpus/MANIFEST.tsv")
chmod -R u+w "$work/in"

start=$(date +%s.%N)
"$cli" --headers --footers --force --engine libreoffice --out "$work/out" "$work"/in/* >"$work/summary.txt" 2>"$work/log.txt" || true
end=$(date +%s.%N)
echo "$n .doc documents, one run (LibreOffice started once): $(echo "$start $end" | awk '{printf "%.1f", $2-$1}') s"
echo "per document: $(echo "$start $end $n" | awk '{printf "%.2f", ($2-$1)/$3}') s"
tail -n 1 "$work/summary.txt"
