#!/usr/bin/env bash
# Builds the Debian package (scripts/build-deb.sh DIR) and tests it as a
# player gets it:
#   - lintian finds no error and no warning; its size is at most 10 MB;
#   - it holds the program, the launcher, the desktop module, the error-text
#     library and its settings, the icons, the desktop entry, the metainfo
#     and the manual page; the entry and the metainfo validate, the page
#     formats without a warning, and the three name the package's version;
#   - installed on this machine with apt-get, /usr/games/bomp plays a whole
#     headless play leaving the score file and the shots the build's bomp
#     leaves, the desktop entry's command plays in the player's data
#     directory, headless and in a real window (tests/deb/menu_entry.sh),
#     the program loads its installed desktop module and reports an error
#     with the installed error-text library.
# The package, and whatever its installation brought, is purged at the end,
# also when a check fails. When bomp is installed on the machine already,
# the installed part is left out (and the installation left alone).
#   scripts/test-deb.sh [DIR [PATH-TO-BUILD-BOMP]]   (defaults: build-deb, build/bomp)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build-deb}"
build_bomp="$(realpath "${2:-$root/build/bomp}")"
[ -x "$build_bomp" ] || { echo "test-deb: no build of bomp at $build_bomp" >&2; exit 1; }
work="$(mktemp -d)"
source "$root/scripts/lib/install.sh"
apt() { bomp_apt_get -y -q "$@"; }
installed_packages() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | sed -n 's/^ii  *//p' | sort; }

to_purge=()
cleanup() {
  if ((${#to_purge[@]})); then
    apt purge "${to_purge[@]}" >"$work/purge.log" 2>&1 || { echo "test-deb: purging failed:"; cat "$work/purge.log"; }
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "test-deb: FAIL: $*" >&2; exit 1; }

start=$SECONDS
"$root/scripts/build-deb.sh" "$dir" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "the package did not build"; }
dir="$(realpath "$dir")"
version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
deb="$dir/bomp_${version}_$(dpkg-architecture -q DEB_HOST_ARCH).deb"
echo "built $deb in $((SECONDS - start)) s, $(stat -c %s "$deb") bytes"
(($(stat -c %s "$deb") <= 10 * 1000 * 1000)) || fail "the package is larger than 10 MB"

lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian"; }
echo "lintian: no error, no warning"

# The files, as the package lists them and as they are in it.
triplet="$(dpkg-architecture -q DEB_HOST_MULTIARCH)"
app_id="$(sed -n 's/^set(BOMP_APP_ID \([^ ]*\) .*/\1/p' "$root/cmake/install.cmake")"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\.||' >"$work/files"
for file in /usr/games/bomp /usr/games/bomp-launch \
    "/usr/lib/$triplet/bomp/libbomp-desktop.so" "/usr/lib/$triplet/bomp/libbomperrtext.so" \
    /etc/xdg/bomp/runtime.ini /usr/share/icons/hicolor/16x16/apps/bomp.png \
    /usr/share/icons/hicolor/32x32/apps/bomp.png /usr/share/icons/hicolor/scalable/apps/bomp.svg \
    "/usr/share/applications/$app_id.desktop" "/usr/share/metainfo/$app_id.metainfo.xml" \
    /usr/share/man/man6/bomp.6.gz /usr/share/man/man6/bomp-launch.6.gz /usr/share/doc/bomp/copyright; do
  grep -qxF "$file" "$work/files" || fail "the package has no $file"
done
dpkg-deb -x "$deb" "$work/unpacked"
entry="$work/unpacked/usr/share/applications/$app_id.desktop"
metainfo="$work/unpacked/usr/share/metainfo/$app_id.metainfo.xml"
page="$work/unpacked/usr/share/man/man6/bomp.6.gz"
out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
grep -q '^Name\[ja\]=.' "$entry" && grep -q '^Comment\[ja\]=.' "$entry" || fail "the desktop entry has no Japanese name or comment"
grep -qx 'Exec=/usr/games/bomp-launch' "$entry" || fail "the desktop entry does not run /usr/games/bomp-launch: $(grep ^Exec= "$entry")"
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream.log" 2>&1 &&
  ! grep -q '^[EW]:' "$work/appstream.log" || { cat "$work/appstream.log"; fail "appstreamcli validate"; }
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$work/page.txt") && [ -z "$out" ] ||
  fail "the manual page: $out"
grep -q "^bomp $version " "$work/page.txt" || fail "the manual page is not of version $version"
released="$(date -u -d "$(dpkg-parsechangelog -l "$root/debian/changelog" -S Date)" +%F)"
grep -q "<release version=\"$version\" date=\"$released\"" "$metainfo" ||
  fail "the metainfo's release is not the changelog's $version of $released"
[ "$("$build_bomp" --version)" = "bomp $version" ] || fail "the build is $("$build_bomp" --version), the package $version"
echo "the files: the program, module, library, icons, entry, metainfo (valid) and manual page (no warning)"

if dpkg-query -W -f='${db:Status-Abbrev}' bomp 2>/dev/null | grep -q '^ii'; then
  echo "bomp is installed on this machine already: the installed package is not tested"
  exit 0
fi
installed_packages >"$work/before"
to_purge=(bomp)
apt install "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get install $deb"; }
mapfile -t -O 1 to_purge < <(installed_packages | comm -13 "$work/before" - | grep -vx bomp)
[ "$(/usr/games/bomp --version)" = "bomp $version" ] || fail "the installed bomp is not version $version"

# A whole play with shots, by the installed program and by the build's, each
# in a directory of its own.
cp "$root/tests/fixtures/whole_play.txt" "$work/play.txt"
play() { # DIR PROGRAM...: the input script $work/play.txt
  local dir=$1; shift
  mkdir -p "$dir"
  (cd "$dir" && env -u LD_LIBRARY_PATH -u XDG_CONFIG_DIRS HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
    XDG_DATA_HOME="$work/data" "$@" --headless --input "$work/play.txt") >"$dir.log" 2>&1 ||
    fail "$* --headless: exit $?: $(cat "$dir.log")"
}
play "$work/build" "$build_bomp"
play "$work/installed" /usr/games/bomp
for file in score title.png play.png results.png; do
  cmp "$work/build/$file" "$work/installed/$file" || fail "$file differs between the build and the installed bomp"
done
echo "a whole headless play: /usr/games/bomp leaves the score file and shots of $build_bomp"

# The desktop entry's command starts the game in the player's data directory.
read -r -a command < <(sed -n 's/^Exec=//p' "/usr/share/applications/$app_id.desktop")
play "$work/elsewhere" "${command[@]}"
for file in score results.png; do
  cmp "$work/build/$file" "$work/data/bomp/$file" || fail "the entry's command left no such $file in \$XDG_DATA_HOME/bomp"
done
[ ! -e "$work/elsewhere/score" ] || fail "the entry's command played in the directory it was started in"
echo "the desktop entry's command plays in \$XDG_DATA_HOME/bomp (score file and shots)"

# The menu entry's command in a real window (skipped without Xvfb and the
# other tools of the desktop tests).
status=0
bash "$root/tests/deb/menu_entry.sh" /usr/games/bomp "$root/tests" "/usr/share/applications/$app_id.desktop" \
  >"$work/menu_entry.log" 2>&1 || status=$?
case $status in
  0) sed -n '$!p' "$work/menu_entry.log" ;;
  77) echo "the menu entry's window is not tested: $(tail -n 1 "$work/menu_entry.log")" ;;
  *) cat "$work/menu_entry.log"; fail "the menu entry's window" ;;
