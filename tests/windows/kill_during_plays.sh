#!/usr/bin/env bash
# bomp.exe under Wine, headless, finishing plays whose results screens write
# the score file, killed (SIGKILL to the Wine process of the run) at random
# moments: after every kill the score file is a complete table, the one
# before the run or one the run wrote, never changed in place. One round
# kills anywhere in a run; the other watches the folder and kills a random
# few milliseconds after a write of the table begins (its temporary file
# appears, or the score file changes), so that its kills fall inside the
# writes. A leftover temporary is removed by the next run's write, and a
# last, undisturbed run reads the table and plays on it.
#   kill_during_plays.sh WINE-RUN WINEPREFIX BOMP.EXE TESTS-DIR [KILLS]
set -u
wine_run=$(realpath "$1") prefix=$(realpath -m "$2") exe=$(realpath "$3")
source "$4/reliability/lib.sh"
kills=${5:-60}
command -v wine >/dev/null || skip "no wine"
make_work_dir
seed_random

game=$work/game
mkdir -p "$game"
score_table 1000 500 0 >"$game/score"
play_script 4 >"$game/input.txt"

# start_run: bomp.exe in the background; $pid is the Wine process that runs
# it (wine-run.sh execs wine, which stays the program's process).
start_run() {
  (cd "$game" && exec "$wine_run" --prefix "$prefix" "$exe" --headless --input input.txt) \
    >"$game/out.txt" 2>&1 &
  pid=$!
}

# The first run starts the prefix's server; an undisturbed run then gives the
# span over which the kills fall.
cp "$game/score" "$work/first"
start_run
wait "$pid" || fail "an undisturbed run exited with $?: $(cat "$game/out.txt")"
is_complete_table "$game/score" || fail "an undisturbed run left no complete table"
cmp -s "$game/score" "$work/first" && fail "an undisturbed run of 4 plays did not write the table"
start=$(now_ms)
start_run
wait "$pid" || fail "an undisturbed run exited with $?: $(cat "$game/out.txt")"
span=$(($(now_ms) - start + 50))
cp "$work/first" "$game/score"
echo "an undisturbed run of 4 plays takes $((span - 50)) ms under Wine"

shopt -s nullglob dotglob
temporaries() { left=("$game"/.score.writing-*); }

# A write has begun once a temporary appears or the score file is no longer
# the one before the run (the test is coarse, so the loop is tight).
write_begun() {
  temporaries
  ((${#left[@]})) || [ ! -s "$game/score" ] || [ "$game/score" -nt "$work/mark" ]
}

old=0 new=0 inside=0 aimed_misses=0
# after_kill WHAT: the checks after one kill.
after_kill() {
  is_complete_table "$game/score" ||
    fail "$1: the score file is not a complete table: $(od -c "$game/score" 2>&1 | head -5); in the folder: $(ls -A "$game" | tr '\n' ' ')"
  if ! [ "$game/score" -nt "$work/mark" ]; then
    cmp -s "$game/score" "$work/before" || fail "$1: the old table was changed in place"
    old=$((old + 1))
  else
    new=$((new + 1))
  fi
  temporaries
  ((${#left[@]})) && inside=$((inside + 1))
  # A write removes the temporaries that killed writers left.
  if [ "$game/score" -nt "$work/mark" ]; then
    for f in "${dead[@]}"; do
      [ -e "$f" ] && fail "$1: the run wrote the table but left $f of a killed run"
    done
  fi
}

# kill_run I MODE: one run killed at a random moment of the span (MODE any)
# or a random 0..15 ms after its first write begins (MODE aimed).
kill_run() {
  local i=$1 mode=$2 delay deadline what
  cp "$game/score" "$work/before"
  touch "$work/mark"
  # The mark must be older than anything the run writes.
  while ! [ "$work/mark" -ot "$game/score.probe" ] 2>/dev/null; do
    touch "$game/score.probe"
  done
  rm -f "$game/score.probe"
  temporaries
  dead=("${left[@]}")
  start_run
  if [ "$mode" = any ]; then
    delay=$(random_below "$span")
    sleep "$((delay / 1000)).$(printf '%03d' $((delay % 1000)))"
    what="kill $i at $delay ms"
  else
    delay=$(random_below 16)
    deadline=$((SECONDS + 60))
    until write_begun; do
      kill -0 "$pid" 2>/dev/null || break
      ((SECONDS < deadline)) || break
    done
    ((delay)) && sleep "0.$(printf '%03d' "$delay")"
    what="aimed kill $i, $delay ms after a write began"
  fi
  kill -KILL "$pid" 2>/dev/null || aimed_misses=$((aimed_misses + 1))
  wait "$pid" 2>/dev/null
  after_kill "$what"
}

for ((i = 1; i <= kills; i++)); do
  if ((i % 2)); then kill_run "$i" any; else kill_run "$i" aimed; fi
done

# An undisturbed run reads the last table, plays on it and writes a new one.
touch -d '-1 min' "$game/score"
touch "$work/mark"
start_run
wait "$pid" || fail "the run after the kills exited with $?: $(cat "$game/out.txt")"
is_complete_table "$game/score" || fail "the run after the kills left no complete table"
[ "$game/score" -nt "$work/mark" ] || fail "the run after the kills did not write the table"
temporaries
((${#left[@]} == 0)) || fail "temporaries left after an undisturbed run: ${left[*]}"
echo "kills: $kills; score file complete every time: $old times the table before the run, $new times a table the run wrote; $inside kills came during a write (a temporary was left); $aimed_misses runs had ended before their kill"
echo PASS
