# Shared by the desktop tests (sourced, not run): a private X server with a
# window manager, bomp started in it, keys typed into its window, and checks;
# with the helpers of tests/support/lib.bash (fail, need, wait_window...).
#
#   start_x [bare]               Xvfb on a display of its own, with openbox (bare:
#                                without; xvfb_screen, if set, is its size WxHxD)
#   start_bomp DIR ARGS...       bomp in DIR (BOMP_TIMING=1, its log DIR/bomp.log; a
#                                bomp.exe under Wine in wine_prefix); sets bomp_pid
#                                and window
#   end_wine_server PREFIX       end the Wine server running in PREFIX, if any
#   start_exe DIR                bomp.exe ($bomp) in DIR under Wine ($wine_run, in
#                                the prefix $prefix), its log DIR/bomp.log; sets
#                                bomp_pid and window (by its title)
#   type_keys KEY...             xdotool key names, typed into the focused window
#   wait_log DIR PATTERN SECS    until bomp.log in DIR matches PATTERN
#   wait_exit SECS               until bomp has ended; sets exit_code and exit_ms
#   close_window WHERE           Alt+F4: bomp must end with exit code 0 within
#                                the close limit
#   same_pictures A B            whether two PNGs hold the same pixels
#   take_shot DIR                F12, and the shot it saved in DIR; sets shot
#   shot_until DIR EXPECTED SECS take_shot until the shot shows EXPECTED
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../support/lib.bash"

# The second a close may take, stretched like the other limits.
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

start_bomp() {
  local dir=$1
  shift
  mkdir -p "$dir"
  local command=("$bomp")
  # A Windows build runs under Wine, in the prefix wine_prefix (set by the
  # caller).
  if [[ $bomp == *.exe ]]; then
    command=("$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-run.sh" --prefix "$wine_prefix" "$bomp")
  fi
  (cd "$dir" && exec env BOMP_TIMING=1 XDG_CONFIG_HOME="$dir/config" "${command[@]}" "$@" >"$dir/bomp.log" 2>&1) &
  bomp_pid=$!
  pids+=($bomp_pid)
  window=$(wait_window --pid "$bomp_pid") || fail "no window of bomp appeared"
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
  # The game draws its title and waits for a key: on a loaded machine the
  # first frame may come long after the window.
  wait_log "$dir" 'first-frame' 20 || fail "bomp showed no first frame"
  sleep 0.5
}

# A Wine server left running in the prefix by an earlier test keeps the
# display it started with (none, for the headless runs): a window test ends
# it, so that the game's windows open on its display. Window tests run alone.
end_wine_server() {
  WINEPREFIX="$1" wineserver -k 2>/dev/null
  WINEPREFIX="$1" wineserver -w 2>/dev/null
}

start_exe() {
  local dir=$1
  mkdir -p "$dir"
  (cd "$dir" && exec "$wine_run" --prefix "$prefix" "$bomp" >"$dir/bomp.log" 2>&1) &
  bomp_pid=$!
  pids+=($bomp_pid)
  window=$(wait_window --name '^bomp$') || fail "no window of bomp.exe appeared"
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

# The window manager turns Alt+F4 into a close request to the window.
close_window() {
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers alt+F4
  wait_exit 5 || fail "$1: bomp still runs 5 s after the close"
  [ "$exit_code" = 0 ] || fail "$1: exit code $exit_code"
  [ "$exit_ms" -le "$close_limit_ms" ] || fail "$1: the exit took $exit_ms ms"
  echo "closed $1: exit code 0 after $exit_ms ms"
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
