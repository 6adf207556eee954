#!/usr/bin/env bash
# bomp.exe under Wine plays a whole play while another program holds the
# score file open (tests/windows/hold_file.cpp). A reader that lets others
# read and write, with or without delete, does not stop the results: the new
# table is saved, as a play with nobody holding the file saves it, and no
# temporary is left. A writer that lets others only read makes the write
# fail at statement 123 with error 75: the report, its record, and the table
# untouched.
#   held_score.sh WINE-RUN WINEPREFIX BOMP.EXE HOLD-FILE.EXE TESTS-DIR
set -u
wine_run=$(realpath "$1") prefix=$(realpath -m "$2") exe=$(realpath "$3") hold=$(realpath "$4")
source "$5/reliability/lib.sh"
command -v wine >/dev/null || skip "no wine"
make_work_dir
run() { "$wine_run" --prefix "$prefix" "$@"; }
windows_path() { local p; p=$(realpath "$1"); echo "Z:${p//\//\\}"; }

# The error record goes to a key of this test's own.
export BOMP_USER_SETTINGS_KEY="HKEY_CURRENT_USER\\Software\\BOMP-test-held-$$"
trap 'run reg delete "$BOMP_USER_SETTINGS_KEY" /f >/dev/null 2>&1; rm -rf "$work"' EXIT
{ play_entries 1; echo "at 34000 close"; } >"$work/input.txt"
score_table 1488 744 0 >"$work/before"

# play NAME [HOLDER...]: a whole play in $work/NAME, under the holder if given.
play() {
  local dir=$work/$1
  shift
  mkdir -p "$dir"
  cp "$work/before" "$dir/score"
  (cd "$dir" && run "$@" "$(windows_path "$exe")" --headless --input ../input.txt) >"$dir/out.txt" 2>&1
}
no_leftovers() {
  local left
  left=$(cd "$work/$1" && ls -A | grep -vx -e score -e out.txt)
  [ -z "$left" ] || fail "$1: files were left: $left"
}
record_value() {
  run reg query "$BOMP_USER_SETTINGS_KEY\\LastError" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_[A-Z]* *//p"
}

play free || fail "a play with nobody holding the file exited with $?: $(cat "$work/free/out.txt")"
cmp -s "$work/free/score" "$work/before" && fail "the play wrote no new table"
is_complete_table "$work/free/score" || fail "the play left no complete table"

for share in rw rwd; do
  play "read-$share" "$hold" score read "$share" ||
    fail "a play beside a reader sharing $share exited with $?: $(cat "$work/read-$share/out.txt")"
  cmp -s "$work/read-$share/score" "$work/free/score" ||
    fail "beside a reader sharing $share the table is not the new one: $(head -c 40 "$work/read-$share/score" | tr '\r\n\032' '  .')"
  no_leftovers "read-$share"
  echo "ok: a reader sharing $share holds the file, the new table is saved"
done
[ -z "$(record_value CODE)" ] || fail "an error was recorded: $(record_value CODE) at $(record_value LINE)"

play write-r "$hold" score write r ||
  fail "a play beside a writer exited with $?: $(cat "$work/write-r/out.txt")"
cmp -s "$work/write-r/score" "$work/before" || fail "beside a writer the table was changed"
no_leftovers write-r
for expected in "LINE 0x7b" "CODE 0x4b" "FUNC 0x20" "INFO 0x8" "APIERR 0x20"; do
  got=$(record_value "${expected% *}")
  [ "$got" = "${expected#* }" ] || fail "beside a writer the record's ${expected% *} is '$got', not ${expected#* }"
done
echo "ok: a writer sharing r holds the file: error 75 at statement 123, the table untouched"
echo PASS
