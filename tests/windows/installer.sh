#!/usr/bin/env bash
# The installer run silently (/S) under Wine, in a Wine prefix of its own:
# the program lands in %LOCALAPPDATA%\Programs\BOMP with its library and
# fonts, the Start-menu shortcut starts it in %LOCALAPPDATA%\BOMP, which is
# writable and where the game runs and writes its score file, the registry
# names the library's directory and lists the program as installed; the
# silent uninstaller then removes the program and leaves the score file.
#   installer.sh WINE-RUN BOMP-SETUP.EXE
set -euo pipefail
wine_run="$(realpath "$1")" setup="$(realpath "$2")"
command -v wine >/dev/null || { echo "skipped: no wine"; exit 77; }
work="$(mktemp -d)"
export WINEPREFIX="$work/prefix"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() { "$wine_run" "$@"; }

run wineboot -i >/dev/null 2>&1 || true
run "$setup" /S || fail "the installer failed (exit $?)"
wineserver -w
local_app_data=$(run cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
programs_menu=$(run cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')'\Microsoft\Windows\Start Menu\Programs'
install_dir=$(winepath -u "$local_app_data\\Programs\\BOMP" 2>/dev/null)
work_dir=$(winepath -u "$local_app_data\\BOMP" 2>/dev/null)
shortcut=$(winepath -u "$programs_menu\\BOMP.lnk" 2>/dev/null)

for file in bomp.exe bomperrtext.dll README.txt fonts/ipam.ttf fonts/ipag.ttf \
            LICENSES/IPA-Font-License.txt uninstall.exe; do
  [ -s "$install_dir/$file" ] || fail "not installed: $file"
done
echo "installed in $local_app_data\\Programs\\BOMP"

[ -f "$shortcut" ] || fail "no Start-menu shortcut"
# The shortcut's working directory is stored as UTF-16 text in the link.
tr -d '\0' <"$shortcut" | grep -aqF "$local_app_data\\BOMP" ||
  fail "the shortcut does not start in $local_app_data\\BOMP"
[ -d "$work_dir" ] || fail "no working folder $work_dir"
echo "shortcut starts in $local_app_data\\BOMP"

run reg query 'HKCU\Software\BOMP\Environment' /v ErrorTextDirectory 2>/dev/null | tr -d '\r' |
  grep -qF "Programs\\BOMP" || fail "no ErrorTextDirectory in the registry"
run reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\BOMP' /v UninstallString \
  >/dev/null 2>&1 || fail "not in the list of installed programs"
echo "registry: ErrorTextDirectory and the uninstall entry"

# The game runs in the shortcut's folder and writes its score file there.
printf 'at 500 key space\nat 31000 key enter\nat 32000 key space\nat 33000 key space\nat 34000 close\n' \
  >"$work_dir/input.txt"
(cd "$work_dir" && run "$install_dir/bomp.exe" --headless --input input.txt >"$work/game.log" 2>&1) ||
  fail "the installed game failed: $(cat "$work/game.log")"
[ -s "$work_dir/score" ] || fail "no score file in the working folder"
cp "$work_dir/score" "$work/score.before"
echo "the installed game wrote $(wc -l <"$work_dir/score") lines to the score file"

run "$install_dir/uninstall.exe" /S || fail "the uninstaller failed"
wineserver -w
for _ in $(seq 100); do [ -e "$install_dir/bomp.exe" ] || break; sleep 0.1; done
[ ! -e "$install_dir" ] || fail "the program's folder is still there: $(ls -R "$install_dir")"
[ ! -f "$shortcut" ] || fail "the shortcut is still there"
cmp -s "$work_dir/score" "$work/score.before" || fail "the uninstaller touched the score file"
if run reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\BOMP' >/dev/null 2>&1; then
  fail "still in the list of installed programs"
fi
echo "uninstalled; the score file stays"
echo PASS
