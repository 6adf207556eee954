#!/bin/bash
# The installer run silently (/S) under Wine, in a Wine prefix (and a home)
# of its own, on an English system: the program lands in
# %LOCALAPPDATA%\Programs\BOMP with its library and fonts; the Start-menu
# and desktop shortcuts start it in %LOCALAPPDATA%\BOMP, which is writable
# and where the game runs and writes its score file; the registry names the
# library's directory and lists the program as installed with its
# publisher, version, icon and size. While the installed game runs in its
# window (Xvfb), neither the installer nor the uninstaller touches a file.
# The silent uninstaller then removes the program and its shortcuts, keeps
# the score file and the game's error record, and removes the keys it made
# once they are empty.
#   installer.sh WINE-RUN BOMP-SETUP.EXE TESTS-DIR
wine_run=$(realpath "$1")
setup=$(realpath "$2")
set -- "$setup" "$3"
source "$(dirname "$0")/../desktop/xsession.bash"
need wine
export WINEPREFIX="$work/prefix" HOME="$work/home"
mkdir -p "$HOME"
trap 'wineserver -k 2>/dev/null; cleanup' EXIT
run() { "$wine_run" "$@"; }
# The data of a registry value: reg_value KEY NAME
reg_value() {
  run reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
key_exists() { run reg query "$1" >/dev/null 2>&1; }
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\BOMP'

run wineboot -i >/dev/null 2>&1
wineserver -w
run "$setup" /S || fail "the installer failed (exit $?)"
wineserver -w
local_app_data=$(run cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
profile=$(run cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')
programs_menu=$(run cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')'\Microsoft\Windows\Start Menu\Programs'
install_dir=$(winepath -u "$local_app_data\\Programs\\BOMP" 2>/dev/null)
work_dir=$(winepath -u "$local_app_data\\BOMP" 2>/dev/null)

for file in bomp.exe bomperrtext.dll README.txt fonts/ipam.ttf fonts/ipag.ttf \
            LICENSES/IPA-Font-License.txt uninstall.exe; do
  [ -s "$install_dir/$file" ] || fail "not installed: $file"
done
echo "installed in $local_app_data\\Programs\\BOMP"

shortcuts=("$programs_menu\\BOMP.lnk" "$profile\\Desktop\\BOMP.lnk")
for shortcut in "${shortcuts[@]}"; do
  link=$(winepath -u "$shortcut" 2>/dev/null)
  [ -f "$link" ] || fail "no shortcut $shortcut"
  # The target and the working directory are stored as UTF-16 text in the link.
  tr -d '\0' <"$link" | grep -aqF "$local_app_data\\BOMP" || fail "$shortcut does not start in $local_app_data\\BOMP"
  tr -d '\0' <"$link" | grep -aqF "Programs\\BOMP\\bomp.exe" || fail "$shortcut does not start bomp.exe"
done
[ -d "$work_dir" ] || fail "no working folder $work_dir"
echo "Start-menu and desktop shortcuts start the game in $local_app_data\\BOMP"

[ "$(reg_value 'HKCU\Software\BOMP\Environment' ErrorTextDirectory)" = "$local_app_data\\Programs\\BOMP" ] ||
  fail "no ErrorTextDirectory in the registry"
want() {  # want NAME EXPECTED: a value of the uninstall entry
  local got
  got=$(reg_value "$uninstall_key" "$1")
  [ "$got" = "$2" ] || fail "uninstall entry: $1 is \"$got\", not \"$2\""
}
want DisplayName BOMP
want DisplayVersion 1.0.0
want Publisher "BOMP developers"
want DisplayIcon "$local_app_data\\Programs\\BOMP\\bomp.exe,0"
want UninstallString "\"$local_app_data\\Programs\\BOMP\\uninstall.exe\""
estimated=$(($(reg_value "$uninstall_key" EstimatedSize)))
actual=$(du -sk "$install_dir" | cut -f1)
[ $((estimated * 10)) -ge $((actual * 9)) ] && [ $((estimated * 10)) -le $((actual * 11)) ] ||
  fail "EstimatedSize $estimated KB, the folder holds $actual KB"
echo "registry: ErrorTextDirectory; the uninstall entry with its publisher, version, icon and size ($estimated KB)"

# The game runs in the shortcut's folder and writes its score file there.
printf 'at 500 key space\nat 31000 key enter\nat 32000 key space\nat 33000 key space\nat 34000 close\n' \
  >"$work_dir/input.txt"
(cd "$work_dir" && run "$install_dir/bomp.exe" --headless --input input.txt >"$work/game.log" 2>&1) ||
  fail "the installed game failed: $(cat "$work/game.log")"
[ -s "$work_dir/score" ] || fail "no score file in the working folder"
cp "$work_dir/score" "$work/score.before"
echo "the installed game wrote $(wc -l <"$work_dir/score") lines to the score file"

# The game in its window holds bomp.exe: a silent installer or uninstaller
# stops (the answer of its retry box is Cancel) and leaves every file.
start_x
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null
(cd "$work_dir" && exec "$wine_run" "$install_dir/bomp.exe" >"$work/window.log" 2>&1) &
bomp_pid=$!
pids+=($bomp_pid)
window=$(wait_window --name '^bomp$') || fail "the installed game showed no window: $(cat "$work/window.log")"
before=$(stat -c %Y.%s "$install_dir/bomp.exe")
# Exit code 2: stopped by the installer itself. _?=DIR: the uninstaller
# runs in place (not from a copy of itself), so that its exit code is its own.
run "$setup" /S
code=$?
[ "$code" = 2 ] || fail "the installer, with the game running, ended with $code"
run "$install_dir/uninstall.exe" /S "_?=$local_app_data\Programs\BOMP"
code=$?
[ "$code" = 2 ] || fail "the uninstaller, with the game running, ended with $code"
for file in bomp.exe bomperrtext.dll fonts/ipam.ttf uninstall.exe; do
  [ -f "$install_dir/$file" ] || fail "with the game running, $file went"
done
[ "$(stat -c %Y.%s "$install_dir/bomp.exe")" = "$before" ] || fail "with the game running, bomp.exe changed"
kill -0 "$bomp_pid" 2>/dev/null || fail "the game ended"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
wait_exit 10 || fail "the game did not end after Alt+F4"
wineserver -w
echo "with the game running, the silent installer and uninstaller stopped and left every file"

# An error record of the game stays; the keys the installer made go.
run reg add 'HKCU\Software\BOMP\LastError' /v CODE /t REG_DWORD /d 58 /f >/dev/null 2>&1
run "$install_dir/uninstall.exe" /S || fail "the uninstaller failed"
wineserver -w
for _ in $(seq 100); do [ -e "$install_dir/bomp.exe" ] || break; sleep 0.1; done
[ ! -e "$install_dir" ] || fail "the program's folder is still there: $(ls -R "$install_dir")"
for shortcut in "${shortcuts[@]}"; do
  [ ! -f "$(winepath -u "$shortcut" 2>/dev/null)" ] || fail "$shortcut is still there"
done
cmp -s "$work_dir/score" "$work/score.before" || fail "the uninstaller touched the score file"
key_exists "$uninstall_key" && fail "still in the list of installed programs"
key_exists 'HKCU\Software\BOMP\Environment' && fail "the Environment key is still there"
[ "$(reg_value 'HKCU\Software\BOMP\LastError' CODE)" = 0x3a ] || fail "the uninstaller removed the error record"
echo "uninstalled: program and shortcuts gone; the score file and the error record stay"

run reg delete 'HKCU\Software\BOMP\LastError' /f >/dev/null 2>&1
run "$setup" /S || fail "the second installation failed"
wineserver -w
run "$install_dir/uninstall.exe" /S || fail "the second uninstallation failed"
wineserver -w
key_exists 'HKCU\Software\BOMP' && fail "the empty key HKCU\\Software\\BOMP is still there"
echo "installed and uninstalled once more: no key of BOMP left"
echo PASS
