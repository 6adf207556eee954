#!/usr/bin/env bash
# bomp-windows.zip as a player meets it: unzipped into a folder of its own,
# with no settings at all, the game finds bomperrtext.dll beside itself, so
# that the report of a broken score file carries the error's text; a
# setting that names another folder still wins (there, no library: no text).
# The read-me is Japanese first, English below; it and the licences are
# UTF-8 with a byte-order mark and CR LF line ends.
#   zip_package.sh WINE-RUN WINEPREFIX BOMP-WINDOWS.ZIP
set -euo pipefail
source "$(dirname "$0")/../support/lib.bash"
wine_run="$(realpath "$1")" prefix="$(realpath "$2")" zip="$(realpath "$3")"
need wine
work="$(mktemp -d)"
scratch="HKEY_CURRENT_USER\\Software\\BOMPTest\\zip-$$"
run() { "$wine_run" --prefix "$prefix" "$@"; }
trap 'run reg delete "$scratch" /f >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

# The texts, straight from the zip.
texts=$(unzip -Z1 "$zip" 'BOMP/*.txt')
grep -qx BOMP/LICENSES/IPA-Font-License.txt <<<"$texts" || fail "no IPA font licence in the zip"
for file in $texts; do
  unzip -p "$zip" "$file" >"$work/text"
  [ "$(head -c 3 "$work/text" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "$file: no byte-order mark"
  lines=$(tr -cd '\n' <"$work/text" | wc -c)
  crlf=$(grep -c $'\r$' "$work/text" || true)
  crs=$(tr -cd '\r' <"$work/text" | wc -c)
  [ "$lines" -gt 10 ] && [ "$crlf" = "$lines" ] && [ "$crs" = "$lines" ] ||
    fail "$file: $lines lines, $crlf of them with CR LF, $crs CRs"
done
readme=$(unzip -p "$zip" BOMP/README.txt | tr -d '\r')
japanese=$(grep -n -m1 '^遊び方' <<<"$readme" | cut -d: -f1)
english=$(grep -n -m1 '^How to play' <<<"$readme" | cut -d: -f1)
[ -n "$japanese" ] && [ -n "$english" ] && [ "$japanese" -lt "$english" ] ||
  fail "the read-me is not Japanese first (遊び方 at line ${japanese:-none}, How to play at ${english:-none})"
head -n 2 <<<"$readme" | grep -q 'ぽ に ら て' || fail "the read-me does not open with the game's name"
echo "read-me Japanese first, read-me and licences with CR LF"

# A folder of its own, a broken score file, the report copied from the window.
mkdir -p "$work/unzipped folder" "$work/empty"
(cd "$work/unzipped folder" && unzip -q "$zip")
report() {  # report NAME: a play in NAME/, the report's text in NAME/report.txt
  mkdir -p "$work/$1"
  printf 'abc,1,2\r\nnot a number\r\n' >"$work/$1/score"
  printf 'at 500 key space\nat 31000 key enter\nat 32000 menu copy-text report.txt\nat 33000 key enter\nat 34000 close\n' \
    >"$work/$1/input.txt"
  (cd "$work/$1" && BOMP_USER_SETTINGS_KEY="$scratch\\user" BOMP_MACHINE_SETTINGS_KEY="$scratch\\machine" \
     run "$work/unzipped folder/BOMP/bomp.exe" --headless --input input.txt >"$work/$1/log" 2>&1) ||
    fail "$1: the run failed: $(cat "$work/$1/log")"
  [ -s "$work/$1/report.txt" ] || fail "$1: nothing copied"
  # The line after the report line: the library's text, or the prompt.
  after=$(tr -d '\r' <"$work/$1/report.txt" | grep -A1 'エラー\[58\]' | sed -n 2p)
  [ -n "$after" ] || fail "$1: no report of error 58: $(cat "$work/$1/report.txt")"
}
prompt="任意のキーを押してください"

report beside
[ "$after" != "$prompt" ] || fail "no settings: the report has no text from bomperrtext.dll beside the program"
echo "no settings: the report carries \"$after\" from the library beside the program"

run reg add "$scratch\\user\\Environment" /v ErrorTextDirectory /d "$(sed 's|/|\\|g' <<<"Z:$work/empty")" /f \
  >/dev/null 2>&1 || fail "cannot write the scratch setting"
report elsewhere
[ "$after" = "$prompt" ] || fail "a setting naming an empty folder: the report still has a text: $after"
echo "a setting naming a folder without the library: the report has no text"
echo PASS
