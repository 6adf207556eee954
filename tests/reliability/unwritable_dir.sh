#!/bin/bash
# The working directory not writable (the run as the unprivileged user nobody;
# "score" itself is nobody's and writable, so only the directory refuses): the
# results screen's write ends the run with its report and the error number of
# a refused open (75 at statement 123, system code 5), the exit code is 0 and
# the old file is untouched, with nothing left beside it.
# Usage: unwritable_dir.sh PATH-TO-BOMP TESTS-DIR
set -u
bomp=$(realpath "$1")
source "$2/reliability/lib.sh"
can_be_nobody || skip "needs root to run as nobody (setpriv)"
make_work_dir

game=$work/game
mkdir -p "$game" "$work/config"
score_table 1488 744 0 >"$game/score"
play_script 1 >"$game/input.txt"
chown nobody:nogroup "$game/score" "$work/config"
chmod 755 "$game"  # root's: nobody may read and enter it, not write
cp -a "$game" "$work/before"

run_as_nobody "$game" "$work/config"
expect_record "$work/config" CODE 75 "unwritable directory"
expect_record "$work/config" LINE 123 "unwritable directory"
expect_record "$work/config" FUNC 32 "unwritable directory"
expect_record "$work/config" INFO 8 "unwritable directory"
expect_record "$work/config" APIERR 5 "unwritable directory"
same_tree "$game" "$work/before" || fail "the directory changed: $(ls -la "$game")"
echo "unwritable directory: exit 0, error 75 at statement 123 (OpenFile, check 8, system code 5) recorded, score file and directory unchanged"
echo PASS
