#!/bin/bash
# Keys with Alt held, typed into the game's real window at the title and read
# back from the recording of the session (--record): the same events on
# Linux and, under Wine, from bomp.exe, as a Windows keyboard gives them.
# Keys pressed or let go while Alt is held are the system's, except F10; Alt
# let go after such a key gives its key-up, let go alone none; keys pressed
# with Ctrl and Alt give their key events but no character. None of them
# types a character, so the title still waits, and F2 (a key the game
# ignores) marks where each case ends.
# Usage: alt_keys.sh BOMP TESTS-DIR [WINEPREFIX]  (a bomp.exe runs in WINEPREFIX)
wine_prefix=${3:-}
source "$(dirname "$0")/xsession.bash"
[ -n "$wine_prefix" ] && need wine
start_x
[ -n "$wine_prefix" ] && end_wine_server "$wine_prefix"
start_bomp "$work/keys" --record keys.rec
press() { xdotool "$@"; sleep 0.15; }
done_case() { press key F2; }
done_case
press keydown alt; press keydown a; press keyup a; press keyup alt; done_case
press keydown alt; press keydown a; press keyup alt; press keyup a; done_case
press keydown alt; press keydown F10; press keyup F10; press keyup alt; done_case
press keydown shift; press keydown alt; press keyup shift; press keyup alt; done_case
press keydown ctrl; press keydown alt; press keydown a; press keyup a; press keyup alt; press keyup ctrl; done_case
press keydown alt; press keyup alt; done_case
sleep 1
# The recorded key events, a line for each case (the first ends before the
# first case).
awk '$5 == "down" || $5 == "up" || $5 == "char" {
  event = $5 " " $6
  if (event == "down f2") next
  if (event == "up f2") { print line; line = ""; next }
  line = line (line == "" ? "" : " ") event
}' "$work/keys/keys.rec" >"$work/got.txt"
printf '%s\n' "" "up 0x12" "up 0x12 up a" "down f10 up f10 up 0x12" "down shift up 0x12" \
  "down ctrl down 0x12 down a up a up 0x12 up ctrl" "" >"$work/expected.txt"
diff "$work/expected.txt" "$work/got.txt" >&2 || fail "the keys with Alt gave other events (diff above: expected, got)"
echo "keys with Alt: the events a Windows keyboard gives"
close_window "at the title"
