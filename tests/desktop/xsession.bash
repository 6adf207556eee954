# Shared by the desktop tests (sourced, not run): a private X server with a
# window manager, bomp started in it, keys typed into its window, and checks.
#
#   need TOOL...                 skip the test (exit 77) when a tool is missing
#   start_x [bare]               Xvfb on a display of its own, with openbox (bare:
#                                without; xvfb_screen, if set, is its size WxHxD)
#   start_bomp DIR ARGS...       bomp in DIR (BOMP_TIMING=1, its log DIR/bomp.log; a
#                                bomp.exe under Wine in wine_prefix); sets bomp_pid
#                                and window
#   type_keys KEY...             xdotool key names, typed into the focused window
#   wait_log DIR PATTERN SECS    until bomp.log in DIR matches PATTERN
#   wait_exit SECS               until bomp has ended; sets exit_code and exit_ms
#   same_pictures A B            whether two PNGs hold the same pixels
#   take_shot DIR                F12, and the shot it saved in DIR; sets shot
#   shot_until DIR EXPECTED SECS take_shot until the shot shows EXPECTED
#   fail MESSAGE                 end the test as failed
set -u

# Sanitizer builds run several times slower: BOMP_TEST_TIME_SCALE stretches
# the time limits (the waits and the second a close may take) by that factor.
time_scale=${BOMP_TEST_TIME_SCALE:-1}
close_limit_ms=$((1000 * time_scale))

bomp=$(realpath "$1")
tests_dir=$(realpath "$2")
work=$(mktemp -d)
pids=()

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -n "${BOMP_KEEP_FAILED:-}" ] && cp -r "$work" "$BOMP_KEEP_FAILED"
  for log in "$work"/*/bomp.log; do
    [ -s "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }
  done
  exit 1
}

need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
}

start_x() {
  need Xvfb openbox xdotool xprop
  # Xvfb picks a free display itself and tells its number: two sessions
  # started at once never share one.
  Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1280x1024x24}" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  display=
  for _ in $(seq 100); do
    display=$(head -n 1 "$work/display" 2>/dev/null)
    [ -n "$display" ] && break
    sleep 0.05
  done
  [ -n "$display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$display
  for _ in $(seq 100); do xprop -root >/dev/null 2>&1 && break; sleep 0.05; done
  xprop -root >/dev/null 2>&1 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  [ "${1:-}" = bare ] && return 0
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
}

# Prints the first visible window `xdotool search --onlyvisible ARGS...`
# finds within SECONDS; prints nothing and returns 1 when none appears.
wait_window() {  # wait_window SECONDS ARGS...
  local tries=$(($1 * 20)) found
  shift
  for _ in $(seq "$tries"); do
    found=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.05
  done
  return 1
}

start_bomp() {
  local dir=$1
  shift
  mkdir -p "$dir"
  local command=("$bomp") seconds=5
  # A Windows build runs under Wine, in the prefix wine_prefix (set by the
  # caller), and may take longer to show its window.
  if [[ $bomp == *.exe ]]; then
    command=("$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-run.sh" --prefix "$wine_prefix" "$bomp")
    seconds=60
  fi
  (cd "$dir" && exec env BOMP_TIMING=1 XDG_CONFIG_HOME="$dir/config" "${command[@]}" "$@" >"$dir/bomp.log" 2>&1) &
  bomp_pid=$!
  pids+=($bomp_pid)
  window=$(wait_window "$seconds" --pid "$bomp_pid") || fail "no window of bomp appeared"
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
  # The game draws its title and waits for a key: on a loaded machine the
  # first frame may come long after the window.
  wait_log "$dir" 'first-frame' 20 || fail "bomp showed no first frame"
  sleep 0.5
}

type_keys() {
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  local key
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.1
  done
}

wait_log() {
  local dir=$1 pattern=$2 secs=$3
  local tries=$((secs * 20))
  for _ in $(seq "$tries"); do
    grep -q -- "$pattern" "$dir/bomp.log" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}

wait_exit() {
  local secs=$1 start
  start=$(date +%s%N)
  exit_code=
  for _ in $(seq $((secs * time_scale * 100))); do
    if ! kill -0 "$bomp_pid" 2>/dev/null; then
      wait "$bomp_pid"
      exit_code=$?
      break
    fi
    sleep 0.01
  done
  exit_ms=$((($(date +%s%N) - start) / 1000000))
  [ -n "$exit_code" ]
}

same_pictures() {
  local differ
  differ=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  [ "$differ" = 0 ]
}

newest_shot() { find "$1" -maxdepth 1 -name 'bomp-*.png' | sort | tail -n 1; }

# bomp tells each shot on standard error once the file is complete.
saved_shots() { grep -c '^bomp: shot saved: ' "$1/bomp.log" 2>/dev/null; }

take_shot() {
  local dir=$1 count
  count=$(saved_shots "$dir")
  type_keys F12
  for _ in $(seq 200); do
    [ "$(saved_shots "$dir")" -gt "$count" ] && break
    sleep 0.05
  done
  shot=$(newest_shot "$dir")
}

shot_until() {
  local dir=$1 expected=$2 secs=$3 end
  end=$(($(date +%s) + secs))
  while :; do
    take_shot "$dir"
    [ -n "$shot" ] && same_pictures "$shot" "$expected" && return 0
    [ "$(date +%s)" -lt "$end" ] || return 1
  done
}
