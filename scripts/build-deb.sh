#!/usr/bin/env bash
# Builds the Debian package of BOMP, DIR/bomp_VERSION_ARCH.deb (DIR default
# build-deb/), with dpkg-buildpackage from debian/. Installs what it needs
# first: the packaging tools, the checkers the tests use on the package, and
# the build dependencies debian/control names.
#
# dpkg-buildpackage builds in the tree it is given and writes the package
# beside it, so it gets a copy of the source, DIR/bomp-VERSION/, made afresh
# each time: the source tree is left as it is, and the package, its
# .buildinfo and .changes land in DIR.
#   scripts/build-deb.sh [DIR]      BOMP_JOBS=N: N compile jobs (default: all cores)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$root/build-deb}" && cd "${1:-$root/build-deb}" && pwd)"
jobs="${BOMP_JOBS:-$(nproc)}"

# The names in Build-Depends, without versions and alternatives;
# debhelper-compat comes with debhelper.
build_depends() {
  sed -n '/^Build-Depends:/,/^[A-Z]/p' "$root/debian/control" | sed '1s/^Build-Depends://; /^[A-Z]/d' |
    tr ',' '\n' | sed 's/[(|[<].*//; s/^[[:space:]]*//; s/[[:space:]]*$//' | grep -v '^$\|^debhelper-compat$'
}
source "$root/scripts/lib/install.sh"
mapfile -t needed < <(build_depends)
mapfile -t tools < <(bomp_packages deb)
bomp_install_packages "${tools[@]}" "${needed[@]}"

version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
arch="$(dpkg-architecture -q DEB_HOST_ARCH)"
tree="$out/bomp-$version"
rm -rf "$tree" "$out"/bomp_"$version"_* "$out"/bomp-dbgsym_"$version"_*
mkdir -p "$tree"

# The source as it stands in the working tree: the files git knows and the new
# ones it does not ignore (a tree without git: all but the build directories).
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$tree"
else
  (cd "$root" && tar --exclude='./build*' --exclude='./obj-*' -cf - .) | tar -xf - -C "$tree"
fi

(cd "$tree" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage -us -uc -b)
rm -rf "$tree"

deb="$out/bomp_${version}_${arch}.deb"
[ -f "$deb" ] || { echo "build-deb: no $deb" >&2; exit 1; }
echo "package: $deb ($(stat -c %s "$deb") bytes)"
