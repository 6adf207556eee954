#!/bin/bash
# bomp.exe in a Wine virtual desktop under Xvfb, where Wine draws the frame,
# the scroll bars and the system menu as Windows does, played with the keys
# and the mouse a player uses:
#   - F10 reaches the game as a key like the others (the recording of the
#     session has it), and F10 then Space starts a play;
#   - F12 saves bomp-0001.png in the working directory, the title as the
#     Linux build shows it;
#   - the window shows what the shot holds;
#   - the system menu's copies, chosen with Alt+Space, Y, T and Alt+Space,
#     Y, M, reach the X clipboard: the text of the Ctrl+C prompt, and an
#     image with the pixels of an F12 shot;
#   - the right button opens the same copy pop-up;
#   - shrunk to a client area of about 500 x 320, both bars are there and
#     clicks on their arrows scroll the view by a cell, down to the last
#     hidden row;
#   - Alt+Enter fills the screen and comes back;
#   - with the display at 192 DPI the client area is 1280 x 864, showing the
#     picture twice as large, and a shot is still 640 x 432.
# Usage: virtual_desktop.sh WINE-RUN WINEPREFIX BOMP.EXE TESTS-DIR WINDOW-PROBE.EXE LINUX-BOMP
wine_run=$(realpath "$1")
prefix=$(realpath "$2")
probe=$(realpath "$5")
linux_bomp=$(realpath -m "$6")
set -- "$3" "$4"
source "$(dirname "$0")/../desktop/xsession.bash"
need wine xclip xwininfo compare convert import
[ -x "$linux_bomp" ] || skip "no Linux build at $linux_bomp"
xvfb_screen=1600x1200x24
start_x bare
desktop_size=900x700

# bomp.exe ARGS... on a virtual desktop of SIZE of its own in DIR, in the
# prefix PREFIX: sets bomp_pid (the explorer that holds the desktop),
# desktop (its name) and screen_window (its X window).
start_desktop() {
  local dir=$1 use_prefix=$2 size=$3
  shift 3
  desktop=bomp$RANDOM
  mkdir -p "$dir"
  end_wine_server "$use_prefix"
  (cd "$dir" && exec "$wine_run" --prefix "$use_prefix" explorer "/desktop=$desktop,$size" "$bomp" "$@" >"$dir/bomp.log" 2>&1) &
  bomp_pid=$!
  pids+=($bomp_pid)
  probe_prefix=$use_prefix
  local client=
  for _ in $(seq 300); do
    client=$(run_probe client 2>/dev/null) && [ -n "$client" ] && break
    sleep 0.1
  done
  [ -n "$client" ] || fail "no window of bomp.exe appeared on the desktop"
  screen_window=$(xdotool search --name "^$desktop - Wine desktop\$" | head -n 1)
  [ -n "$screen_window" ] || fail "no X window for the virtual desktop"
  window=$screen_window  # where type_keys types
  # The desktop's pixels are the X window's; a click in the client area
  # gives the game the focus.
  read -r left top _ < <(run_probe place)
  xdotool mousemove --window "$screen_window" $((left + 100)) $((top + 100)) click 1
  sleep 1
}
# The probe's lines, without the CR of a Windows program's text output.
run_probe() {
  local out
  out=$("$wine_run" --prefix "$probe_prefix" "$probe" --desktop "$desktop" "$1" BOMPMainWindow "${@:2}") || return 1
  tr -d '\r' <<<"$out"
}
press() {
  local key
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.3
  done
}
click_at() { xdotool mousemove --window "$screen_window" "$1" "$2" click "${3:-1}"; sleep 0.3; }
clipboard() { timeout 5 xclip -o -selection clipboard "$@" 2>/dev/null; }
# The clipboard's text once it is no longer "empty" (what the test put there), within 5 s.
copied_text() {
  local text
  for _ in $(seq 50); do
    text=$(clipboard) && [ -n "$text" ] && [ "$text" != empty ] && break
    sleep 0.1
  done
  printf '%s' "$text"
}
# F12 (take_shot of xsession.bash, into the desktop), and the file it saved: sets shot.
shoot() {
  local before
  before=$(saved_shots "$1")
  take_shot "$1"
  [ "$(saved_shots "$1")" -gt "$before" ] || fail "F12 saved no shot"
}
size_of() { identify -format '%w x %h' "$1"; }
# Whether the picture A, cut to WxH+X+Y, is B.
cut_is() {
  convert "$1" -crop "$3" +repage "$work/cut.png"
  same_pictures "$work/cut.png" "$2"
}
end_run() {
  press x
  for _ in $(seq 100); do kill -0 "$bomp_pid" 2>/dev/null || return 0; sleep 0.1; done
  fail "$1: bomp.exe still runs after the key at the prompt"
}

# The title as the Linux build shows it, from a headless run.
printf 'at 500 shot title.png\n' >"$work/title.txt"
(cd "$work" && "$linux_bomp" --headless --input title.txt) || fail "the Linux build's title shot failed"

dir=$work/menu
start_desktop "$dir" "$prefix" "$desktop_size" --record session.txt
[ "$(run_probe client)" = "640 432" ] || fail "client area $(run_probe client)"
shoot "$dir"
[ "$(basename "$shot")" = bomp-0001.png ] || fail "the first shot is $(basename "$shot")"
same_pictures "$shot" "$work/title.png" || fail "the title's shot differs from the Linux build's"
grep -q ' shot bomp-0001.png$' "$dir/session.txt" || fail "the recording has no shot: $(cat "$dir/session.txt")"
echo "F12: bomp-0001.png in the working directory, the title as the Linux build shows it, recorded"

