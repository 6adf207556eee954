#!/usr/bin/env bash
# Installs what is needed, builds BOMP and starts the game in its window, in
# the player's data directory (where "score" and the F12 shots go); files
# named on the command line are taken from the directory it was started in.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target bomp
cd "$caller" && exec sh "$OLDPWD/build/bomp-launch" "$@"
