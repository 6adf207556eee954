#!/usr/bin/env bash
# bomp.exe unzipped, with its fonts\ and bomperrtext.dll, into folders whose
# paths hold characters outside plain ASCII, each run in a Wine locale whose
# ANSI code page cannot spell its folder: a Japanese folder with a space
# (code page 1252), an accented one and one of Korean, "✓" and an emoji
# (code page 932, a Japanese player's); in the accented one the scaled font
# is a file of such a name, named by BOMP_SCALED_FONT. Every run starts,
# plays a whole play from an input script named by its full path, writes its
# score file, a shot and a recording under names of the same kind; the score
# file and the shot are the same bytes as from a plain ASCII folder. The
# error text library, named by a setting of its folder's path, gives the
# error report its text as it does from the ASCII folder.
#   unicode_folders.sh WINE-RUN WINEPREFIX BOMP.EXE BOMPERRTEXT.DLL TESTS-DIR
set -u
wine_run=$(realpath "$1") prefix=$(realpath -m "$2") exe=$(realpath "$3") library=$(realpath "$4")
source "$5/reliability/lib.sh"
command -v wine >/dev/null || skip "no wine"
make_work_dir
windows_path() { echo "Z:${1//\//\\}"; }
keys=()
trap 'for key in "${keys[@]}"; do "$wine_run" --prefix "$prefix" reg delete "$key" /f >/dev/null 2>&1; done; rm -rf "$work"' EXIT

# A Japanese locale for Wine, made here where the system has none.
mkdir -p "$work/locale"
localedef -i ja_JP -f UTF-8 "$work/locale/ja_JP.UTF-8" >/dev/null 2>&1 ||
  fail "no Japanese locale could be made (localedef, package locales)"
export LOCPATH=$work/locale

# name|locale of the run|a copy of the scaled font that BOMP_SCALED_FONT names
folders=(
  "ascii/BOMP|C.UTF-8|"
  "ゲーム フォルダ/BOMP|C.UTF-8|"
  "Café/BOMP|ja_JP.UTF-8|明朝 é.ttf"
  "게임 ✓ 🎮/BOMP|ja_JP.UTF-8|"
)
play="clock 2026-12-18 12:34:56
$(play_entries 1 | sed '2a at 32000 shot 結果✓.png')
at 34000 close"
report="at 500 key space
at 31500 key enter
at 32000 shot report.png
at 32500 key enter
at 34000 close"

# run FOLDER LOCALE SETTINGS-KEY ARGS...: bomp.exe in FOLDER, its error record
# and its settings under SETTINGS-KEY, the scaled font $font when set.
run() {
  local folder=$1 locale=$2 key=$3 named=()
  shift 3
  [ -z "$font" ] || named=("BOMP_SCALED_FONT=$(windows_path "$folder/$font")")
  (cd "$folder" && env "${named[@]}" BOMP_WINE_LOCALE="$locale" BOMP_USER_SETTINGS_KEY="$key" \
     BOMP_MACHINE_SETTINGS_KEY="$key-machine" "$wine_run" --prefix "$prefix" ./bomp.exe "$@") \
    >"$folder/out.txt" 2>&1
}

for entry in "${folders[@]}"; do
  IFS='|' read -r name locale font <<<"$entry"
  folder=$work/$name
  mkdir -p "$folder/fonts"
  cp "$exe" "$library" "$folder/"
  cp "$(dirname "$exe")"/fonts/*.ttf "$folder/fonts/"
  [ -z "$font" ] || mv "$folder/fonts/ipam.ttf" "$folder/$font"
  score_table 1488 744 0 >"$folder/score"
  printf '%s\n' "$play" >"$folder/play ✓.txt"
  key="HKEY_CURRENT_USER\\Software\\BOMP-test-folders-$$-${#keys[@]}"
  keys+=("$key" "$key-machine")
  run "$folder" "$locale" "$key" --headless --input "$(windows_path "$folder/play ✓.txt")" \
    --record "$(windows_path "$folder/記録✓.txt")" ||
    fail "$name: the run exited with $?: $(cat "$folder/out.txt")"
  [ -f "$folder/結果✓.png" ] || fail "$name: no shot 結果✓.png: $(ls "$folder")"
  head -n 1 "$folder/記録✓.txt" 2>/dev/null | grep -q '^# The input of a bomp session' ||
    fail "$name: no recording 記録✓.txt: $(ls "$folder")"
  if [ "$name" = ascii/BOMP ]; then
    cmp -s "$folder/score" <(score_table 1488 744 0) && fail "the play wrote no new table"
    is_complete_table "$folder/score" || fail "the play left no complete table"
  else
    cmp -s "$folder/score" "$work/ascii/BOMP/score" || fail "$name: another score file than from ascii/BOMP"
    cmp -s "$folder/結果✓.png" "$work/ascii/BOMP/結果✓.png" || fail "$name: another shot than from ascii/BOMP"
  fi
  echo "ok: $name ($locale${font:+, BOMP_SCALED_FONT naming $font}): started, played, wrote its score file and shot"
done
font=

# report FOLDER LOCALE DIRECTORY: a report of a score file that cannot be read,
# with the error text library looked for in DIRECTORY.
report() {
  local folder=$1 locale=$2 key="HKEY_CURRENT_USER\\Software\\BOMP-test-folders-$$-${#keys[@]}"
  keys+=("$key")
  "$wine_run" --prefix "$prefix" reg add "$key\\Environment" /v ErrorTextDirectory /t REG_SZ \
    /d "$(windows_path "$3")" /f >/dev/null 2>&1 || fail "no setting for the library"
  printf 'abc,1,2\r\n' >"$folder/score"
  printf '%s\n' "$report" >"$folder/report.txt"
  run "$folder" "$locale" "$key" --headless --input report.txt ||
    fail "$folder: the report's run exited with $?: $(cat "$folder/out.txt")"
  [ -f "$folder/report.png" ] || fail "$folder: no report shot"
}
ascii=$work/ascii/BOMP unicode=$work/${folders[3]%%|*}
mkdir -p "$work/no library"
cp "$exe" "$work/no library/"
cp -r "$ascii/fonts" "$work/no library/"
report "$work/no library" C.UTF-8 "$work/no library"
report "$ascii" C.UTF-8 "$ascii"
report "$unicode" ja_JP.UTF-8 "$unicode"
cmp -s "$ascii/report.png" "$work/no library/report.png" && fail "the report from ascii/BOMP has no error text"
cmp -s "$unicode/report.png" "$ascii/report.png" ||
  fail "the report from ${folders[3]%%|*} is not the one from ascii/BOMP, with its error text"
echo "ok: the error text library is found by a setting naming ${folders[3]%%|*}"
echo PASS
