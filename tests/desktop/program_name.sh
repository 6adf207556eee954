#!/bin/bash
# The window's title is the executable's own name, whatever name it was
# started under: through a symbolic link of another name, and with another
# argv[0] (exec -a).
# Usage: program_name.sh PATH-TO-BOMP TESTS-DIR
source "$(dirname "$0")/xsession.bash"
start_x

ln -s "$bomp" "$work/other-name"
check_title() {  # check_title WHAT COMMAND...
  local what=$1
  shift
  "$@" >"$work/bomp.log" 2>&1 &
  bomp_pid=$!
  pids+=($bomp_pid)
  window=$(wait_window --pid "$bomp_pid") || fail "$what: no window appeared"
  local title
  title=$(xdotool getwindowname "$window")
  [ "$title" = bomp ] || fail "$what: the window is titled '$title', not bomp"
  kill "$bomp_pid"
  wait "$bomp_pid" 2>/dev/null
  echo "$what: the window is titled bomp"
}
cd "$work"
check_title "a link named other-name" env XDG_CONFIG_HOME="$work/config" "$work/other-name"
check_title "argv[0] renamed" env XDG_CONFIG_HOME="$work/config" bash -c 'exec -a renamed "$0"' "$bomp"
echo PASS
