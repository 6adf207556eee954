#!/usr/bin/env bash
# Builds the web site and tests it in headless Chromium beside the Linux
# build: scripts/test-web.sh [SITE_DIR [BOMP]] (defaults build-web/ and
# build/bomp, which scripts/test.sh builds first).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
site="${1:-$root/build-web}"
bomp="${2:-$root/build/bomp}"

source "$root/scripts/lib/install.sh"
bomp_install web-tests

"$root/scripts/build-web.sh" "$site"
python3 "$root/tests/web/test_web.py" "$site" "$bomp"
python3 "$root/tests/web/test_web_load.py" "$site" "$bomp"
