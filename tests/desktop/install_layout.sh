#!/bin/bash
# `cmake --install` of the build that made bomp puts the game, its launcher,
# the desktop entry (running the launcher by its installed path), the
# metainfo, the icons, the desktop module and the error-message library with
# the settings that find it in their places; the launcher starts the game in
# the per-user data directory, made on first use.
# Usage: install_layout.sh PATH-TO-BOMP TESTS-DIR
source "$(dirname "$0")/xsession.bash"
need cmake identify nm
build=$(dirname "$bomp")
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"

app_id=$(sed -n "s/^BOMP_APP_ID:STRING=//p" "$build/CMakeCache.txt")
for file in bin/bomp bin/bomp-launch share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
    share/icons/hicolor/16x16/apps/bomp.png share/icons/hicolor/32x32/apps/bomp.png \
    share/icons/hicolor/scalable/apps/bomp.svg lib/bomp/libbomperrtext.so etc/xdg/bomp/runtime.ini \
    lib/bomp/libbomp-desktop.so; do
  [ -s "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/bomp-launch" ] || fail "bomp-launch cannot be run"
for size in 16 32; do
  got=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/bomp.png")
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/bomp.svg" || fail "the scalable icon is no SVG"
entry=$prefix/share/applications/$app_id.desktop
for line in '[Desktop Entry]' 'Type=Application' "Exec=$prefix/bin/bomp-launch" 'Icon=bomp' 'Terminal=false'; do
  grep -qxF "$line" "$entry" || fail "the desktop entry has no line '$line'"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the desktop entry does not validate"
fi
grep -qx "ErrorTextDirectory=$prefix/lib/bomp" "$prefix/etc/xdg/bomp/runtime.ini" ||
  fail "the settings do not name the library's directory: $(cat "$prefix/etc/xdg/bomp/runtime.ini")"
nm -D --defined-only "$prefix/lib/bomp/libbomperrtext.so" | grep -qw BompErrorText ||
  fail "the library has no entry point BompErrorText"
nm -D --defined-only "$prefix/lib/bomp/libbomp-desktop.so" | grep -qw BompDesktopModule ||
  fail "the desktop module has no entry point BompDesktopModule"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo does not launch $app_id.desktop"
echo "installed: bomp, bomp-launch, the desktop entry, the metainfo, the icons, the desktop module, the error-message library"

# The installed program finds the installed module (bin/../lib/bomp/): asked
# for the fault box with no display, it loads the module, which then finds
# no display and ends with status 1 silently.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LD_DEBUG=files LD_DEBUG_OUTPUT="$work/ld" \
  "$prefix/bin/bomp" --fault-box title text 2>"$work/fault-box.err" || status=$?
[ "$status" = 1 ] && [ ! -s "$work/fault-box.err" ] ||
  fail "the installed bomp's fault box without a display: status $status, $(cat "$work/fault-box.err")"
grep -qF "file=$prefix/lib/bomp/libbomp-desktop.so" "$work"/ld.* ||
  fail "the installed bomp did not load $prefix/lib/bomp/libbomp-desktop.so"
echo "the installed bomp loads the installed desktop module"

# The launcher: a run in $XDG_DATA_HOME/bomp, or ~/.local/share/bomp.
printf 'at 100 close\n' >"$work/close.txt"
XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config "$prefix/bin/bomp-launch" \
  --headless --input "$work/close.txt" || fail "bomp-launch failed"
[ -f "$work/data/bomp/score" ] || fail "no score file in \$XDG_DATA_HOME/bomp: $(ls -R "$work/data")"
env -u XDG_DATA_HOME HOME=$work/home XDG_CONFIG_HOME=$work/config "$prefix/bin/bomp-launch" \
  --headless --input "$work/close.txt" || fail "bomp-launch without XDG_DATA_HOME failed"
[ -f "$work/home/.local/share/bomp/score" ] || fail "no score file in ~/.local/share/bomp"
XDG_DATA_HOME=$work/data "$prefix/bin/bomp-launch" --version | grep -q '^bomp ' || fail "the launcher does not pass the options on"
echo "bomp-launch: the game runs in the per-user data directory"

# Files named on its command line are the caller's, not the data directory's:
# the script is read from and the recording written to where it was started.
mkdir -p "$work/caller/sub"
printf 'at 100 key space\nat 200 close\n' >"$work/caller/sub/play.txt"
for form in "--record rec.txt" "--record=rec.txt"; do
  rm -f "$work/caller/rec.txt"
  # shellcheck disable=SC2086  # the form is two words or one on purpose
  (cd "$work/caller" && XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config \
    "$prefix/bin/bomp-launch" --headless --input sub/play.txt $form) >"$work/launch.log" 2>&1 ||
    fail "bomp-launch $form with relative names failed: $(cat "$work/launch.log")"
  grep -q '^at .*key space$\|^at .* down space$' "$work/caller/rec.txt" 2>/dev/null ||
    fail "bomp-launch $form: the recording is not in the caller's directory: $(ls "$work/caller" "$work/data/bomp")"
done
[ ! -e "$work/data/bomp/rec.txt" ] || fail "the recording went to the data directory"
echo "bomp-launch: --input and --record name files of the caller's directory"
echo PASS
