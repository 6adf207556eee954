#!/bin/bash
# Bigger screens in a real window: with --zoom 2 the client area is
# 1280 x 864 and shows the headless title scaled twice, pixel for pixel;
# Alt+Enter makes the window fill the 1280 x 1024 screen with the title
# scaled by 2 (the largest whole factor) centred on black, and back, and
# never reaches the game (at the title any key would start a play). During
# a zoomed play the X screen shows what F12 saves.
# Usage: zoom_fullscreen.sh PATH-TO-BOMP TESTS-DIR
source "$(dirname "$0")/xsession.bash"
need compare convert import xwininfo xprop
start_x

plain=$work/plain
mkdir -p "$plain"
printf 'at 500 shot title.png\nat 600 close\n' >"$plain/title.txt"
(cd "$plain" && XDG_CONFIG_HOME="$plain/config" "$bomp" --headless --input title.txt) ||
  fail "the headless title run failed"
convert "$plain/title.png" -scale 200% "$work/title2.png"

client_size() {
  xwininfo -id "$window" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}'
}
wait_size() {  # wait_size WxH: the window manager settles a little after a change
  for _ in $(seq 60); do
    [ "$(client_size)" = "$1" ] && return 0
    sleep 0.05
  done
  return 1
}

game=$work/zoom
start_bomp "$game" --zoom 2
wait_size 1280x864 || fail "--zoom 2: client area $(client_size), want 1280x864"
shot_until "$game" "$work/title2.png" 10 || fail "--zoom 2 does not show the title twice as large"
echo "--zoom 2: client area 1280x864 showing the title scaled twice"
icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
[ "$icons" = "Icon (16 x 16) Icon (32 x 32) " ] || fail "the window icon: '$icons'"
echo "the window icon: $icons"

type_keys alt+Return
wait_size 1280x1024 || fail "Alt+Enter: client area $(client_size), want the whole screen 1280x1024"
# 1280 x 1024 holds the 640 x 432 screen twice (three times would be 1296 high).
convert -size 1280x1024 xc:black "$work/title2.png" -geometry +0+80 -composite "$work/full.png"
shot_until "$game" "$work/full.png" 10 || fail "fullscreen does not show the title scaled by 2, centred on black"
echo "Alt+Enter: fullscreen, the title scaled by 2 centred on black"

type_keys alt+Return
wait_size 1280x864 || fail "Alt+Enter again: client area $(client_size), want 1280x864"
shot_until "$game" "$work/title2.png" 10 || fail "after fullscreen the title is no longer shown (a key reached the game?)"
echo "Alt+Enter again: back to 1280x864, still at the title"

# Zoomed, the window repaints only what changed: after two seconds of a play
# stopped by Ctrl+C, the X screen shows what F12 saves.
type_keys space
sleep 2
type_keys ctrl+c
sleep 0.5
take_shot "$game"
# The window may repaint a little after the shot on a loaded machine.
shown=
for _ in $(seq 50); do
  import -window "$window" "$work/x-break.png" 2>/dev/null || fail "import could not read the window"
  same_pictures "$shot" "$work/x-break.png" && { shown=1; break; }
  sleep 0.1
done
[ -n "$shown" ] || fail "the X screen does not show the zoomed play as F12 saved it"
echo "--zoom 2 during a play: the X screen shows what F12 saves"
type_keys x
wait_exit 2 || fail "bomp still runs after the key at the prompt"
[ "$exit_code" = 0 ] || fail "exit code $exit_code"
echo PASS
