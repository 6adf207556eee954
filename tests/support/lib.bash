# Shared by the shell tests (sourced, not run): the desktop, Windows,
# reliability and package tests end, skip, wait for windows and check score
# files alike.
#
#   fail MESSAGE...          end the test as failed (the logs of the runs in
#                            $work told; $work kept in $BOMP_KEEP_FAILED if set)
#   skip MESSAGE...          end the test as skipped (exit 77)
#   need TOOL...             skip the test when a tool is missing
#   wait_window ARGS...      the first visible window `xdotool search
#                            --onlyvisible ARGS...` finds within the window limit
#   score_table B1 B2 B3     the bytes the game writes for a table
#   first_line FILE          the score file's first line, without its line end
#   is_complete_table FILE   the file is the table the game writes for its
#                            first line: ten lines and the end mark
#   is_whole_score FILE      the file is whole: such a table, or the first file
#                            the game makes (one line of zeros)
#   fixtures                 the folder of the tests' shared input files

# Sanitizer builds run several times slower: BOMP_TEST_TIME_SCALE stretches
# the time limits by that factor.
time_scale=${BOMP_TEST_TIME_SCALE:-1}

# How long a window may take to appear: a program under Wine starting a cold
# prefix on a loaded machine needs tens of seconds; a window that comes sooner
# ends the wait.
window_limit_s=$((60 * time_scale))

fixtures=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../fixtures")

fail() {
  echo "FAIL: $*"
  if [ -n "${work:-}" ] && [ -d "$work" ]; then
    [ -n "${BOMP_KEEP_FAILED:-}" ] && cp -r "$work" "$BOMP_KEEP_FAILED"
    local log
    for log in "$work"/bomp.log "$work"/*/bomp.log; do
      [ -s "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }
    done
  fi
  exit 1
}

skip() {
  echo "skipped: $*"
  exit 77
}

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
}

# Prints the window's id; prints nothing and returns 1 when none appears.
wait_window() {
  local found _
  for _ in $(seq $((window_limit_s * 20))); do
    found=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.05
  done
  return 1
}

score_table() {
  local k
  for ((k = 0; k < 10; k++)); do
    printf '%d,%d,%d\r\n' $(($1 + 300 * k)) "$2" "$3"
  done
  printf '\x1a'
}

first_line() { head -c 64 "$1" | tr -d '\032' | head -n 1 | tr -d '\r'; }

is_complete_table() {
  [ -f "$1" ] || return 1
  local line
  line=$(first_line "$1")
  [[ $line =~ ^(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)$ ]] || return 1
  cmp -s "$1" <(score_table "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}")
}

is_whole_score() {
  is_complete_table "$1" || cmp -s "$1" <(printf '0,0,0\r\n\x1a')
}
