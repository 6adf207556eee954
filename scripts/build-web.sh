#!/usr/bin/env bash
# Builds BOMP as a static web site into DIR (default build-web/): index.html
# and the files it loads (the WebAssembly module, its loader, the fonts and
# their licence). Installs what it needs first (Debian's emscripten and
# nodejs, the IPA fonts, dpkg-dev for the FreeType source) and builds FreeType
# from Debian's source package with Emscripten, cached in DIR.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$root/build-web}" && cd "${1:-$root/build-web}" && pwd)"
jobs="${BOMP_JOBS:-6}"
freetype_version="2.12.1+dfsg-5+deb12u4"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

packages=(emscripten nodejs dpkg-dev cmake python3 fonts-ipafont-mincho fonts-ipafont-gothic)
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
cache="$out/cache"
mkdir -p "$cache"
export EMCC_CORES="$jobs"

# FreeType from its Debian source package, built once as a static library.
ft_src_dir="$cache/freetype-src"
ft_prefix="$cache/freetype"
if [ ! -f "$ft_prefix/lib/libfreetype.a" ]; then
  if [ ! -f "$ft_src_dir/.unpacked-$freetype_version" ]; then
    rm -rf "$ft_src_dir"
    mkdir -p "$ft_src_dir"
    (cd "$ft_src_dir" && apt-get source --only-source "freetype=$freetype_version")
    touch "$ft_src_dir/.unpacked-$freetype_version"
  fi
  ft_tree="$(find "$ft_src_dir" -maxdepth 1 -mindepth 1 -type d -name 'freetype-*' | head -n 1)"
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
cmake --build "$cache/bomp-build" -j "$jobs" --target bomp_web

# The site.
site="$out"
mkdir -p "$site/fonts"
cp "$cache/bomp-build/bomp.js" "$cache/bomp-build/bomp.wasm" "$site/"
cp "$root/src/platform/web/site/index.html" "$root/src/platform/web/site/page.js" \
  "$root/src/platform/web/site/page.css" "$site/"
cp /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$site/fonts/"
cp /usr/share/doc/fonts-ipafont-gothic/copyright "$site/fonts/copyright"
cp /usr/share/doc/fonts-ipafont-gothic/Readme_IPAfont00303.txt "$site/fonts/"
# The IPA Font License itself, as Debian ships it in the copyright file.
echo "site: $site"
