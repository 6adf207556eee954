# Debian source packages at the versions scripts/pins names, and folders
# built from them that know which versions they were built from; sourced by
# the Windows and web builds (bash):
#   bomp_pin PACKAGE                 prints PACKAGE=VERSION, as pinned
#   bomp_pinned_folder DIR PACKAGE...
#                                    keeps DIR when it was made from the pins
#                                    of PACKAGEs as they are; otherwise
#                                    empties it, so that what it held is built
#                                    anew, and records them in DIR/pins
#   bomp_fetch_source DIR PACKAGE    unpacks the pinned source into DIR once;
#                                    prints the folder it is in
# BOMP_PINS names another file of pins (the tests').

BOMP_PINS="${BOMP_PINS:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/pins}"

bomp_pin() {
  local line
  line="$(awk -F= -v package="$1" '$1 == package' "$BOMP_PINS")"
  if [ -z "$line" ]; then
    echo "sources: no pin for $1 in $BOMP_PINS" >&2
    return 1
  fi
  echo "$line"
}

bomp_pinned_folder() {
  local dir="$1" package pins=()
  shift
  for package; do pins+=("$(bomp_pin "$package")") || return 1; done
  if [ -f "$dir/pins" ] && [ "$(cat "$dir/pins")" = "$(printf '%s\n' "${pins[@]}")" ]; then
    return 0
  fi
  if [ -e "$dir" ]; then
    echo "sources: $dir was not built from ${pins[*]}: it is built anew"
  fi
  rm -rf "${dir:?}"
  mkdir -p "$dir"
  printf '%s\n' "${pins[@]}" >"$dir/pins"
}

bomp_fetch_source() {
  local dir="$1" pin version unpacked
  pin="$(bomp_pin "$2")" || return 1
  version="${pin#*=}"
  version="${version#*:}"
  unpacked="$dir/$2-${version%-*}"
  if [ ! -f "$unpacked/.bomp-fetched" ]; then
    rm -rf "$unpacked"
    mkdir -p "$dir"
    (cd "$dir" && apt-get source --only-source "$pin" >/dev/null)
    touch "$unpacked/.bomp-fetched"
  fi
  echo "$unpacked"
}
