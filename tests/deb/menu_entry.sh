#!/bin/bash
# The installed menu entry as a desktop starts it: under a real X server its
# command opens the game's window in the player's data directory, where an
# F12 shot of the title goes, showing the pixels of a headless shot of the
# title by the same program; closing the window ends the game with exit
# code 0. scripts/test-deb.sh runs it while the package is installed.
# Usage: menu_entry.sh PATH-TO-BOMP TESTS-DIR DESKTOP-ENTRY
source "$(dirname "$0")/../desktop/xsession.bash"
entry=$3
read -r -a command < <(sed -n 's/^Exec=//p' "$entry")
[ -x "${command[0]:-}" ] || fail "the entry's command '${command[*]}' cannot be run"

mkdir -p "$work/headless"
printf 'at 500 shot title.png\nat 600 close\n' >"$work/headless/title.txt"
(cd "$work/headless" && XDG_CONFIG_HOME="$work/config" "$bomp" --headless --input title.txt) ||
  fail "no headless shot of the title"

start_x
export XDG_DATA_HOME=$work/data
launched=$work/launched-here
bomp=${command[0]} start_bomp "$launched" "${command[@]:1}"
type_keys F12
wait_log "$launched" '^bomp: shot saved: ' 10 || fail "F12 saved no shot"
shot=$work/data/bomp/bomp-0001.png
[ -f "$shot" ] || fail "the shot is not in \$XDG_DATA_HOME/bomp: $(grep 'shot saved' "$launched/bomp.log")"
same_pictures "$shot" "$work/headless/title.png" || fail "the window's title differs from the headless one"
[ -f "$work/data/bomp/score" ] && [ ! -e "$launched/score" ] || fail "the score file is not in \$XDG_DATA_HOME/bomp"
echo "the entry's command shows the title in its window, in \$XDG_DATA_HOME/bomp"

xdotool key --window "$window" --clearmodifiers alt+F4 2>/dev/null
wait_exit 2 || fail "the game still runs 2 s after the close"
[ "$exit_code" = 0 ] || fail "exit code $exit_code: $(cat "$launched/bomp.log")"
echo PASS
