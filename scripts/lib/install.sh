# Installing what the scripts need, sourced by them (bash):
#   bomp_install PURPOSE...        the packages of these purposes (./packages)
#   bomp_install_packages NAME...  these packages
#   bomp_add_deb_src               a deb-src twin of the system's package
#                                  sources, so that `apt-get source` works
#   bomp_apt_get ARG...            apt-get as root, one at a time
# apt-get runs only when something is missing (or the sources changed), as
# root through sudo when the script is not root, and under the lock
# $BOMP_APT_LOCK (/tmp/apt.lock), so that two scripts never run it at once.
# BOMP_APT_ROOT puts apt's configuration under another root (the tests').

bomp_lib="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BOMP_APT_LOCK="${BOMP_APT_LOCK:-/tmp/apt.lock}"
BOMP_APT_ROOT="${BOMP_APT_ROOT:-}"
# Set when the package lists are older than the sources or architectures.
bomp_apt_stale=0

bomp_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

bomp_apt_get() {
  bomp_as_root flock "$BOMP_APT_LOCK" env DEBIAN_FRONTEND=noninteractive apt-get "$@"
}

# The packages of the purposes named, once each; an unknown purpose fails.
bomp_packages() {
  local purpose
  for purpose; do
    if ! grep -q "^$purpose[[:space:]]" "$bomp_lib/packages"; then
      echo "install: no purpose \"$purpose\" in $bomp_lib/packages" >&2
      return 1
    fi
  done
  awk -v purposes=" $* " '{ sub(/#.*/, "") } NF && index(purposes, " " $1 " ") {
    for (i = 2; i <= NF; i++) if (!seen[$i]++) print $i }' "$bomp_lib/packages"
}

bomp_install() {
  local list packages
  list="$(bomp_packages "$@")" || return 1
  mapfile -t packages <<<"$list"
  bomp_install_packages "${packages[@]}"
}

bomp_install_packages() {
  local package missing=()
  bomp_add_architectures "$@"
  for package; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  if ((${#missing[@]})) || ((bomp_apt_stale)); then
    bomp_apt_get update
    bomp_apt_stale=0
  fi
  if ((${#missing[@]})); then
    bomp_apt_get install -y --no-install-recommends "${missing[@]}"
  fi
}

# The foreign architectures that NAME:ARCH packages ask for.
bomp_add_architectures() {
  local package arch
  for package; do
    arch="${package##*:}"
    if [ "$arch" != "$package" ] && [ "$arch" != "$(dpkg --print-architecture)" ] &&
        ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
      bomp_as_root flock "$BOMP_APT_LOCK" dpkg --add-architecture "$arch"
      bomp_apt_stale=1
    fi
  done
}

# Gives every `deb` entry of the system's sources, in /etc/apt/sources.list
# and /etc/apt/sources.list.d/*.list or *.sources, a `deb-src` twin in
# sources.list.d/NAME-src.list or .sources (deb-src.awk), unless one is there
# already: run again, or by another script, it adds nothing.
bomp_add_deb_src() {
  local etc="$BOMP_APT_ROOT/etc/apt" file files=() new into lock
  for file in "$etc/sources.list" "$etc"/sources.list.d/*.list "$etc"/sources.list.d/*.sources; do
    if [ -f "$file" ]; then files+=("$file"); fi
  done
  ((${#files[@]})) || return 0
  # The lock keeps another script from adding the same twins meanwhile. It
  # is made by root, as apt-get's flock would make it: in /tmp a lock file
  # of another owner may not be opened with O_CREAT (fs.protected_regular).
  if [ ! -e "$BOMP_APT_LOCK" ]; then bomp_as_root flock "$BOMP_APT_LOCK" true; fi
  exec {lock}<"$BOMP_APT_LOCK"
  flock "$lock"
  new="$(mktemp -d)"
  awk -v out="$new" -f "$bomp_lib/deb-src.awk" "${files[@]}"
  for file in "$new"/*; do
    [ -e "$file" ] || continue
    into="$etc/sources.list.d/${file##*/}"
    # A stanza appended to a deb822 file starts after a blank line.
    if [[ -s $into && $into == *.sources ]]; then printf '\n' >"$new/.text"; else : >"$new/.text"; fi
    cat "$file" >>"$new/.text"
    if [ -w "$etc/sources.list.d" ]; then cat "$new/.text" >>"$into"; else bomp_as_root tee -a "$into" <"$new/.text" >/dev/null; fi
    echo "install: added deb-src entries to $into"
    bomp_apt_stale=1
  done
  rm -rf "$new"
  exec {lock}<&-
  # Entries added by an earlier run that ended before the lists were updated.
  if ! compgen -G "$BOMP_APT_ROOT/var/lib/apt/lists/*_Sources*" >/dev/null; then bomp_apt_stale=1; fi
}
