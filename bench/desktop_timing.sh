#!/usr/bin/env bash
# Times the game in a real window under Xvfb (with openbox), as a player
# would see it:
#   - start-up: from starting bomp to the first frame the window paints
#     (the backend's BOMP_TIMING=1 mark), measured outside and inside;
#   - a play: from the space key at the title to the wait after "そこまで！"
#     (2999 pauses of 10 ms: 29.99 s is the floor), and the CPU the process
#     used meanwhile (/proc/PID/stat utime + stime, and the backend's own
#     figure over its run of pauses).
#
#   bench/desktop_timing.sh [path/to/bomp] [plays] [zoom]
#
# Defaults: build/bomp, 1 play, zoom 1. Needs Xvfb, openbox and xdotool.
# A bomp.exe runs under Wine, in a prefix of its own beside it
# (DIR/bench-wineprefix); each play then also tells what the Wine server
# and the X server used meanwhile.
set -u
here="$(cd "$(dirname "$0")/.." && pwd)"
plays=${2:-1}
zoom=${3:-1}
set -- "${1:-$here/build/bomp}" "$here/tests"
source "$here/tests/desktop/xsession.bash"
start_x
xvfb_pid=${pids[0]}
wine=
if [[ $bomp == *.exe ]]; then
  need wine
  wine=yes
  wine_prefix=$(dirname "$bomp")/bench-wineprefix
  WINEPREFIX="$wine_prefix" wineserver -k 2>/dev/null
  WINEPREFIX="$wine_prefix" wineserver -w 2>/dev/null
fi

ticks=$(getconf CLK_TCK)
cpu_ms() {  # utime + stime of a process, in ms
  awk -v hz="$ticks" '{ sub(/.*\) /, ""); print int(($12 + $13) * 1000 / hz) }' "/proc/$1/stat" 2>/dev/null || echo 0
}
# The Wine server of the prefix (started with the program).
wine_server() {
  local p
  for p in /proc/[0-9]*; do
    case "$(cat "$p/comm" 2>/dev/null)" in wineserver*) ;; *) continue ;; esac
    tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$wine_prefix" && { basename "$p"; return; }
  done
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

dir=$work/game
mkdir -p "$dir"
launched=$(now_ms)
start_bomp "$dir" --zoom "$zoom"
wait_log "$dir" "first-frame" 10 || fail "no first frame"
first=$(sed -n 's/.*first-frame \([0-9-]*\) ms after start (epoch-ms \([0-9]*\)).*/\1 \2/p' "$dir/bomp.log" | head -n 1)
inside=${first% *}
shown_at=${first#* }
echo "start-up to the first frame: $((shown_at - launched)) ms from the launch, ${inside} ms after the process started"

server=
[ -n "$wine" ] && server=$(wine_server)
for play in $(seq "$plays"); do
  count_before=$(grep -c "pauses" "$dir/bomp.log")
  cpu0=$(cpu_ms "$bomp_pid") server0=$(cpu_ms "${server:-0}") x0=$(cpu_ms "$xvfb_pid")
  t0=$(now_ms)
  type_keys space
  for _ in $(seq 1200); do
    [ "$(grep -c "pauses" "$dir/bomp.log")" -gt "$count_before" ] && break
    sleep 0.05
  done
  cpu1=$(cpu_ms "$bomp_pid") server1=$(cpu_ms "${server:-0}") x1=$(cpu_ms "$xvfb_pid")
  line=$(grep "pauses" "$dir/bomp.log" | tail -n 1)
  [ -n "$line" ] || fail "the play did not end"
  read -r n run_ms run_cpu end_epoch < <(sed -n 's/.*pauses \([0-9]*\) in \([0-9]*\) ms, cpu \([0-9]*\) ms (epoch-ms \([0-9]*\)).*/\1 \2 \3 \4/p' <<<"$line")
  wall=$((end_epoch - t0))
  awk -v n="$n" -v run="$run_ms" -v cpu="$run_cpu" -v wall="$wall" -v pcpu=$((cpu1 - cpu0)) -v p="$play" 'BEGIN {
    floor = n * 10
    printf "play %d: %d pauses in %.3f s (floor %.2f s, +%.2f%%); space to the end %.3f s\n", p, n, run / 1000, floor / 1000, (run - floor) * 100 / floor, wall / 1000
    printf "play %d: CPU %.2f%% of one core (backend: %d ms over the pauses; /proc: %d ms from the space key)\n", p, cpu * 100 / run, cpu, pcpu
  }'
  [ -n "$wine" ] && awk -v wall="$wall" -v server=$((server1 - server0)) -v x=$((x1 - x0)) -v p="$play" 'BEGIN {
    printf "play %d: meanwhile the Wine server %.2f%%, the X server %.2f%% of one core\n", p, server * 100 / wall, x * 100 / wall
  }'
  # On to the results, back to the title for the next play.
  type_keys Return
  sleep 1
  type_keys space
  sleep 0.5
done
xdotool key --clearmodifiers alt+F4
wait_exit 5 || fail "bomp did not end"
