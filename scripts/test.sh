#!/usr/bin/env bash
# Installs what is needed, builds BOMP and its tests, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
# The web page, built with Emscripten and tested in headless Chromium.
scripts/test-web.sh build-web build/bomp
