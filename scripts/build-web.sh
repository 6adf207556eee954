#!/usr/bin/env bash
# Builds BOMP as a static web site into DIR (default build-web/): index.html
# and the files it loads (the WebAssembly module, its loader, the fonts cut
# down to the characters the program draws, their licence, the icons, the
# web app manifest and the service worker), each with a gzip-compressed copy
# beside it. Installs what it needs first (Debian's emscripten and nodejs, the
# IPA fonts, fonttools, dpkg-dev for the FreeType source) and builds FreeType
# from Debian's source package with Emscripten. What the build keeps between
# runs is in CACHE (default DIR-cache/ beside DIR, or $BOMP_WEB_CACHE), so
# that DIR holds the site only.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$root/build-web}" && cd "${1:-$root/build-web}" && pwd)"
cache="${BOMP_WEB_CACHE:-$out-cache}"
jobs="${BOMP_JOBS:-6}"
freetype_version="2.12.1+dfsg-5+deb12u4"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

packages=(emscripten nodejs dpkg-dev cmake python3 python3-fonttools fonts-ipafont-mincho fonts-ipafont-gothic)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
need_update=${#missing[@]}

# apt-get source needs a deb-src entry: a copy of the system's own entries.
src_list=/etc/apt/sources.list.d/debian-src.sources
if ! grep -rqs '^Types: *deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  system_list=/etc/apt/sources.list.d/debian.sources
  if [ -f "$system_list" ]; then
    sed 's/^Types: *deb$/Types: deb-src/' "$system_list" | $sudo tee "$src_list" >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo tee /etc/apt/sources.list.d/debian-src.list >/dev/null
  fi
  need_update=1
fi
if [ "$need_update" -gt 0 ]; then
  $sudo apt-get update
fi
if ((${#missing[@]})); then
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Debian's emscripten runs its tools with the machine's node; a node that is
# not Debian's own does not find Debian's acorn without this.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Builds before this layout kept the cache inside the site.
if [ -d "$out/cache" ] && [ ! -e "$cache" ]; then
  mv "$out/cache" "$cache"
  # CMake's build trees remember the folder they were made in: start them anew.
  rm -rf "$cache/bomp-build" "$cache/freetype-build"
fi
rm -rf "$out/cache"
mkdir -p "$cache"
export EMCC_CORES="$jobs"

# FreeType from its Debian source package, built once as a static library;
# the pinned version names the directories, so a new pin builds anew.
ft_src_dir="$cache/freetype-src-$freetype_version"
ft_prefix="$cache/freetype-$freetype_version"
if [ ! -f "$ft_prefix/lib/libfreetype.a" ]; then
  if [ ! -f "$ft_src_dir/.unpacked" ]; then
    rm -rf "$ft_src_dir"
    mkdir -p "$ft_src_dir"
    (cd "$ft_src_dir" && apt-get source --only-source "freetype=$freetype_version")
    touch "$ft_src_dir/.unpacked"
  fi
  ft_tree="$(find "$ft_src_dir" -maxdepth 1 -mindepth 1 -type d -name 'freetype-*' | head -n 1)"
  rm -rf "$cache/freetype-build"
  emcmake cmake -S "$ft_tree" -B "$cache/freetype-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$ft_prefix" -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >/dev/null
  cmake --build "$cache/freetype-build" -j "$jobs"
  cmake --install "$cache/freetype-build" >/dev/null
fi

# BOMP itself.
emcmake cmake -S "$root" -B "$cache/bomp-build" -DCMAKE_BUILD_TYPE=Release -DBOMP_WEB=ON \
  -DBOMP_WITH_QT=OFF -DBUILD_TESTING=OFF -DBOMP_FREETYPE_PREFIX="$ft_prefix" >/dev/null
cmake --build "$cache/bomp-build" -j "$jobs" --target bomp_web write_icons

# The site, made anew: what an earlier build left is not published. A
# directory holding anything but a site of this build is left alone.
site="$out"
web="$root/src/platform/backends/web/site"
if [ -n "$(ls -A "$site")" ] && [ ! -f "$site/bomp.wasm" ]; then
  echo "build-web: $site holds other files than a BOMP site; give an empty or new directory" >&2
  exit 1
fi
find "$site" -mindepth 1 -delete
mkdir -p "$site/fonts" "$site/icons"
cp "$cache/bomp-build/bomp.js" "$cache/bomp-build/bomp.wasm" "$site/"
cp "$web/index.html" "$web/page.js" "$web/page.css" "$web/storage.js" "$web/loader.js" "$web/sw.js" \
  "$web/view.js" "$web/touch.js" "$web/manifest.webmanifest" "$site/"
# The fonts hold the characters the program can draw (scripts/web_fonts.py),
# cut with Debian's fonttools: Debian's own python3, which another python3
# first on PATH may not be.
# Cut fonts are fonts of their own under the IPA Font License, under names
# of their own (web_fonts.py FACES), with the licence and a note that says
# how they were made and how to put the original fonts in their place.
for full in /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf; do
  cut=$(/usr/bin/python3 "$root/scripts/web_fonts.py" subset "$full" "$site/fonts")
  /usr/bin/python3 "$root/scripts/web_fonts.py" check "$full" "$cut"
done
# The IPA Font License itself, as Debian ships it in the copyright file.
cp /usr/share/doc/fonts-ipafont-gothic/copyright "$site/fonts/copyright"
cp /usr/share/doc/fonts-ipafont-gothic/Readme_IPAfont00303.txt "$site/fonts/"
cp "$web/fonts-README.txt" "$site/fonts/README.txt"
# The program's icon for the tab and the home screen, drawn by its own code.
node "$cache/bomp-build/write_icons.js" "$site/icons" 32 192 512
# The service worker's version and the loader's sizes; the compressed copies.
python3 "$root/scripts/web_site.py" "$site"
echo "site: $site"
