#!/usr/bin/env bash
# Builds BOMP as a static web site into DIR (default build-web/): index.html
# and the files it loads (the WebAssembly module, its loader, the fonts cut
# down to the characters the program draws, their licence, the icons, the
# web app manifest and the service worker), each with a gzip-compressed copy
# beside it. Installs what it needs first (Debian's emscripten and nodejs, the
# IPA fonts, fonttools, dpkg-dev for the FreeType source) and builds FreeType
# with Emscripten from Debian's source package, at the version scripts/pins
# names. What the build keeps between runs is in CACHE (default DIR-cache/
# beside DIR, or $BOMP_WEB_CACHE), so that DIR holds the site only.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$root/build-web}" && cd "${1:-$root/build-web}" && pwd)"
cache="${BOMP_WEB_CACHE:-$out-cache}"
jobs="${BOMP_JOBS:-6}"

source "$root/scripts/lib/install.sh"
source "$root/scripts/lib/sources.sh"
bomp_add_deb_src
bomp_install web

# Debian's emscripten runs its tools with the machine's node; a node that is
# not Debian's own does not find Debian's acorn without this.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Builds before this layout kept the cache inside the site.
if [ -d "$out/cache" ] && [ ! -e "$cache" ]; then
  mv "$out/cache" "$cache"
  # CMake's build trees remember the folder they were made in: start them anew.
  rm -rf "$cache/bomp-build"
fi
rm -rf "$out/cache"
mkdir -p "$cache"
export EMCC_CORES="$jobs"

# FreeType from its Debian source package (scripts/pins), built once as a
# static library, and anew when its pin changes. Earlier layouts of the cache
# kept it in folders named freetype-*.
rm -rf "$cache"/freetype-*
freetype="$cache/freetype"
bomp_pinned_folder "$freetype" freetype
if [ ! -f "$freetype/prefix/lib/libfreetype.a" ]; then
  ft_tree="$(bomp_fetch_source "$freetype/src" freetype)"
  rm -rf "$freetype/build"
  emcmake cmake -S "$ft_tree" -B "$freetype/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$freetype/prefix" -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >/dev/null
  cmake --build "$freetype/build" -j "$jobs"
  cmake --install "$freetype/build" >/dev/null
fi

# BOMP itself.
emcmake cmake -S "$root" -B "$cache/bomp-build" -DCMAKE_BUILD_TYPE=Release -DBOMP_WEB=ON \
  -DBOMP_WITH_QT=OFF -DBUILD_TESTING=OFF -DBOMP_FREETYPE_PREFIX="$freetype/prefix" >/dev/null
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
