#!/usr/bin/env bash
# The same input scripts run by bomp.exe under Wine and by the Linux build
# leave the same files: byte-identical score files and copied texts,
# pixel-identical shots and copied images, and the same exit code.
#   equivalence.sh WINE-RUN WINEPREFIX BOMP.EXE LINUX-BOMP
# Skips (77) when the Linux build is not there.
set -euo pipefail
source "$(dirname "$0")/../support/lib.bash"
wine_run="$1" prefix="$2" exe="$3" linux="$4"
[ -x "$linux" ] || skip "no Linux build at $linux"
need convert
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The whole play, with the play's text and image copied beside its shot.
whole_play=$(sed '/ shot play.png$/a at 18000 menu copy-text play.txt\nat 18000 menu copy-image play-copy.png' \
  "$fixtures/whole_play.txt" | grep -v '^#' | tr '\n' ';')
grep -q 'copy-image' <<<"$whole_play" || fail "no whole play in $fixtures"

# name | score file before the run ("-" none) | input script (";" between lines)
cases=(
  "play|-|$whole_play"
  "ctrl-c|-|clock 2026-12-18 23:59:58;at 500 key space;at 3000 key ctrl+c;at 3500 shot prompt.png;at 4000 key enter;at 5000 shot after.png;at 6000 close"
  "bad-score|abc,1,2\r\nnot a number\r\n|clock 2026-01-01 00:00:00;at 500 shot title.png;at 1000 key space;at 2000 shot report.png;at 3000 key enter;at 4000 close"
  "short-score|100,0,0\r\n|clock 2026-06-30 09:05:00;at 500 shot title.png;at 600 menu copy-text title.txt;at 1000 close"
)

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name score script <<<"$entry"
  for side in linux windows; do
    mkdir -p "$work/$name/$side"
    [ "$score" = "-" ] || printf "$score" >"$work/$name/$side/score"
    tr ';' '\n' <<<"$script" >"$work/$name/input.txt"
  done
  set +e
  (cd "$work/$name/linux" && "$linux" --headless --input ../input.txt >/dev/null 2>&1)
  linux_code=$?
  (cd "$work/$name/windows" && "$wine_run" --prefix "$prefix" "$exe" --headless --input ../input.txt >/dev/null 2>&1)
  windows_code=$?
  set -e
  problem=""
  [ "$linux_code" = "$windows_code" ] || problem+=" exit $linux_code/$windows_code"
  linux_files="$(cd "$work/$name/linux" && ls)"
  windows_files="$(cd "$work/$name/windows" && ls)"
  [ "$linux_files" = "$windows_files" ] || problem+=" files [$linux_files] [$windows_files]"
  for file in $linux_files; do
    a="$work/$name/linux/$file" b="$work/$name/windows/$file"
    [ -f "$b" ] || continue
    case "$file" in
      *.png) cmp -s <(convert "$a" rgb:-) <(convert "$b" rgb:-) || problem+=" $file pixels" ;;
      *) cmp -s "$a" "$b" || problem+=" $file bytes" ;;
    esac
  done
  if [ -n "$problem" ]; then
    echo "FAIL $name:$problem"
    failures=$((failures + 1))
  else
    echo "ok   $name ($(echo $linux_files | wc -w) files, exit $linux_code)"
  fi
done
exit $((failures > 0))
