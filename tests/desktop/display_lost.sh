#!/bin/bash
# The X server goes away under bomp: at the title (bomp waits for a key),
# during a play (bomp polls between its pauses) and during a zoomed play.
# Each time bomp ends by itself with exit code 1 and says why, without a
# crash on the way out.
# Usage: display_lost.sh PATH-TO-BOMP TESTS-DIR
source "$(dirname "$0")/xsession.bash"

lose_display() {  # NAME PLAY(0|1) BOMP-ARGS...
  local name=$1 play=$2
  shift 2
  start_x
  local xvfb=${pids[${#pids[@]}-2]}  # start_x starts Xvfb, then openbox
  local dir=$work/$name
  start_bomp "$dir" "$@"
  if [ "$play" = 1 ]; then
    type_keys space
    sleep 1
    kill -0 "$bomp_pid" 2>/dev/null || fail "$name: bomp ended before the server"
  fi
  kill -KILL "$xvfb"
  wait "$xvfb" 2>/dev/null
  wait_exit 30 || fail "$name: bomp still runs 30 s after the server went away"
  echo "$name: exit code $exit_code ${exit_ms} ms after the server went away"
  [ "$exit_code" = 1 ] || fail "$name: exit code $exit_code, want 1"
  grep -q "the connection to the window system was lost" "$dir/bomp.log" ||
    fail "$name: no word of the lost connection"
  if grep -Eiq "segmentation|aborted|core dumped|destroyed while|terminate called" "$dir/bomp.log"; then
    fail "$name: a crash on the way out"
  fi
}

lose_display title 0
lose_display play 1
lose_display zoomed 1 --zoom 2
echo PASS
