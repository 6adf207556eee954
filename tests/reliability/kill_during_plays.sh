#!/bin/bash
# SIGKILL at random moments of headless runs that finish plays: every time the
# score file is a complete table, the one before the run or one the run wrote,
# and the next run reads it and plays on it. The writes of a headless run take
# a tiny part of it, so a second round (a quarter as many kills) slows every
# write system call by 20 ms under strace, and most of its kills fall while
# the table is being written.
# Usage: kill_during_plays.sh PATH-TO-BOMP TESTS-DIR [KILLS]
set -u
bomp=$(realpath "$1")
source "$2/reliability/lib.sh"
kills=${3:-100}
make_work_dir
seed_random

game=$work/game
check=$work/check
mkdir -p "$game" "$check"
score_table 1000 500 0 >"$game/score"
play_script 4 >"$game/input.txt"
play_script 1 >"$check/input.txt"

# How long an undisturbed run takes; the kills fall anywhere in it.
start=$(now_ms)
cp "$game/score" "$work/first"
run_game "$game" input.txt || fail "an undisturbed run exited with $?: $(cat "$game/out.txt")"
span=$(($(now_ms) - start + 20))
cp "$work/first" "$game/score"
echo "an undisturbed run of 4 plays takes $((span - 20)) ms; kills fall in 0..$span ms"

old=0 new=0 inside=0
# kill_runs COUNT SPAN PREFIX...: COUNT runs, each killed at a random moment
# in 0..SPAN ms; PREFIX runs the game (strace for the slow round).
kill_runs() {
  local count=$1 span=$2 i delay pid victim
  shift 2
  for ((i = 1; i <= count; i++)); do
    cp "$game/score" "$work/before"
    touch "$work/mark"
    delay=$(random_below "$span")
    (cd "$game" && XDG_CONFIG_HOME="$game/config" exec "$@" "$bomp" --headless --input input.txt) \
      >"$game/out.txt" 2>&1 &
    pid=$!
    sleep "$((delay / 1000)).$(printf '%03d' $((delay % 1000)))"
    # Under strace the game is strace's child: the kill is for the game.
    victim=$(pgrep -P "$pid" -x bomp | head -n 1)
    kill -KILL "${victim:-$pid}" 2>/dev/null
    wait "$pid" 2>/dev/null
    is_complete_table "$game/score" ||
      fail "kill $i at $delay ms: the score file is not a complete table: $(od -c "$game/score" | head -5)"
    # A table the run wrote is newer than the start of the run (the first write
    # comes tens of milliseconds after it, well past the clock's granularity).
    if ! [ "$game/score" -nt "$work/mark" ]; then
      cmp -s "$game/score" "$work/before" || fail "kill $i at $delay ms: the old table was changed in place"
      old=$((old + 1))
    else
      new=$((new + 1))
    fi
    # A temporary file left behind: the kill came while the table was written.
    shopt -s nullglob dotglob
    local left=("$game"/.score.writing-*)
    shopt -u nullglob dotglob
    if ((${#left[@]})); then
      inside=$((inside + 1))
      rm -f "${left[@]}"
    fi
    [ -e "$game/config/bomp/runtime.ini" ] &&
      fail "kill $i at $delay ms: the run raised an error before the kill: $(cat "$game/config/bomp/runtime.ini")"

    # The next run reads the table and plays on it.
    cp "$game/score" "$check/score"
    rm -rf "$check/config"
    run_game "$check" input.txt || fail "kill $i: the next run exited with $?: $(cat "$check/out.txt")"
    [ -e "$check/config/bomp/runtime.ini" ] &&
      fail "kill $i: the next run raised an error: $(cat "$check/config/bomp/runtime.ini")"
    is_complete_table "$check/score" || fail "kill $i: the next run left no complete table"
  done
}

kill_runs "$kills" "$span"
echo "kills: $kills; score file complete every time: $old times the table before the run, $new times a table the run wrote; $inside kills came during a write (a temporary file was left); the next run read the file and finished its play every time"

slow=$((kills / 4))
if ((slow == 0)) || ! command -v strace >/dev/null; then
  echo "slow writes: skipped (no strace)"
  echo PASS
  exit 0
fi
# LeakSanitizer cannot work under ptrace: a sanitizer build checks leaks in
# the other runs.
slowed=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
        strace -f --seccomp-bpf -qq -o /dev/null -e trace=write,fsync -e inject=write:delay_enter=20000)
start=$(now_ms)
cp "$game/score" "$work/first"
(cd "$game" && XDG_CONFIG_HOME="$game/config" exec "${slowed[@]}" "$bomp" --headless --input input.txt) \
  >"$game/out.txt" 2>&1 || fail "an undisturbed slowed run exited with $?: $(cat "$game/out.txt")"
span=$(($(now_ms) - start + 20))
cp "$work/first" "$game/score"
echo "with every write 20 ms slower a run takes $((span - 20)) ms"
old=0 new=0 inside=0
kill_runs "$slow" "$span" "${slowed[@]}"
echo "kills with slow writes: $slow; score file complete every time: $old times the table before the run, $new times a table the run wrote; $inside kills came during a write; the next run read the file and finished its play every time"
echo PASS
