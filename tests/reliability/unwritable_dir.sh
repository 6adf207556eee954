#!/bin/bash
# The score file where the player may write it but the directory does not let
# a new file replace it, each play run as the unprivileged user nobody:
#   a writable "score" of nobody's in a directory of root's (755);
#   a "score" of daemon's (666) in a sticky directory (1777);
#   a group-shared "score" (daemon:nogroup, 664) in a group-shared directory.
# Each run saves its table (written in place, cut to its new length) with no
# error, exit code 0 and nothing left beside it, and the file keeps its owner,
# group and mode. A "score" that nobody may not write at all stays exactly as
# it was: error 75 at statement 123 (OpenFile, check 8, system code 5).
# Usage: unwritable_dir.sh PATH-TO-BOMP TESTS-DIR
set -u
bomp=$(realpath "$1")
source "$2/reliability/lib.sh"
can_be_nobody || skip "needs root to run as nobody (setpriv)"
id daemon >/dev/null 2>&1 || skip "needs the user daemon as another user"
make_work_dir

# A table longer than the one the play writes (2864,3,2 and nine more lines).
long_table() {
  printf '3,2,1\r\n'
  for _ in $(seq 30); do printf '0,0,0\r\n'; done
  printf '\x1a'
}

# case NAME DIR-OWNER DIR-MODE FILE-OWNER FILE-MODE
saved_case() {
  local name=$1 game=$work/$1 config=$work/$1-config
  mkdir -p "$game" "$config"
  long_table >"$game/score"
  play_script 1 >"$game/input.txt"
  chown nobody:nogroup "$config"
  chown "$2" "$game"
  chmod "$3" "$game"
  chown "$4" "$game/score"
  chmod "$5" "$game/score"
  local before
  before=$(stat -c '%U:%G %a' "$game/score")
  run_as_nobody "$game" "$config"
  [ -z "$(error_record "$config" CODE)" ] ||
    fail "$name: the run ended with error $(error_record "$config" CODE) at $(error_record "$config" LINE)"
  is_complete_table "$game/score" || fail "$name: the table was not saved: $(od -c "$game/score" | head -n 3)"
  [ "$(first_line "$game/score")" = 2864,3,2 ] || fail "$name: the table holds $(first_line "$game/score")"
  [ "$(stat -c '%U:%G %a' "$game/score")" = "$before" ] ||
    fail "$name: the file was $before, is now $(stat -c '%U:%G %a' "$game/score")"
  [ "$(ls -A "$game")" = "$(printf 'input.txt\nscore')" ] || fail "$name: left beside it: $(ls -A "$game")"
  echo "$name: exit 0, the table saved, the file still $before, nothing left beside it"
}

saved_case directory-of-root root:root 755 nobody:nogroup 644
saved_case sticky-directory root:root 1777 daemon:daemon 666
saved_case group-shared daemon:nogroup 2775 daemon:nogroup 664

# A file the player may not write stays exactly as it was.
game=$work/refused
mkdir -p "$game" "$work/refused-config"
score_table 1488 744 0 >"$game/score"
play_script 1 >"$game/input.txt"
chown nobody:nogroup "$work/refused-config"
chmod 1777 "$game"
chown daemon:daemon "$game/score"
chmod 644 "$game/score"
cp -a "$game" "$work/before"
run_as_nobody "$game" "$work/refused-config"
expect_record "$work/refused-config" CODE 75 "a file that may not be written"
expect_record "$work/refused-config" LINE 123 "a file that may not be written"
expect_record "$work/refused-config" FUNC 32 "a file that may not be written"
expect_record "$work/refused-config" INFO 8 "a file that may not be written"
expect_record "$work/refused-config" APIERR 5 "a file that may not be written"
same_tree "$game" "$work/before" || fail "the refused file or its directory changed: $(ls -la "$game")"
echo "a file that may not be written: exit 0, error 75 at statement 123 (OpenFile, check 8, system code 5) recorded, unchanged"
echo PASS
