#!/usr/bin/env bash
# Cross-builds the native 32-bit Windows version of BOMP into DIR (default
# build-windows/): bomp.exe, bomperrtext.dll, the tests, bomp-windows.zip and
# bomp-setup.exe. Installs what it needs, idempotently, as setup.sh does, and
# builds FreeType, zlib and libpng for the target from their Debian source
# packages (pinned versions) into DIR/deps.
#   scripts/build-windows.sh [DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$(mkdir -p "${1:-$root/build-windows}" && cd "${1:-$root/build-windows}" && pwd)"
jobs="${BOMP_JOBS:-$(nproc)}"
((jobs > 6)) && jobs=6

# Source versions, pinned: FreeType is the one the Linux build links against, so
# glyphs match; zlib and libpng from the main suite (their sources are there).
freetype_version="2.12.1+dfsg-5+deb12u4"
zlib_version="1:1.2.13.dfsg-1"
libpng_version="1.6.39-2+deb12u5"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# --- packages -----------------------------------------------------------------
packages=(
  cmake dpkg-dev make
  g++  # the build machine's compiler, for the icon tool the build runs
  gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  wine wine32:i386 nsis zip googletest
  fonts-ipafont-mincho fonts-ipafont-gothic
  locales  # the Japanese locale the tests make for Wine
  python3 unzip  # the tests of the packages
)
need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
  need_update=1
fi
# Source packages come from a deb-src entry beside the system's own entry.
system_sources=/etc/apt/sources.list.d/debian.sources
source_sources=/etc/apt/sources.list.d/debian-src.sources
if [ -f "$system_sources" ] && [ ! -f "$source_sources" ]; then
  sed 's/^Types: deb$/Types: deb-src/' "$system_sources" | $sudo tee "$source_sources" >/dev/null
  need_update=1
elif [ ! -f "$system_sources" ] && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo tee -a /etc/apt/sources.list >/dev/null
  need_update=1
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((need_update)) || ((${#missing[@]})); then
  $sudo apt-get update
fi
if ((${#missing[@]})); then
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# --- target libraries from Debian sources ---------------------------------------
deps="$dir/deps"
prefix="$deps/prefix"
toolchain="$root/cmake/toolchain-mingw-i686.cmake"
mkdir -p "$deps/src" "$prefix"

fetch_source() {  # package version -> prints the unpacked directory
  local package="$1" version="$2" upstream
  upstream="${version#*:}"
  upstream="${upstream%-*}"


  local unpacked="$deps/src/$package-$upstream"
  if [ ! -f "$unpacked/.bomp-fetched" ]; then
    rm -rf "$unpacked"
    (cd "$deps/src" && apt-get source --only-source "$package=$version" >/dev/null)
    touch "$unpacked/.bomp-fetched"
  fi
  echo "$unpacked"
}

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

zlib_source="$(fetch_source zlib "$zlib_version")"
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
libpng_source="$(fetch_source libpng1.6 "$libpng_version")"
build_library libpng "$libpng_source" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix"
freetype_source="$(fetch_source freetype "$freetype_version")"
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
