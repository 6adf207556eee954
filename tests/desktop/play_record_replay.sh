#!/bin/bash
# A whole play in a real window, played and recorded as a player would:
# the title, the space bar, steering, "そこまで！", the results, back to the
# title, and the window closed there through the window manager. Then the
# recording is replayed headless: the score file comes out byte for byte
# the same, and the shots taken with F12 on the desktop (title, end of the
# play, results) and the menu's copies (read back from the X clipboard)
# match the replay's pixel for pixel, and a plain headless shot of the title.
# Usage: play_record_replay.sh PATH-TO-BOMP TESTS-DIR
source "$(dirname "$0")/xsession.bash"
need compare xclip import
start_x

game=$work/desktop
start_bomp "$game" --record play.rec
take_shot "$game"      # bomp-0001.png: the title
screen_shot() {  # what the X server shows in the client area, to FILE
  import -window "$window" "$1" 2>/dev/null || fail "import could not read the window"
}
screen_shot "$work/x-title.png"
type_keys space
for wait in 3 4 5 2; do  # steer now and then, so that both bins fill
  sleep "$wait"
  type_keys space
done
wait_log "$game" "pauses 2999" 45 || fail "the play did not end"
sleep 0.3
take_shot "$game"      # bomp-0002.png: "そこまで！"
type_keys Return
sleep 1
take_shot "$game"      # bomp-0003.png: the results
screen_shot "$work/x-results.png"
# The context menu's copies reach the X clipboard while the game still runs.
copy() {  # copy MNEMONIC: the item of the menu's copy pop-up
  xdotool mousemove --window "$window" 320 216 click 3
  sleep 0.4
  xdotool key y
  sleep 0.2
  xdotool key "$1"
  sleep 0.4
}
copy t
timeout 5 xclip -o -selection clipboard >"$work/clipboard.txt" || fail "no text on the clipboard"
copy m
timeout 5 xclip -selection clipboard -t image/png -o >"$work/clipboard.png" ||
  fail "no image on the clipboard"
type_keys space
sleep 0.5
[ -f "$game/bomp-0003.png" ] || fail "F12 saved no third shot: $(ls "$game")"
same_pictures "$game/bomp-0001.png" "$work/x-title.png" || fail "the screen does not show the title as F12 saved it"
same_pictures "$game/bomp-0003.png" "$work/x-results.png" || fail "the screen does not show the results as F12 saved them"
echo "the X screen shows the title and the results as F12 saved them"
cp "$game/score" "$work/score.before-close"

# Closed at the title through the window manager: exit 0 within a second.
close_window "at the title"
cmp -s "$game/score" "$work/score.before-close" || fail "the close changed the score file"

# The score file holds the new table; the first best total is this play's
# total (> 0).
is_complete_table "$game/score" || fail "score file: no complete table: $(cat -A "$game/score")"
best=$(first_line "$game/score" | cut -d, -f1)
[ "$best" -gt 0 ] || fail "the play's total is not in the table: $(head -n 3 "$game/score")"
echo "score file: best total $best"

# The replay, headless, in a directory of its own that starts as the
# desktop's did (no score file).
replay=$work/replay
mkdir -p "$replay"
cp "$game/play.rec" "$replay/"
(cd "$replay" && XDG_CONFIG_HOME="$replay/config" "$bomp" --headless --input play.rec) ||
  fail "the replay failed"
cmp "$game/score" "$replay/score" || fail "the replay left another score file"
echo "replay: the same score file, byte for byte"
for shot in bomp-0001.png bomp-0002.png bomp-0003.png; do
  same_pictures "$game/$shot" "$replay/$shot" || fail "$shot differs from the replay's"
done
echo "replay: the title, end-of-play and results shots are the same pixels"
cmp "$work/clipboard.txt" "$replay/bomp-copy-0001.txt" || fail "the clipboard's text differs"
same_pictures "$work/clipboard.png" "$replay/bomp-copy-0002.png" || fail "the clipboard's image differs"
echo "clipboard: text and image as the replay's copies"

# The title as a plain headless run shows it.
plain=$work/plain
mkdir -p "$plain"
printf 'at 500 shot title.png\nat 600 close\n' >"$plain/title.txt"
(cd "$plain" && XDG_CONFIG_HOME="$plain/config" "$bomp" --headless --input title.txt) ||
  fail "the headless title run failed"
same_pictures "$game/bomp-0001.png" "$plain/title.png" || fail "the title differs from the headless one"
echo PASS
