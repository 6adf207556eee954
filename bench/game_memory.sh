#!/usr/bin/env bash
# Peak resident memory of one headless run of the game with 1 play and with
# 100 plays (title, play, "そこまで！", results, each time), and their ratio.
#
#   bench/game_memory.sh [path/to/bomp] [plays]
#
# Defaults: build/bomp and 100. Uses /usr/bin/time for the peak.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
bomp="$(realpath "${1:-$here/build/bomp}")"
plays="${2:-100}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One cycle takes 31.5 s of virtual time: the key that starts the play, 2999
# pauses of 10 ms, a key for "そこまで！" and one for the results.
input() {
  local n="$1" start=0
  for ((i = 0; i < n; i++)); do
    echo "at $start key space"
    echo "at $((start + 10000)) key space"
    echo "at $((start + 20000)) key space"
    echo "at $((start + 30500)) key enter"
    echo "at $((start + 31000)) key enter"
    start=$((start + 31500))
  done
  echo "at $start key space"
  echo "at $((start + 1000)) close"
}

peak() {
  input "$1" > "$work/plays$1.txt"
  rm -f "$work/score"
  (cd "$work" && /usr/bin/time -f %M "$bomp" --headless --input "plays$1.txt" 2>&1 >/dev/null | tail -1)
}

one="$(peak 1)"
many="$(peak "$plays")"
echo "peak RSS, 1 play:      ${one} KiB"
echo "peak RSS, ${plays} plays: ${many} KiB"
awk -v a="$one" -v b="$many" 'BEGIN { printf "ratio: %.4f (%+.2f%%)\n", b / a, (b / a - 1) * 100 }'
