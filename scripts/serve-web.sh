#!/usr/bin/env bash
# Serves the web site built by scripts/build-web.sh on 127.0.0.1 for local
# play: scripts/serve-web.sh [DIR] [PORT] (defaults build-web/ and 8000). The
# files go gzip-compressed to a browser that takes it (scripts/web_server.py).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build-web}"
port="${2:-8000}"
if [ ! -f "$dir/index.html" ]; then
  echo "serve-web: no site in $dir; build it with scripts/build-web.sh" >&2
  exit 1
fi
exec python3 "$root/scripts/web_server.py" "$dir" "$port"
