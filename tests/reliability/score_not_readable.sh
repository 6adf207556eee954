#!/bin/bash
# "score" a directory, or a file that cannot be read (as the user nobody): the
# results screen's read ends the run with its report (an error at statement
# 112, where the file is opened for input, or 113, where it is read), the
# exit code is 0 and nothing in the directory changes.
# Usage: score_not_readable.sh PATH-TO-BOMP TESTS-DIR
set -u
bomp=$(realpath "$1")
source "$2/reliability/lib.sh"
make_work_dir

# A directory named score, with a file in it.
game=$work/dir
mkdir -p "$game/score"
echo "1,2,3" >"$game/score/inside"
play_script 1 >"$game/input.txt"
cp -a "$game" "$work/dir-before"
run_game "$game" input.txt || fail "score a directory: exit code $?: $(cat "$game/out.txt")"
code=$(error_record "$game/config" CODE)
line=$(error_record "$game/config" LINE)
[ -n "$code" ] && [ "$code" != 0 ] || fail "score a directory: no error recorded"
[ "$line" = 112 ] || [ "$line" = 113 ] || fail "score a directory: error $code at statement $line, not at the read"
rm -rf "$game/config" "$game/out.txt"
same_tree "$game" "$work/dir-before" || fail "score a directory: the directory changed: $(ls -laR "$game")"
echo "score a directory: exit 0, error $code at statement $line recorded, nothing changed"

if ! can_be_nobody; then
  echo "score unreadable: skipped (needs root to run as nobody)"
  echo PASS
  exit 0
fi
game=$work/unreadable
mkdir -p "$game" "$work/config"
score_table 1488 744 0 >"$game/score"
chmod 000 "$game/score"  # root's, and no one else may read it
play_script 1 >"$game/input.txt"
chown nobody:nogroup "$game" "$work/config"
cp -a "$game" "$work/unreadable-before"
run_as_nobody "$game" "$work/config"
expect_record "$work/config" CODE 75 "score unreadable"
expect_record "$work/config" LINE 112 "score unreadable"
expect_record "$work/config" APIERR 5 "score unreadable"
same_tree "$game" "$work/unreadable-before" || fail "score unreadable: the directory changed: $(ls -la "$game")"
[ "$(stat -c %a "$game/score")" = 0 ] || fail "score unreadable: its mode changed"
echo "score unreadable: exit 0, error 75 at statement 112 (system code 5) recorded, nothing changed"
echo PASS
