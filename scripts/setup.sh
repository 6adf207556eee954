#!/usr/bin/env bash
# Installs, idempotently, the Debian packages of the purposes named in
# scripts/lib/packages (default: building, playing in a window and testing
# BOMP on Linux, fuzzing included). Runs apt-get only when something is
# missing, one apt-get at a time (/tmp/apt.lock).
#   scripts/setup.sh [PURPOSE...]
set -euo pipefail
source "$(dirname "$0")/lib/install.sh"
(($#)) || set -- build desktop tests fuzz
bomp_install "$@"
