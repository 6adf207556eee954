#!/usr/bin/env bash
# Installs what is needed, builds BOMP and its tests, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
# The Debian package: built, checked, installed with apt-get, played from
# /usr/games, purged again.
scripts/test-deb.sh build-deb build/bomp
# The native Windows build, cross-compiled; its tests run under Wine (the
# equivalence test compares bomp.exe with build/bomp above).
scripts/build-windows.sh build-windows
ctest --test-dir build-windows --output-on-failure -j"$(nproc)"
# The web page, built with Emscripten and tested in headless Chromium.
scripts/test-web.sh build-web build/bomp
