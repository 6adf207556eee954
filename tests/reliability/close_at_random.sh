#!/bin/bash
# The window closed at random moments of headless runs (an `at MS close` at a
# random virtual time over two plays and their results): exit code 0 every
# time, no run-time error, and the score file a complete table.
# Usage: close_at_random.sh PATH-TO-BOMP TESTS-DIR [RUNS]
set -u
bomp=$(realpath "$1")
source "$2/reliability/lib.sh"
runs=${3:-200}
make_work_dir
seed_random

span=$((500 + 2 * PLAY_PERIOD_MS))
score_table 1000 500 0 >"$work/score"
rewritten=0
for ((i = 1; i <= runs; i++)); do
  at=$(random_below "$span")
  { echo "clock 2026-12-18 12:34:56"
    { play_entries 2; echo "at $at close"; } | sort -s -n -k2,2
  } >"$work/input.txt"
  touch "$work/mark"
  rm -rf "$work/config"
  run_game "$work" input.txt
  code=$?
  [ "$code" = 0 ] || fail "close at $at ms: exit code $code: $(cat "$work/out.txt")"
  [ -e "$work/config/bomp/runtime.ini" ] &&
    fail "close at $at ms: a run-time error: $(cat "$work/config/bomp/runtime.ini")"
  grep -q . "$work/out.txt" && fail "close at $at ms: the run printed: $(cat "$work/out.txt")"
  is_complete_table "$work/score" || fail "close at $at ms: the score file is not a complete table"
  [ "$work/score" -nt "$work/mark" ] && rewritten=$((rewritten + 1))
done
echo "closes: $runs at virtual times in 0..$span ms; exit code 0, no error and no output every time; the score file complete every time ($rewritten runs rewrote it before the close)"
echo PASS