esac

# The installed program loads its module from /usr/lib (asked for the fault
# box without a display, it loads it, and the module ends with status 1
# silently), with no library path set.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LD_LIBRARY_PATH LD_DEBUG=files LD_DEBUG_OUTPUT="$work/ld" \
  /usr/games/bomp --fault-box title text 2>"$work/fault-box.err" || status=$?
[ "$status" = 1 ] && [ ! -s "$work/fault-box.err" ] || fail "the fault box without a display: status $status, $(cat "$work/fault-box.err")"
grep -qF "file=/usr/lib/$triplet/bomp/libbomp-desktop.so" "$work"/ld.* || fail "bomp did not load /usr/lib/$triplet/bomp/libbomp-desktop.so"
echo "the installed bomp loads /usr/lib/$triplet/bomp/libbomp-desktop.so"

# An empty score file ends the results with error 54; the report adds the
# text of the installed error-text library, found through /etc/xdg also
# where a desktop session puts a directory of its own in front of it.
mkdir -p "$work/report" && : >"$work/report/score"
printf 'at 500 key space\nat 31000 key enter\nat 32000 menu copy-text report.txt\nat 33000 close\n' >"$work/play.txt"
play "$work/report" env XDG_CONFIG_DIRS="$work/xdg-session:/etc/xdg" /usr/games/bomp
grep -q 'エラー\[54\]' "$work/report/report.txt" && grep -q 'ファイルの終わりを越えて読みました' "$work/report/report.txt" ||
  fail "the report has no text of the error-text library: $(cat "$work/report/report.txt")"
echo "the report of error 54 has the installed library's text"
echo "test-deb: PASS in $((SECONDS - start)) s"
