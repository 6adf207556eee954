#!/usr/bin/env bash
# Makes the three screenshots of the README from one headless run of the
# game: the title screen, the play field during a play, and the results.
#
#   tests/game/make_shots.sh [path/to/bomp] [output directory]
#
# Defaults: build/bomp and docs/shots. The run starts from an empty table of
# best totals in a directory of its own.
set -euo pipefail

here="$(cd "$(dirname "$0")/../.." && pwd)"
bomp="$(realpath "${1:-$here/build/bomp}")"
out="$(realpath -m "${2:-$here/docs/shots}")"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Virtual time: the play starts at 500 ms and its 2999 pauses end it at
# 30490 ms; the switch flips now and then so that both bins fill.
cat > "$work/shots.txt" <<'INPUT'
clock 2026-12-18 12:34:56
at 500 shot title.png
at 500 key space
at 5000 key space
at 9000 key space
at 12500 key space
at 16500 key space
at 18000 shot play.png
at 31000 key enter
at 32000 shot results.png
at 32000 key space
at 33000 key space
at 34000 close
INPUT

(cd "$work" && "$bomp" --headless --input shots.txt)
for shot in title play results; do
  test -s "$work/$shot.png" || { echo "make_shots: no $shot.png" >&2; exit 1; }
  cp "$work/$shot.png" "$out/$shot.png"
done
echo "shots written to $out"
