#!/bin/bash
# The disk full (a small tmpfs, filled up): the results screen's write ends
# the run with its report and the number MapSystemError gives for a full disk
# (system code 112, error 67); the exit code is 0 and the old file is
# untouched, with nothing left beside it. Once there is room again, the next
# run writes its table. A first score file that finds no room leaves nothing.
# Usage: disk_full.sh PATH-TO-BOMP TESTS-DIR
set -u
bomp=$(realpath "$1")
source "$2/reliability/lib.sh"
[ "$(id -u)" = 0 ] || skip "needs root to mount a tmpfs"
make_work_dir
full=$work/full
mkdir -p "$full"
mount -t tmpfs -o size=256k,mode=755 bomp-full "$full" 2>/dev/null || skip "cannot mount a tmpfs here"
trap 'umount "$full" 2>/dev/null; rm -rf "$work"' EXIT

score_table 1488 744 0 >"$full/score"
play_script 1 >"$full/input.txt"
# Every free page taken; the file system refuses any further byte.
dd if=/dev/zero of="$full/filler" bs=4k 2>/dev/null
[ "$(df --output=avail "$full" | tail -n 1 | tr -d ' ')" = 0 ] || fail "the tmpfs is not full: $(df "$full")"
cp -a "$full" "$work/before"

(cd "$full" && XDG_CONFIG_HOME="$work/config" "$bomp" --headless --input input.txt) >"$work/out.txt" 2>&1
code=$?
[ "$code" = 0 ] || fail "exit code $code: $(cat "$work/out.txt")"
expect_record "$work/config" CODE 67 "full disk"
expect_record "$work/config" APIERR 112 "full disk"
line=$(error_record "$work/config" LINE)
case $line in
  123 | 125 | 130) ;;
  *) fail "full disk: error at statement $line, not in the score file's write (123 to 130)" ;;
esac
same_tree "$full" "$work/before" || fail "the directory changed: $(ls -la "$full")"

rm -f "$full/filler"
rm -rf "$work/config"
(cd "$full" && XDG_CONFIG_HOME="$work/config" "$bomp" --headless --input input.txt) >"$work/out.txt" 2>&1 ||
  fail "with room again: exit code $?"
[ -e "$work/config/bomp/runtime.ini" ] && fail "with room again: an error: $(cat "$work/config/bomp/runtime.ini")"
is_complete_table "$full/score" || fail "with room again: the table is not complete"
echo "full disk: exit 0, error 67 at statement $line (system code 112) recorded, score file and directory unchanged; with room again the next run wrote its table"

# A missing "score" that cannot be made on the full disk: the run goes on to
# its report, and nothing is left behind, neither a part of a file nor a
# temporary one.
rm -f "$full/score"
rm -rf "$work/config"
dd if=/dev/zero of="$full/filler" bs=4k 2>/dev/null
(cd "$full" && XDG_CONFIG_HOME="$work/config" "$bomp" --headless --input input.txt) >"$work/out.txt" 2>&1 ||
  fail "no room for the first score file: exit code $?"
[ "$(ls -A "$full" | tr '\n' ' ')" = "filler input.txt " ] ||
  fail "no room for the first score file, but left: $(ls -A "$full")"
echo "no room for the first score file: exit 0, nothing left behind"
echo PASS
