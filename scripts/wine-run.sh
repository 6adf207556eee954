#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of its own, quietly and with a
# UTF-8 locale: wine-run.sh --prefix DIR PROGRAM.exe [ARGS...]
# Wine passes the program's exit code and its standard streams through.
set -euo pipefail
if [ "${1:-}" = "--prefix" ]; then
  export WINEPREFIX="$2"
  shift 2
fi
: "${WINEPREFIX:?set WINEPREFIX or pass --prefix DIR}"
export WINEPREFIX WINEDEBUG=-all LC_ALL=C.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
