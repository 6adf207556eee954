#!/bin/bash
# A zoom factor whose window would not fit the screen gives the largest one
# that does, and says so on standard error: on the 1280 x 1024 screen
# --zoom 3 and --zoom 4 show the client area at 1280 x 864 (--zoom 2);
# --zoom 2 itself fits and says nothing.
# Usage: zoom_limit.sh PATH-TO-BOMP TESTS-DIR
source "$(dirname "$0")/xsession.bash"
need xwininfo
start_x

client_size() {
  xwininfo -id "$window" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}'
}
for case in "3 1280x864 yes" "4 1280x864 yes" "2 1280x864 no"; do
  read -r zoom size told <<<"$case"
  game=$work/zoom$zoom
  start_bomp "$game" --zoom "$zoom"
  got=
  for _ in $(seq 100); do
    got=$(client_size)
    [ "$got" = "$size" ] && break
    sleep 0.05
  done
  [ "$got" = "$size" ] || fail "--zoom $zoom: client area $got, want $size"
  if [ "$told" = yes ]; then
    grep -q -- "--zoom $zoom does not fit the screen (1280 x 1024 available); showing --zoom 2" "$game/bomp.log" ||
      fail "--zoom $zoom: nothing said on standard error: $(cat "$game/bomp.log")"
  elif grep -q "does not fit" "$game/bomp.log"; then
    fail "--zoom $zoom fits, but: $(grep "does not fit" "$game/bomp.log")"
  fi
  kill "$bomp_pid"
  wait "$bomp_pid" 2>/dev/null
  echo "--zoom $zoom: client area $got$([ "$told" = yes ] && echo ", said on standard error")"
done
echo PASS
