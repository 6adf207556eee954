#!/bin/bash
# Ways out of the game in a real window: closing it through the window
# manager at the title, during a play and on the results screen ends the
# process with exit code 0 within a second and leaves the score file whole;
# Ctrl+C during a play shows the interrupted prompt (read back through the
# context menu's text copy), and a key then ends the process with code 0.
# Usage: play_close_break.sh PATH-TO-BOMP TESTS-DIR
source "$(dirname "$0")/xsession.bash"
need xclip
start_x

# close_now WHERE DIR [CHECK]: through the window manager, then check the end
# and the score file (CHECK: is_whole_score, or is_complete_table after a play).
close_now() {
  local where=$1 dir=$2 check=${3:-is_whole_score}
  close_window "$where"
  "$check" "$dir/score" || fail "$where: the score file is not whole: $(cat -A "$dir/score")"
  echo "closed $where: the score file whole"
}

start_bomp "$work/title"
close_now "at the title" "$work/title"

start_bomp "$work/play"
type_keys space
sleep 2
close_now "during a play" "$work/play"

# Ctrl+C during a play.
start_bomp "$work/break"
type_keys space
sleep 2
type_keys ctrl+c
sleep 0.5
kill -0 "$bomp_pid" 2>/dev/null || fail "Ctrl+C ended the run without the prompt"
xdotool mousemove --window "$window" 320 216 click 3
sleep 0.4
xdotool key y
sleep 0.2
xdotool key t
sleep 0.4
timeout 5 xclip -o -selection clipboard >"$work/prompt.txt" || fail "no text on the clipboard"
grep -q "中断しました" "$work/prompt.txt" || fail "no interrupted prompt: $(cat "$work/prompt.txt")"
grep -q "任意のキーを押してください" "$work/prompt.txt" || fail "no key prompt: $(cat "$work/prompt.txt")"
echo "Ctrl+C: $(tr -s '\r\n' ' ' <"$work/prompt.txt")"
type_keys x
wait_exit 2 || fail "Ctrl+C: bomp still runs 2 s after the key"
[ "$exit_code" = 0 ] || fail "Ctrl+C: exit code $exit_code"
is_whole_score "$work/break/score" || fail "Ctrl+C: the score file is not whole"
echo "Ctrl+C: a key ended the process with exit code 0 after $exit_ms ms"

# On the results screen, after a whole play.
start_bomp "$work/results"
type_keys space
wait_log "$work/results" "pauses 2999" 45 || fail "the play did not end"
type_keys Return
sleep 1
close_now "on the results screen" "$work/results" is_complete_table
echo PASS
