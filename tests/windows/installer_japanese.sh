#!/bin/bash
# The installer as a Japanese player meets it: a fresh Wine prefix for the
# user 山田太郎 (profile C:\users\山田太郎) on a Japanese system, the
# installer's own window driven with the keys under Xvfb. Its pages speak
# Japanese (welcome, licence, components with the desktop shortcut, folder,
# finish), the finish page starts the game, which opens its window from the
# profile's folders; while it runs, the uninstaller asks in Japanese to close
# it and changes nothing; the uninstaller's page says that the score table
# stays. The installed game then plays a whole play headless and writes its
# score file, which the silent uninstaller leaves.
#   installer_japanese.sh WINE-RUN BOMP-SETUP.EXE TESTS-DIR WINDOW-TEXTS.EXE
wine_run=$(realpath "$1")
setup=$(realpath "$2")
window_texts=$(realpath "$4")
set -- "$setup" "$3"
source "$(dirname "$0")/../desktop/xsession.bash"
need wine localedef iconv
# The Japanese locale, made for this test where the system lacks it.
mkdir -p "$work/locale"
localedef -i ja_JP -f UTF-8 "$work/locale/ja_JP.UTF-8" >/dev/null 2>&1 ||
  fail "no Japanese locale could be made (localedef, package locales)"
export LOCPATH="$work/locale" BOMP_WINE_LOCALE=ja_JP.UTF-8
export WINEPREFIX="$work/prefix" HOME="$work/home" USER=山田太郎
mkdir -p "$HOME"
trap 'wineserver -k 2>/dev/null; cleanup' EXIT
run() { "$wine_run" "$@"; }

run wineboot -i >/dev/null 2>&1
wineserver -w
# cmd writes in the console's code page, 932 here.
profile=$(run cmd /c echo %USERPROFILE% 2>/dev/null | iconv -f CP932 -t UTF-8 | tr -d '\r')
[ "$profile" = 'C:\users\山田太郎' ] || fail "the profile is $profile"
local_app_data="$profile\\AppData\\Local"
install_dir=$(winepath -u "$local_app_data\\Programs\\BOMP" 2>/dev/null)
work_dir=$(winepath -u "$local_app_data\\BOMP" 2>/dev/null)
echo "a Wine prefix for 山田太郎: $profile"

start_x
# until_text PATTERN SECS: until a window on the screen shows PATTERN
until_text() {
  local end=$(($(date +%s) + $2))
  while [ "$(date +%s)" -lt "$end" ]; do
    texts=$(run "$window_texts" 2>/dev/null | tr -d '\r')
    grep -qF -- "$1" <<<"$texts" && return 0
    sleep 0.3
  done
  return 1
}
# page PATTERN...: the page now shown has each text; then Return
page() {
  local pattern
  until_text "$1" 30 || fail "no page with \"$1\"; the screen shows: $texts"
  for pattern in "$@"; do
    grep -qF -- "$pattern" <<<"$texts" || fail "the page lacks \"$pattern\": $texts"
  done
  echo "page: $1"
  sleep 0.5
  xdotool key --clearmodifiers Return
}

run "$setup" >"$work/setup.log" 2>&1 &
setup_pid=$!
page "BOMP セットアップへようこそ" "次へ(&N) >"
page "使用許諾契約" "IPA フォントライセンス" "同意する(&A)"
page "構成要素の選択" "インストールしたい BOMP の機能を選択してください。"
page "インストール先の選択" "$local_app_data\\Programs\\BOMP" "インストール"
page "BOMP セットアップの完了" "ぽ に ら て を起動する" "完了(&F)"
wait "$setup_pid"
window=$(wait_window --name '^bomp$') || fail "the finish page did not start the game in its window: $texts"
[ -f "$install_dir/bomp.exe" ] && [ -f "$(winepath -u "$profile\\Desktop\\BOMP.lnk" 2>/dev/null)" ] ||
  fail "no program or no desktop shortcut"
echo "installed; the finish page started the game in its window"

# The uninstaller while the game runs (in place, _?=DIR, so that it is the
# process started here): its page, then the box that asks to close the game.
run "$install_dir/uninstall.exe" "_?=$local_app_data\\Programs\\BOMP" >"$work/uninstall.log" 2>&1 &
uninstall_pid=$!
page "最高得点の表 ($local_app_data\\BOMP の score) は削除せずに残します。" "アンインストール元:"
until_text "ぽ に ら て (bomp.exe) が実行中です。ゲームのウィンドウを閉じてから「再試行」を押してください。" 30 ||
  fail "no box asking to close the game: $texts"
grep -qF "再試行(&R)" <<<"$texts" || fail "the box has no Retry button: $texts"
echo "the uninstaller asks in Japanese to close the running game"
xdotool key --clearmodifiers Escape
until_text "アンインストールの中止" 30 || fail "the uninstaller did not stop: $texts"
xdotool key --clearmodifiers Return
wait "$uninstall_pid"
[ -f "$install_dir/bomp.exe" ] && [ -f "$install_dir/fonts/ipam.ttf" ] || fail "the stopped uninstaller removed files"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
for _ in $(seq 200); do
  xdotool search --onlyvisible --name '^bomp$' >/dev/null 2>&1 || break
  sleep 0.05
done
xdotool search --onlyvisible --name '^bomp$' >/dev/null 2>&1 && fail "the game's window did not close after Alt+F4"
wineserver -w
echo "stopped; every file is still there"

# A whole play of the installed game, headless, in the shortcut's folder.
cp "$fixtures/whole_play.txt" "$work_dir/input.txt"
rm -f "$work_dir/score"
(cd "$work_dir" && run "$install_dir/bomp.exe" --headless --input input.txt >"$work/game.log" 2>&1) ||
  fail "the installed game failed: $(cat "$work/game.log")"
is_complete_table "$work_dir/score" || fail "the installed game wrote no table of ten: $(cat "$work/game.log")"
cp "$work_dir/score" "$work/score.before"
echo "the installed game played and wrote its table in $local_app_data\\BOMP"

run "$install_dir/uninstall.exe" /S || fail "the uninstaller failed"
wineserver -w
for _ in $(seq 100); do [ -e "$install_dir/bomp.exe" ] || break; sleep 0.1; done
[ ! -e "$install_dir" ] || fail "the program's folder is still there"
cmp -s "$work_dir/score" "$work/score.before" || fail "the uninstaller touched the score file"
echo "uninstalled; the score file stays"
echo PASS
