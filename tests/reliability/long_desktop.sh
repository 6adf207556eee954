#!/bin/bash
# A long run of the game in its window under Xvfb (with openbox), driven by
# random keys (mostly the space bar, sometimes Enter or a letter) at random
# intervals: the game cycles title, play, results for the whole time. The
# resident size is sampled every 10 s; at the end the window is closed
# through the window manager. Passes when the process lived the whole time,
# exited with code 0 after the close, raised no run-time error and left a
# complete score file, and its resident size at the end is within 4 MiB of
# the size one minute in. The window is found by its title, the executable's
# name. Not part of the test suite (it takes an hour).
#
#   tests/reliability/long_desktop.sh PATH-TO-BOMP [SECONDS]   (default 3600)
set -u
seconds=${2:-3600}
here=$(dirname "$(realpath "$0")")
source "$here/lib.sh"
# The desktop tests' X session: Xvfb with openbox, bomp in it (sets bomp,
# work, fail, start_x, start_bomp with bomp_pid and window).
source "$here/../desktop/xsession.bash" "$1" "$here/.."
start_x

game=$work/game
mkdir -p "$game"
score_table 0 0 0 >"$game/score"
start_bomp "$game"

rss() { awk '/^VmRSS/ {print $2}' "/proc/$bomp_pid/status" 2>/dev/null; }
start=$(date +%s)
end=$((start + seconds))
next_sample=$start
keys=0 samples=() minute_rss=
echo "running $seconds s from $(date -u +%H:%M:%S) UTC; RSS samples in KiB:"
while (($(date +%s) < end)); do
  kill -0 "$bomp_pid" 2>/dev/null || fail "bomp ended by itself after $(($(date +%s) - start)) s: $(tail -n 20 "$game/bomp.log")"
  case $((RANDOM % 10)) in
    0) key=Return ;;
    1) key=a ;;
    *) key=space ;;
  esac
  xdotool key "$key" 2>/dev/null && keys=$((keys + 1))
  now=$(date +%s)
  if ((now >= next_sample)); then
    samples+=("$(rss)")
    ((now - start >= 60)) && [ -z "$minute_rss" ] && minute_rss=${samples[-1]}
    printf '%s ' "${samples[-1]}"
    next_sample=$((next_sample + 10))
  fi
  sleep "0.$(printf '%03d' $((50 + RANDOM % 450)))"
done
echo
last_rss=$(rss)
ran=$(($(date +%s) - start))
max_rss=$(printf '%s\n' "${samples[@]}" "$last_rss" | sort -n | tail -n 1)

xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key --clearmodifiers alt+F4 2>/dev/null
for _ in $(seq 200); do kill -0 "$bomp_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$bomp_pid" 2>/dev/null && fail "bomp still runs 10 s after the close"
wait "$bomp_pid"
code=$?
echo "ran $ran s, $keys keys; RSS ${samples[0]} KiB at the start, ${minute_rss:-?} KiB after a minute, $last_rss KiB at the end, $max_rss KiB at most; exit code $code; table $(first_line "$game/score")"
[ "$code" = 0 ] || fail "exit code $code: $(tail -n 20 "$game/bomp.log")"
[ -e "$game/config/bomp/runtime.ini" ] && fail "a run-time error: $(cat "$game/config/bomp/runtime.ini")"
is_complete_table "$game/score" || fail "the score file is not a complete table"
[ "$(first_line "$game/score")" != 0,0,0 ] || fail "no play reached its results"
if [ -n "$minute_rss" ]; then
  ((last_rss <= minute_rss + 4096)) || fail "RSS grew from $minute_rss KiB to $last_rss KiB"
fi
echo PASS
