#!/usr/bin/env bash
# Makes the three screenshots of the README from one headless run of the
# game (tests/fixtures/whole_play.txt): the title screen, the play field
# during a play, and the results.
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


(cd "$work" && "$bomp" --headless --input "$here/tests/fixtures/whole_play.txt")
for shot in title play results; do
  test -s "$work/$shot.png" || { echo "make_shots: no $shot.png" >&2; exit 1; }
  cp "$work/$shot.png" "$out/$shot.png"
done
echo "shots written to $out"
