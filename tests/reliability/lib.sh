# Helpers shared by the reliability scripts (sourced, not run), with those of
# tests/support/lib.bash (fail, skip, the score file's checks...).
source "$(dirname "${BASH_SOURCE[0]}")/../support/lib.bash"
#
# A headless play takes 30 s of virtual time (3000 ticks of a 10 ms pause) and
# little real time. play_entries prints the input-script entries of plays that
# follow each other: the key that leaves the title screen, the key for
# "そこまで！" a second after the countdown ended, the key that leaves the
# results screen a second later.

# Virtual milliseconds from one title key to the next.
PLAY_PERIOD_MS=33000

# play_entries COUNT [START_MS]: COUNT plays from START_MS (default 500) on.
play_entries() {
  local count=$1 t=${2:-500} k
  for ((k = 0; k < count; k++)); do
    printf 'at %d key space\nat %d key enter\nat %d key enter\n' \
      "$t" $((t + 31000)) $((t + 32000))
    t=$((t + PLAY_PERIOD_MS))
  done
}

# play_script COUNT: a clock line, COUNT plays, then one more play that the
# window's close ends 5 s in (a close during a play ends the run silently; at
# a key wait it may end with error 1000, as the game always did).
play_script() {
  local next=$((500 + $1 * PLAY_PERIOD_MS))
  echo "clock 2026-12-18 12:34:56"
  play_entries "$1"
  printf 'at %d key space\nat %d close\n' "$next" $((next + 5000))
}

# error_record DIR KEY: a value of the last error record under DIR (the
# run's XDG_CONFIG_HOME).
error_record() {
  sed -n '/^\[LastError\]/,/^\[/p' "$1/bomp/runtime.ini" 2>/dev/null | sed -n "s/^$2=//p" | head -n 1
}

# peak_rss_kb COMMAND...: runs the command; prints its peak RSS in KiB on fd 3.
peak_rss_kb() {
  local out status
  out=$(mktemp)
  /usr/bin/time -f '%M' -o "$out" "$@" && status=0 || status=$?
  tail -n 1 "$out" >&3
  rm -f "$out"
  return $status
}

# A scratch directory for the script, removed at its end; $work names it.
make_work_dir() {
  work=$(mktemp -d)
  chmod 755 "$work"
  trap 'rm -rf "$work"' EXIT
}

# A random number in [0, N), from $RANDOM (seeded by BOMP_FAULT_SEED when set).
random_below() { echo $(((RANDOM * 32768 + RANDOM) % $1)); }

seed_random() {
  local seed=${BOMP_FAULT_SEED:-$(( $(date +%s) % 100000 ))}
  RANDOM=$seed
  echo "random seed $seed (set BOMP_FAULT_SEED to repeat)"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# run_game DIR INPUT [ARGS...]: a headless run in DIR with its own settings
# (DIR/config); stdout and stderr go to DIR/out.txt; returns the exit code.
run_game() {
  local dir=$1 input=$2
  shift 2
  (cd "$dir" && XDG_CONFIG_HOME="$dir/config" "$@" "$bomp" --headless --input "$input") \
    >"$dir/out.txt" 2>&1
}

# as_nobody COMMAND...: runs the command as the unprivileged user nobody.
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }

can_be_nobody() {
  [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1 &&
    getent group nogroup >/dev/null && as_nobody test -x "$bomp"
}

# expect_record DIR KEY VALUE WHAT: the last error record under DIR has KEY=VALUE.
expect_record() {
  local got
  got=$(error_record "$1" "$2")
  [ "$got" = "$3" ] || fail "$4: the error record has $2='$got', not '$3' ($(cat "$1/bomp/runtime.ini" 2>/dev/null))"
}

# same_tree A B: the two directories hold the same names and bytes.
same_tree() { diff -r "$1" "$2" >/dev/null 2>&1; }

# run_as_nobody DIR CONFIG: a headless run of DIR/input.txt in DIR as nobody,
# with its settings in CONFIG; output to $work/out.txt; fails the test unless
# it exits with 0.
run_as_nobody() {
  local code
  (cd "$1" && XDG_CONFIG_HOME="$2" as_nobody "$bomp" --headless --input input.txt) >"$work/out.txt" 2>&1
  code=$?
  [ "$code" = 0 ] || fail "the run as nobody in $1: exit code $code: $(cat "$work/out.txt")"
}