echo -n empty | xclip -selection clipboard
press F10
sleep 0.5
grep -q ' down f10$' "$dir/session.txt" && grep -q ' up f10$' "$dir/session.txt" ||
  fail "F10 did not reach the game: $(cat "$dir/session.txt")"
press space
sleep 1.5
press ctrl+c
sleep 0.5
press alt+space y t
copied=$(copied_text)
grep -q "残り時間" <<<"$copied" || fail "F10 then Space started no play, or the menu's text copy failed: $copied"
grep -q "中断しました" <<<"$copied" || fail "no interrupted prompt in the copy: $copied"
echo "F10 reached the game; then Space a play; Alt+Space, Y, T: $(tr -s '\r\n' ' ' <<<"$copied")"

shoot "$dir"
prompt=$shot
# What the window shows, painted part by part as the play and the prompt
# were drawn, is the picture.
read -r left top _ < <(run_probe place)
import -window "$screen_window" -crop "640x432+$left+$top" +repage "$work/shown.png"
same_pictures "$work/shown.png" "$prompt" || fail "the window does not show the picture it was given"
press alt+space y m
for _ in $(seq 50); do clipboard -t TARGETS | grep -qx image/bmp && break; sleep 0.1; done
clipboard -t TARGETS | grep -qx image/bmp || fail "the menu's image copy offers no image: $(clipboard -t TARGETS | tr '\n' ' ')"
clipboard -t image/bmp >"$work/copy.bmp"
same_pictures "$work/copy.bmp" "$prompt" || fail "the copied image ($(size_of "$work/copy.bmp")) is not the shot"
echo "Alt+Space, Y, M: an image of 640 x 432 with the shot's pixels"

echo -n empty | xclip -selection clipboard
read -r left top _ < <(run_probe place)
click_at $((left + 200)) $((top + 150)) 3
press t
[ "$(copied_text)" = "$copied" ] || fail "the right button's text copy: $(clipboard)"
echo "the right button: the copy pop-up, the same text"

# Shrunk: cells are 8 x 18; the client area with its bars is 500 x 320.
run_probe size 500 320
sleep 1
read -r left top right bottom horizontal vertical bar_width bar_height < <(run_probe place)
[ "$horizontal $vertical" = "1 1" ] || fail "shrunk: bars shown $horizontal $vertical"
width=$((right - left)) height=$((bottom - top))
down_x=$((right + bar_width / 2)) down_y=$((bottom - bar_width / 2))
# The vertical bar's track just below its up arrow and just above its down
# arrow, at the start and at the end of the range: the thumb is at the top,
# then at the bottom.
track_ends() {
  import -window "$screen_window" "$work/desktop.png"
  convert "$work/desktop.png" -crop "${bar_width}x${bar_width}+$right+$((top + bar_width))" +repage "$work/$1-top.png"
  convert "$work/desktop.png" -crop "${bar_width}x${bar_width}+$right+$((bottom - 2 * bar_width))" +repage "$work/$1-bottom.png"
}
track_ends start
click_at "$down_x" "$down_y"
shoot "$dir"
cut_is "$prompt" "$shot" "${width}x${height}+0+18" || fail "one click on the down arrow did not scroll a row"
# 24 rows, 16 whole ones visible: the position goes up to 7.
for _ in $(seq 10); do click_at "$down_x" "$down_y"; done
shoot "$dir"
cut_is "$prompt" "$shot" "${width}x${height}+0+$((7 * 18))" || fail "eleven clicks did not end at the last hidden row"
track_ends end
same_pictures "$work/start-top.png" "$work/end-top.png" && fail "the vertical bar shows no thumb at its top"
same_pictures "$work/start-bottom.png" "$work/end-bottom.png" && fail "the vertical bar's thumb did not reach its end"
click_at $((right - bar_height / 2)) $((bottom + bar_height / 2))
shoot "$dir"
cut_is "$prompt" "$shot" "${width}x${height}+8+$((7 * 18))" || fail "a click on the right arrow did not scroll a column"
echo "shrunk to ${width} x ${height}: both bars, the thumb moving down; the arrows scroll by a cell, down to row 7"

press alt+Return
sleep 1
[ "$(run_probe client)" = "${desktop_size/x/ }" ] || fail "Alt+Enter: client area $(run_probe client)"
shoot "$dir"
same_pictures "$shot" "$prompt" || fail "fullscreen: the shot is not the whole picture"
press alt+Return
sleep 1
[ "$(run_probe client)" = "$width $height" ] || fail "Alt+Enter again: client area $(run_probe client)"
echo "Alt+Enter: the whole screen and back"
end_run "the menu's desktop"

# 192 DPI: a prefix of its own with LogPixels 192.
dpi_prefix=$work/prefix-192
cp -a "$prefix" "$dpi_prefix"
"$wine_run" --prefix "$dpi_prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null ||
  fail "cannot set LogPixels"
dir=$work/dpi
start_desktop "$dir" "$dpi_prefix" 1500x1100
[ "$(run_probe dpi)" = 192 ] || fail "the window's DPI is $(run_probe dpi)"
[ "$(run_probe client)" = "1280 864" ] || fail "192 DPI: client area $(run_probe client)"
shoot "$dir"
same_pictures "$shot" "$work/title.png" || fail "192 DPI: the shot ($(size_of "$shot")) is not the title"
read -r left top _ < <(run_probe place)
import -window "$screen_window" -crop "1280x864+$left+$top" +repage "$work/shown.png"
convert "$work/title.png" -scale 200% "$work/title-2x.png"
same_pictures "$work/shown.png" "$work/title-2x.png" || fail "192 DPI: the window does not show the title twice as large"
echo "192 DPI: client area 1280 x 864, the title twice as large; the shot 640 x 432"
end_wine_server "$dpi_prefix"
rm -rf "$dpi_prefix"
echo PASS
