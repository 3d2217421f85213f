#!/usr/bin/env bash
# Times emptying every header and footer of a generated corpus against baselines measured in
# the same run, and the peak memory of a ~200 MB document. Usage: bench/run.sh [work-folder] [count]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="${1:-/tmp/clerestine-bench}"
count="${2:-300}"
build="$work/build"
runs="${RUNS:-3}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null
gcc -shared -fPIC -O2 -o "$build/nosync.so" "$here/nosync.c"
[ -f "$work/docs/doc0000.docx" ] || /usr/bin/python3 "$here/make_corpus.py" "$work" "$count"
bench="$build/clerestine-bench"
docs=("$work"/docs/*.docx)
big="$work/big/large.docx"

# best wall-clock seconds of $runs runs of a command writing into $work/out
best() {
  local min=""
  for _ in $(seq "$runs"); do
    rm -rf "$work/out"
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    min=$(echo "$start $end ${min:-1e9}" | awk '{t=$2-$1; print (t<$3)?t:$3}')
  done
  echo "$min"
}

peak() { # peak resident memory in MB
  rm -rf "$work/out"
  /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%.1f", $1/1024}'
}

echo "corpus: ${#docs[@]} documents, $(du -sm "$work/docs" | cut -f1) MB; large document: $(du -m "$big" | cut -f1) MB; best of $runs runs"
copy=$(best "$bench" copy "$work/out" "${docs[@]}")
copysync=$(best "$bench" copysync "$work/out" "${docs[@]}")
engine=$(best "$bench" clear "$work/out" "${docs[@]}")
nosync=$(best env LD_PRELOAD="$build/nosync.so" "$bench" clear "$work/out" "${docs[@]}")
rezip=$(best "$bench" rezip "$work/out" "${docs[@]}")
python=$(RUNS=1 best /usr/bin/python3 "$here/pydocx_clear.py" "$work/out" "${docs[@]}")
# The whole job as users run it: header pass, then footer pass over the saved result.
cli="${CLERESTINE_BUILD_DIR:-$here/../build}/bin/clerestine-cli"
cli_run() { mkdir -p "$work/out"; "$cli" --headers --footers --force --out "$work/out" "${docs[@]}" 2>/dev/null; }
clitime=""
[ -x "$cli" ] && clitime=$(best cli_run)

ratio() { echo "$1 $2" | awk '{printf "%.1f", $1/$2}'; }
printf '%-44s %8s s\n' "copy (no sync)" "$copy" "copy + fsync" "$copysync" "engine (into a new folder)" "$engine" \
  "engine, fsync made a no-op" "$nosync" "unzip + re-zip (libzip, one process)" "$rezip" "python-docx" "$python"
echo
echo "engine / copy:                    $(ratio "$engine" "$copy") x"
echo "engine without fsync / copy:      $(ratio "$nosync" "$copy") x"
echo "re-zip / engine:                  $(ratio "$rezip" "$engine") x   (without fsync: $(ratio "$rezip" "$nosync") x)"
echo "python-docx / engine:             $(ratio "$python" "$engine") x   (without fsync: $(ratio "$python" "$nosync") x)"
[ -n "$clitime" ] && printf '%-44s %8s s   (%s x copy)\n' "clerestine-cli, both passes" "$clitime" "$(ratio "$clitime" "$copy")"
echo
largest=$(unzip -lqq "$big" | sort -n | tail -1 | awk '{printf "%.1f", $1/1048576}')
echo "large document: largest part ${largest} MB; peak memory (MB):"
echo "  engine       $(peak "$bench" clear "$work/out" "$big")"
echo "  copy         $(peak "$bench" copy "$work/out" "$big")"
echo "  re-zip       $(peak "$bench" rezip "$work/out" "$big")"
echo "  python-docx  $(peak /usr/bin/python3 "$here/pydocx_clear.py" "$work/out" "$big")"
