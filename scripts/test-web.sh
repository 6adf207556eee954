#!/usr/bin/env bash
# Builds the web site and tests it in headless Chromium beside the Linux
# build: scripts/test-web.sh [SITE_DIR [BOMP]] (defaults build-web/ and
# build/bomp, which scripts/test.sh builds first).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
site="${1:-$root/build-web}"
bomp="${2:-$root/build/bomp}"

if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q 'install ok installed'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends chromium
fi

"$root/scripts/build-web.sh" "$site"
python3 "$root/tests/web/test_web.py" "$site" "$bomp"
python3 "$root/tests/web/test_web_load.py" "$site" "$bomp"
