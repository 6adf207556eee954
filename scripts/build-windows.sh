#!/usr/bin/env bash
# Cross-builds the native 32-bit Windows version of BOMP into DIR (default
# build-windows/): bomp.exe, bomperrtext.dll, the tests, bomp-windows.zip and
# bomp-setup.exe. Installs what it needs, idempotently, as setup.sh does, and
# builds FreeType, zlib and libpng for the target from their Debian source
# packages, at the versions scripts/pins names, into DIR/deps (built anew when
# the pins change).
#   scripts/build-windows.sh [DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$(mkdir -p "${1:-$root/build-windows}" && cd "${1:-$root/build-windows}" && pwd)"
jobs="${BOMP_JOBS:-$(nproc)}"
((jobs > 6)) && jobs=6

source "$root/scripts/lib/install.sh"
source "$root/scripts/lib/sources.sh"

bomp_add_deb_src
bomp_install windows

# --- target libraries from Debian sources (scripts/pins) ------------------------
deps="$dir/deps"
prefix="$deps/prefix"
toolchain="$root/cmake/toolchain-mingw-i686.cmake"
bomp_pinned_folder "$deps" freetype zlib libpng1.6
mkdir -p "$deps/src" "$prefix"

build_library() {  # name source-dir cmake-args...
  local name="$1" source="$2"
  shift 2
  [ -f "$deps/$name.built" ] && return 0
  cmake -S "$source" -B "$deps/build-$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DBOMP_WINDOWS_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" >/dev/null
  cmake --build "$deps/build-$name" -j"$jobs" >/dev/null
  cmake --install "$deps/build-$name" >/dev/null
  touch "$deps/$name.built"
}

zlib_source="$(bomp_fetch_source "$deps/src" zlib)"
# zlib: only its static library (Debian's source has no Windows resource file
# for the DLL).
if [ ! -f "$deps/zlib.built" ]; then
  cmake -S "$zlib_source" -B "$deps/build-zlib" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$deps/build-zlib" --target zlibstatic -j"$jobs" >/dev/null
  mkdir -p "$prefix/include" "$prefix/lib"
  cp "$zlib_source/zlib.h" "$deps/build-zlib/zconf.h" "$prefix/include/"
  cp "$deps/build-zlib/libzlibstatic.a" "$prefix/lib/libz.a"
  touch "$deps/zlib.built"
fi
libpng_source="$(bomp_fetch_source "$deps/src" libpng1.6)"
build_library libpng "$libpng_source" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix"
freetype_source="$(bomp_fetch_source "$deps/src" freetype)"
build_library freetype "$freetype_source" -DBUILD_SHARED_LIBS=OFF \
  -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# --- the program, its tests and its packages -------------------------------------
cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBOMP_WINDOWS_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE=Release -DBOMP_WITH_QT=OFF -DBOMP_LIBRARY_SOURCES="$deps/src" >/dev/null
cmake --build "$dir" -j"$jobs"

# The build's own Wine prefix, made once before the tests start in parallel.
if [ ! -f "$dir/wineprefix/system.reg" ]; then
  "$root/scripts/wine-run.sh" --prefix "$dir/wineprefix" wineboot -i >/dev/null 2>&1 || true
  WINEPREFIX="$dir/wineprefix" wineserver -w || true
fi
