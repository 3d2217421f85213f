# Timing helpers the office benches source. They need $runs and $work set.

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
