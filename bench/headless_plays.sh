#!/usr/bin/env bash
# Times whole headless runs of the game from outside the process:
#   - three plays with steering (bench/headless_plays.txt: 96 s of virtual
#     time, 9600 ticks of 10 ms), each run from the start of the process to
#     its exit, in a fresh directory with no score file;
#   - start-up: a run that draws the title screen and is closed at its first
#     wait, again from the start of the process to its exit.
# Reports every run and the median: × real time (96 s over the run's wall
# time), µs a tick (wall time over 9600 ticks) and the CPU time of the run.
#
#   bench/headless_plays.sh [path/to/bomp] [repetitions]
#
# Defaults: build/bomp, 7 repetitions (after one warm-up run each).
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
bomp="$(realpath "${1:-$here/build/bomp}")"
reps="${2:-7}"
plays="$here/bench/headless_plays.txt"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ticks=9600
virtual_ms=96000
printf 'at 0 close\n' >"$work/title.txt"

# run SCRIPT: one run in a fresh directory; writes "wall-µs cpu-ms" to $work/last.
run() {
  local dir="$work/run" start end
  rm -rf "$dir"
  mkdir -p "$dir"
  start=$(date +%s%N)
  (cd "$dir" && XDG_CONFIG_HOME="$dir/config" /usr/bin/time -f '%U %S' -o "$dir/cpu" \
     "$bomp" --headless --input "$1" >"$dir/out.txt" 2>&1) ||
    { echo "bomp failed: $(cat "$dir/out.txt")" >&2; exit 1; }
  end=$(date +%s%N)
  [ -e "$dir/config/bomp/runtime.ini" ] && { echo "a run-time error: $(cat "$dir/config/bomp/runtime.ini")" >&2; exit 1; }
  awk -v wall=$(((end - start) / 1000)) '{ printf "%d %d\n", wall, ($1 + $2) * 1000 }' "$dir/cpu" >"$work/last"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time" >&2; exit 1; }

run "$plays"
: >"$work/plays.txt"
for i in $(seq "$reps"); do
  run "$plays"
  read -r wall cpu <"$work/last"
  echo "$wall $cpu" >>"$work/plays.txt"
  awk -v w="$wall" -v c="$cpu" -v i="$i" -v t="$ticks" -v v="$virtual_ms" 'BEGIN {
    printf "plays %d: %.3f s, %.0f x real time, %.1f us a tick, CPU %d ms\n", i, w / 1e6, v * 1000 / w, w / t, c }'
done

run "$work/title.txt"
: >"$work/title_runs.txt"
for i in $(seq "$reps"); do
  run "$work/title.txt"
  read -r wall cpu <"$work/last"
  echo "$wall $cpu" >>"$work/title_runs.txt"
done

wall=$(cut -d' ' -f1 "$work/plays.txt" | median)
cpu=$(cut -d' ' -f2 "$work/plays.txt" | median)
title=$(cut -d' ' -f1 "$work/title_runs.txt" | median)
title_cpu=$(cut -d' ' -f2 "$work/title_runs.txt" | median)
awk -v w="$wall" -v c="$cpu" -v t="$ticks" -v v="$virtual_ms" -v n="$reps" -v s="$title" -v sc="$title_cpu" 'BEGIN {
  printf "median of %d: three plays in %.3f s: %.0f x real time, %.1f us a tick (CPU %d ms, %.1f us a tick)\n", n, w / 1e6, v * 1000 / w, w / t, c, c * 1000 / t
  printf "median of %d: start-up, title screen and exit: %.1f ms (CPU %d ms)\n", n, s / 1000, sc }'
