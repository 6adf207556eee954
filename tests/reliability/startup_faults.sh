#!/bin/bash
# What the player's surroundings can lack at start: no usable font (the font
# variables naming a missing or a wrong file, fontconfig with an empty
# configuration), no X display (DISPLAY unset; DISPLAY naming a display no
# server answers; an unknown Qt platform), and a broken settings file (bytes
# of garbage in the per-user and machine-wide runtime.ini). Every time: a
# clear message and a clean exit (an exit code below 128, never a signal), and
# with broken settings the run's error record still written.
# Usage: startup_faults.sh PATH-TO-BOMP TESTS-DIR
set -u
bomp=$(realpath "$1")
source "$2/reliability/lib.sh"
make_work_dir
score_table 1488 744 0 >"$work/score"
printf 'at 500 key space\nat 1000 close\n' >"$work/input.txt"

# expect_clean_exit WHAT WANTED-CODE PATTERN COMMAND...: the command exits with
# WANTED-CODE and its output matches PATTERN.
expect_clean_exit() {
  local what=$1 wanted=$2 pattern=$3 code
  shift 3
  (cd "$work" && timeout 30 "$@") >"$work/out.txt" 2>&1
  code=$?
  ((code < 128)) || fail "$what: killed by signal $((code - 128)): $(cat "$work/out.txt")"
  [ "$code" = "$wanted" ] || fail "$what: exit code $code, not $wanted: $(cat "$work/out.txt")"
  grep -q -- "$pattern" "$work/out.txt" || fail "$what: no message like '$pattern': $(cat "$work/out.txt")"
  echo "$what: exit $code, \"$(grep -m1 -- "$pattern" "$work/out.txt")\""
}

headless=("$bomp" --headless --input input.txt)
export XDG_CONFIG_HOME=$work/config

# No usable font: the start-up failure box "リソースが見つかりません" (on
# standard error when headless), exit code 0 as for every end of a run.
expect_clean_exit "scaled font missing" 0 "BOMP_SCALED_FONT names" \
  env BOMP_SCALED_FONT="$work/missing.ttf" "${headless[@]}"
expect_clean_exit "cell font not a font" 0 "BOMP_CELL_FONT names" \
  env BOMP_CELL_FONT="$work/score" "${headless[@]}"
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$work/empty.conf"
expect_clean_exit "empty font configuration" 0 "font not found" \
  env FONTCONFIG_FILE="$work/empty.conf" "${headless[@]}"
grep -q 'リソースが見つかりません' "$work/out.txt" || fail "empty font configuration: no start-up failure box"

# No X display, in the desktop mode: a message and exit code 1, no window.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
expect_clean_exit "DISPLAY unset" 1 "no display" "${no_display[@]}" "$bomp"
free=
for n in $(seq 150 250); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { free=$n; break; }
done
expect_clean_exit "DISPLAY :$free with no server" 1 "window system" "${no_display[@]}" DISPLAY=":$free" "$bomp"
expect_clean_exit "unknown Qt platform" 1 "window system" "${no_display[@]}" QT_QPA_PLATFORM=no-such-platform "$bomp"

# Broken settings: garbage where the settings files are. A run that ends with
# an error ("score" a directory) still writes its record, and it reads back.
mkdir -p "$work/config/bomp" "$work/machine/bomp" "$work/dir/score"
for file in "$work/config/bomp/runtime.ini" "$work/machine/bomp/runtime.ini"; do
  { head -c 3000 /dev/urandom; printf '\n[LastError\nCODE\n=\n[]\n\0\0\n'; head -c 3000 /dev/urandom; } >"$file"
done
cp "$work/input.txt" "$work/dir/"
(cd "$work/dir" && XDG_CONFIG_DIRS="$work/machine" timeout 30 "$bomp" --headless --input input.txt) \
  >"$work/out.txt" 2>&1
code=$?
[ "$code" = 0 ] || fail "broken settings, an error run: exit code $code: $(cat "$work/out.txt")"
printf 'at 500 key space\nat 31500 key enter\nat 32500 key enter\n' >"$work/dir/input.txt"
(cd "$work/dir" && XDG_CONFIG_DIRS="$work/machine" timeout 30 "$bomp" --headless --input input.txt) \
  >"$work/out.txt" 2>&1
code=$?
[ "$code" = 0 ] || fail "broken settings: exit code $code: $(cat "$work/out.txt")"
expect_record "$work/config" CODE 75 "broken settings"
expect_record "$work/config" LINE 112 "broken settings"
echo "broken settings: exit 0 twice; the error run's record (75 at statement 112) written and read back"
echo PASS
