#!/usr/bin/env bash
# bomp_pinned_folder (scripts/lib/sources.sh), the decision the Windows and
# web builds take on their cached libraries: a folder built from the pins as
# they are is kept; a changed pin, a pin added to the folder's, or a folder
# of an earlier layout (no record of its pins) is emptied, so that its
# libraries are built anew. No library is built here.
#   pinned_folder.sh SCRIPTS_DIR
set -euo pipefail
scripts="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export BOMP_PINS="$work/pins"
source "$scripts/lib/sources.sh"
failed=0
pins() { printf '# what the builds build from\nfreetype=%s\nzlib=%s\n' "$1" "$2" >"$BOMP_PINS"; }
# Asks for DIR with PACKAGE...; says "kept" when the library built into it
# before is still there, "anew" when it was emptied.
ask() {
  local dir="$work/$1"
  shift
  bomp_pinned_folder "$dir" "$@" >/dev/null
  if [ -f "$dir/lib/libfreetype.a" ]; then echo kept; else echo anew; fi
  mkdir -p "$dir/lib" && touch "$dir/lib/libfreetype.a"
}
expect() {  # WHAT ANSWER DIR PACKAGE...
  local what="$1" answer="$2" got
  shift 2
  got="$(ask "$@")"
  if [ "$got" = "$answer" ]; then echo "ok: $what: $answer"; else echo "FAIL: $what: $got, not $answer"; failed=1; fi
}

pins 2.12.1+dfsg-5+deb12u4 1:1.2.13.dfsg-1
expect "a new folder" anew web freetype
expect "the same pins" kept web freetype
pins 2.12.1+dfsg-5+deb12u4 1:1.2.13.dfsg-2
expect "a pin the folder does not use changed" kept web freetype
pins 2.12.1+dfsg-5+deb12u5 1:1.2.13.dfsg-2
expect "its pin changed" anew web freetype
expect "the changed pin again" kept web freetype
expect "the folder's pins and one more" anew web freetype zlib
mkdir -p "$work/old/lib" && touch "$work/old/lib/libfreetype.a"
expect "a folder with no record of its pins" anew old freetype
[ "$(cat "$work/web/pins")" = "$(printf 'freetype=2.12.1+dfsg-5+deb12u5\nzlib=1:1.2.13.dfsg-2')" ] ||
  { echo "FAIL: the folder records $(cat "$work/web/pins")"; failed=1; }
if (bomp_pinned_folder "$work/web" libpng1.6) 2>/dev/null; then
  echo "FAIL: a package with no pin was taken"; failed=1
fi
[ -f "$work/web/lib/libfreetype.a" ] || { echo "FAIL: a package with no pin emptied the folder"; failed=1; }
exit $failed
