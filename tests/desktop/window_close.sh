#!/bin/bash
# Under a real X server with a window manager: bomp opens its window with the
# outer frame at the screen's top-left and a client area of exactly 640 x 432,
# and closing it through the window manager (Alt+F4, WM_DELETE_WINDOW) ends
# the process with exit code 0 within a second.
# Usage: window_close.sh PATH-TO-BOMP TESTS-DIR
source "$(dirname "$0")/xsession.bash"
need xwininfo
start_x

cd "$work"
"$bomp" >"$work/bomp.log" 2>&1 &
bomp_pid=$!
pids+=($bomp_pid)

window=$(wait_window --name '^bomp$') || fail "no window named bomp appeared"

# The window manager places and decorates the window a little after it maps;
# on a loaded machine that can take seconds.
geometry_ok=0
for _ in $(seq $((200 * time_scale))); do
  info=$(xwininfo -id "$window")
  x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
  h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p')
  if [ -n "$extents" ]; then
    IFS=', ' read -r left right top bottom <<<"$extents"
    outer_x=$((x - left))
    outer_y=$((y - top))
    if [ "$w" = 640 ] && [ "$h" = 432 ] && [ "$outer_x" = 0 ] && [ "$outer_y" = 0 ]; then
      geometry_ok=1
      break
    fi
  fi
  sleep 0.05
done
[ "$geometry_ok" = 1 ] ||
  fail "client area ${w}x${h} at ($x,$y), frame extents '${extents}': want 640x432 with the frame at (0,0)"
echo "client area ${w}x${h} at ($x,$y), outer frame at (0,0), frame extents $extents"

# Close through the window manager: Alt+F4 makes openbox send WM_DELETE_WINDOW.
close_window "at the title"
echo PASS
