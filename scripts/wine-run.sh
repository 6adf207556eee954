#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of its own, quietly and with a
# UTF-8 locale: wine-run.sh --prefix DIR PROGRAM.exe [ARGS...]
# Wine passes the program's exit code and its standard streams through.
# BOMP_WINE_LOCALE names another UTF-8 locale (ja_JP.UTF-8: code page 932;
# with LOCPATH where the system has not made it).
# Shortcuts the programs make stay in the prefix: no menu entries or
# desktop files for the Linux desktop (winemenubuilder off).
set -euo pipefail
if [ "${1:-}" = "--prefix" ]; then
  export WINEPREFIX="$2"
  shift 2
fi
: "${WINEPREFIX:?set WINEPREFIX or pass --prefix DIR}"
export WINEPREFIX WINEDEBUG=-all LC_ALL="${BOMP_WINE_LOCALE:-C.UTF-8}" WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
exec wine "$@"
