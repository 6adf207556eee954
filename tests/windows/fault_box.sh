#!/bin/bash
# An access violation in bomp.exe running in its real window under Wine and
# Xvfb, caused from outside (a thread started at address 0 in its process):
# the fault text goes to standard error and into a system-modal box titled
# like the main window; the process waits while the box is open, and after
# OK the fault takes its course: Wine's debugger is told of it (with its
# crash dialog turned off in the prefix, as on a machine without anyone to
# read it) and the process ends with the exception code 0xC0000005.
# Usage: fault_box.sh WINE-RUN WINEPREFIX BOMP.EXE TESTS-DIR FAULT-PROBE.EXE
wine_run=$(realpath "$1")
prefix=$(realpath "$2")
probe=$(realpath "$5")
set -- "$3" "$4"
source "$(dirname "$0")/../desktop/xsession.bash"
need wine import
start_x
end_wine_server "$prefix"
"$wine_run" --prefix "$prefix" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog \
  /t REG_DWORD /d 0 /f >/dev/null 2>&1 || fail "the crash dialog could not be turned off"

# The probe's output without the CRs; its exit code is the probe's own.
probe() {
  local out
  out=$("$wine_run" --prefix "$prefix" "$probe" "$@" 2>/dev/null) || return 1
  printf '%s\n' "${out//$'\r'/}"
}

game=$work/game
start_exe "$game"
# The title screen is drawn by the game itself, after the filter is in place:
# the window's picture then has more than one colour.
drawn=
for _ in $(seq 300); do
  colours=$(import -window "$window" -format %k info: 2>/dev/null)
  [ "${colours:-0}" -gt 1 ] && { drawn=1; break; }
  sleep 0.1
done
[ -n "$drawn" ] || fail "bomp.exe drew nothing in its window"
process=$(probe pid BOMPMainWindow) || fail "no window of the class BOMPMainWindow"

# The whole exit code, seen from a Windows process holding a handle on it.
# (Its lines end in CR LF and come unbuffered, straight into the file.)
"$wine_run" --prefix "$prefix" "$probe" watch BOMPMainWindow >"$work/watch" 2>/dev/null &
pids+=($!)
for _ in $(seq 300); do
  grep -q '^watching' "$work/watch" && break
  sleep 0.1
done
grep -q '^watching' "$work/watch" || fail "bomp.exe could not be watched"

probe fault BOMPMainWindow >/dev/null || fail "no thread could be started in bomp.exe"
box=
for _ in $(seq 300); do
  box=$(probe box BOMPMainWindow) && break
  box=
  kill -0 "$bomp_pid" 2>/dev/null || fail "bomp.exe ended without a box: $(cat "$game/bomp.log")"
  sleep 0.1
done
[ -n "$box" ] || fail "no box appeared after the access violation"
echo "$box"
grep -qx 'title: bomp' <<<"$box" || fail "the box is not titled bomp"
grep -qx 'topmost: yes' <<<"$box" || fail "the box is not system-modal (not on top)"
grep -qE '^text: 続行不可能なエラーが発生しました ぽにらてBOMP \[[0-9]+行\]$' <<<"$box" ||
  fail "no fault text in the box"
grep -qE '^text: OK$' <<<"$box" || fail "no OK button in the box"
grep -q '続行不可能なエラーが発生しました ぽにらてBOMP \[[0-9]*行\]' "$game/bomp.log" ||
  fail "no fault text on standard error"

# The process waits as long as the box is open.
sleep 1
kill -0 "$bomp_pid" 2>/dev/null || fail "bomp.exe ended while its box was open"
[ "$(probe pid BOMPMainWindow)" = "$process" ] || fail "the main window went away under the box"
# Return on the box (its X window is the other one titled bomp), pressed
# again while the box is still there: a key may go astray while the window
# manager is still giving the box the focus.
closed=
for _ in $(seq 20); do
  xbox=$(xdotool search --onlyvisible --name '^bomp$' 2>/dev/null | grep -vx "$window" | tail -n 1)
  if [ -n "$xbox" ]; then
    xdotool windowactivate --sync "$xbox" >/dev/null 2>&1 || xdotool windowfocus --sync "$xbox" 2>/dev/null
    xdotool key --clearmodifiers Return
  fi
  sleep 0.5
  probe box BOMPMainWindow >/dev/null || { closed=1; break; }
  kill -0 "$bomp_pid" 2>/dev/null || { closed=1; break; }
done
[ -n "$closed" ] || fail "Return did not close the box"
wait_exit 20 || fail "bomp.exe still runs 20 s after OK in its box"
for _ in $(seq 100); do
  grep -q '^exit code' "$work/watch" && break
  sleep 0.1
done
watched=$(grep '^exit code' "$work/watch" | tr -d '\r')
echo "after OK: $watched (the wine process: $exit_code)"
[ "$watched" = "exit code 0xC0000005" ] || fail "$watched, want 0xC0000005"
# (The wine process's own status is no measure: ended by Wine's debugger,
# it is sometimes the code's low byte, sometimes 0.)
grep -q 'Unhandled page fault' "$game/bomp.log" ||
  fail "the fault did not go on to the system's handler after the box"
echo PASS
