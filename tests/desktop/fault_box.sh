#!/bin/bash
# A processor fault in the real game under X: the process writes the fault
# text, shows the box in a fresh process of its own executable and waits for
# it; after OK it ends by the signal. The box's way in is no option of --help.
# Usage: fault_box.sh PATH-TO-BOMP TESTS-DIR
source "$(dirname "$0")/xsession.bash"
need pgrep
start_x

"$bomp" --help | grep -q -- --fault && fail "--help names the fault box's way in"

game=$work/game
start_bomp "$game"
kill -SEGV "$bomp_pid"

box_pid=
for _ in $(seq 200); do
  box_pid=$(pgrep -P "$bomp_pid" | head -n 1)
  [ -n "$box_pid" ] && break
  sleep 0.05
done
[ -n "$box_pid" ] || fail "no box process was started after SIGSEGV"
box=$(wait_window --pid "$box_pid") || fail "the box process showed no window: $(cat "$game/bomp.log")"
[ "$(xdotool getwindowname "$box")" = "$(xdotool getwindowname "$window")" ] ||
  fail "the box's title '$(xdotool getwindowname "$box")' is not the window's"
args=$(tr '\0' '|' <"/proc/$box_pid/cmdline")
case "$args" in
  *"|--fault-box|bomp|続行不可能なエラーが発生しました ぽにらてBOMP ["[0-9]*"行]"*) ;;
  *) fail "the box process was started as '$args'" ;;
esac
grep -q '続行不可能なエラーが発生しました ぽにらてBOMP \[[0-9]*行\]' "$game/bomp.log" ||
  fail "no fault text on standard error"
echo "the box is shown: $args"

# The faulting process waits as long as the box is open.
sleep 1
kill -0 "$bomp_pid" 2>/dev/null || fail "bomp ended while its box was open"
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || xdotool windowfocus --sync "$box"
xdotool key --window "$box" Return
wait_exit 20 || fail "bomp still runs after OK in its box"
[ "$exit_code" = $((128 + 11)) ] || fail "exit status $exit_code, want the end by SIGSEGV (139)"
echo "after OK: ended by SIGSEGV"
echo PASS
