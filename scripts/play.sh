#!/usr/bin/env bash
# Installs what is needed, builds BOMP and starts the game in its window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target bomp
mkdir -p "${XDG_DATA_HOME:-$HOME/.local/share}/bomp"
cd "${XDG_DATA_HOME:-$HOME/.local/share}/bomp" && exec "$OLDPWD/build/bomp" "$@"
