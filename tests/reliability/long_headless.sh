#!/bin/bash
# Many plays in one headless run (100 by default): exit 0, no run-time error,
# the score file a complete table, and memory flat: the peak resident size of
# the long run stays within 2 MiB of a run of one play, and the resident size
# sampled during the run does not grow from its first quarter to its end.
# (Under AddressSanitizer, whose quarantine holds freed blocks, the sizes say
# nothing; there LeakSanitizer checks the run instead.)
# Usage: long_headless.sh PATH-TO-BOMP TESTS-DIR [PLAYS]
set -u
bomp=$(realpath "$1")
source "$2/reliability/lib.sh"
plays=${3:-100}
make_work_dir
command -v /usr/bin/time >/dev/null || skip "/usr/bin/time is not installed"
sanitized=0
ldd "$bomp" 2>/dev/null | grep -q 'libasan' && sanitized=1

# run_plays N: a run of N plays in a fresh directory; sets peak (KiB),
# seconds, and samples (the resident sizes seen every 100 ms, in KiB).
run_plays() {
  local dir=$work/plays-$1 pid
  mkdir -p "$dir"
  score_table 0 0 0 >"$dir/score"
  play_script "$1" >"$dir/input.txt"
  local start=$(now_ms)
  (cd "$dir" && XDG_CONFIG_HOME="$dir/config" exec /usr/bin/time -f '%M' -o "$dir/peak" \
     "$bomp" --headless --input input.txt) >"$dir/out.txt" 2>&1 &
  pid=$!
  samples=()
  while kill -0 "$pid" 2>/dev/null; do
    local child rss
    child=$(pgrep -P "$pid" -x bomp | head -n 1)
    if [ -n "$child" ]; then
      rss=$(awk '/^VmRSS/ {print $2}' "/proc/$child/status" 2>/dev/null)
      [ -n "$rss" ] && samples+=("$rss")
    fi
    sleep 0.1
  done
  wait "$pid" || fail "$1 plays: exit code $?: $(cat "$dir/out.txt")"
  seconds=$(awk -v ms=$(($(now_ms) - start)) 'BEGIN { printf "%.1f", ms / 1000 }')
  peak=$(tail -n 1 "$dir/peak")
  [ -e "$dir/config/bomp/runtime.ini" ] && fail "$1 plays: a run-time error: $(cat "$dir/config/bomp/runtime.ini")"
  grep -q . "$dir/out.txt" && fail "$1 plays: the run printed: $(cat "$dir/out.txt")"
  is_complete_table "$dir/score" || fail "$1 plays: the score file is not a complete table"
  [ "$(first_line "$dir/score")" != 0,0,0 ] || fail "$1 plays: the table was never written"
}

run_plays 1
one_peak=$peak one_seconds=$seconds
run_plays "$plays"
echo "1 play: peak RSS $one_peak KiB, $one_seconds s; $plays plays in one run: peak RSS $peak KiB, $seconds s, table $(first_line "$work/plays-$plays/score")"
n=${#samples[@]}
if ((n >= 8)); then
  early=${samples[$((n / 4))]} last=${samples[$((n - 1))]}
  echo "RSS sampled every 100 ms: $n samples, ${samples[0]} KiB first, $early KiB at a quarter, $last KiB last"
fi
if ((sanitized)); then
  echo "built with AddressSanitizer: sizes not compared"
else
  ((peak <= one_peak + 2048)) || fail "the peak RSS grew from $one_peak KiB (1 play) to $peak KiB ($plays plays)"
  if ((n >= 8)); then
    ((last <= early + 1024)) || fail "RSS grew during the run: $early KiB at a quarter, $last KiB at the end"
  fi
fi
echo PASS
