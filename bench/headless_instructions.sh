#!/usr/bin/env bash
# Counts the instructions of whole headless runs under valgrind (no cache
# simulation): a figure that, unlike wall time, does not move with the load
# of a shared machine.
#   - the three plays with steering of bench/headless_plays.txt;
#   - start-up: the title screen and exit, closed at its first wait.
# Each run starts in a fresh directory with no score file.
#
#   bench/headless_instructions.sh [path/to/bomp]
#
# Needs valgrind (Debian package valgrind).
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
bomp="$(realpath "${1:-$here/build/bomp}")"
command -v valgrind >/dev/null || { echo "needs valgrind (apt-get install valgrind)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'at 0 close\n' >"$work/title.txt"

# count SCRIPT: prints the instructions of one run, in millions.
count() {
  local dir="$work/run"
  rm -rf "$dir"
  mkdir -p "$dir"
  (cd "$dir" && XDG_CONFIG_HOME="$dir/config" valgrind --tool=callgrind --callgrind-out-file="$dir/out" \
     "$bomp" --headless --input "$1" >/dev/null 2>"$dir/log") ||
    { echo "bomp failed: $(tail -n 5 "$dir/log")" >&2; exit 1; }
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$dir/log" | awk '{ printf "%.1f", $1 / 1e6 }'
}

plays=$(count "$here/bench/headless_plays.txt")
title=$(count "$work/title.txt")
awk -v p="$plays" -v t="$title" 'BEGIN {
  printf "three plays: %.1f M instructions (%.1f k a tick after the start-up)\n", p, (p - t) * 1000 / 9600
  printf "start-up, title screen and exit: %.1f M instructions\n", t }'
