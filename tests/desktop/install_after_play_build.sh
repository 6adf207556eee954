#!/bin/bash
# Building only the game (what scripts/play.sh builds) builds everything the
# install puts in place: with the desktop module, the error-message library
# and the icons gone from the build, `cmake --build --target bomp` makes them
# again and `cmake --install` then installs every file.
# Usage: install_after_play_build.sh PATH-TO-BOMP TESTS-DIR
source "$(dirname "$0")/xsession.bash"
need cmake
build=$(dirname "$bomp")
library=$(find "$build" -name libbomperrtext.so -type f | head -n 1)
[ -n "$library" ] || fail "no libbomperrtext.so in the build"
module=$build/libbomp-desktop.so
[ -f "$module" ] || fail "no libbomp-desktop.so in the build"
icons=$build/icons
mkdir -p "$work/aside"
mv "$library" "$module" "$work/aside/"
[ -d "$icons" ] && mv "$icons" "$work/aside/icons"
restore() {  # puts back what the build could not make again
  [ -e "$library" ] || mv "$work/aside/libbomperrtext.so" "$library"
  [ -e "$module" ] || mv "$work/aside/libbomp-desktop.so" "$module"
  [ -e "$icons" ] || { [ -d "$work/aside/icons" ] && mv "$work/aside/icons" "$icons"; }
  cleanup
}
trap restore EXIT

cmake --build "$build" --target bomp >"$work/build.log" 2>&1 || fail "building bomp failed: $(tail "$work/build.log")"
[ -s "$library" ] || fail "building bomp did not make libbomperrtext.so"
[ -s "$module" ] || fail "building bomp did not make libbomp-desktop.so"
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install after building bomp failed: $(tail -n 5 "$work/install.log")"
for file in bin/bomp lib/bomp/libbomp-desktop.so lib/bomp/libbomperrtext.so \
    share/icons/hicolor/16x16/apps/bomp.png share/icons/hicolor/scalable/apps/bomp.svg; do
  [ -s "$work/prefix/$file" ] || fail "not installed: $file"
done
echo "building bomp alone, then installing: every file in place"
echo PASS
