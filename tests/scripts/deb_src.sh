#!/usr/bin/env bash
# bomp_add_deb_src (scripts/lib/install.sh) on apt configurations made in a
# temporary root: Debian's deb822 file, the one-line form, both at once, what
# earlier runs left, a source with a twin already. After the first run apt
# itself (apt-get indextargets, no network) must see one source index for
# every package index; a second run must change nothing.
#   deb_src.sh SCRIPTS_DIR
set -euo pipefail
scripts="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export BOMP_APT_LOCK="$work/apt.lock"
: >"$BOMP_APT_LOCK"
source "$scripts/lib/install.sh"
failed=0
fail() { echo "FAIL $case: $*"; failed=1; }

debian_sources='Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main'
security_twin='Types: deb-src
URIs: http://deb.debian.org/debian-security/
Suites: bookworm-security
Components: main'

put() { printf '%s\n' "$2" >"$root/etc/apt/$1"; }
# Each case writes a configuration and names the files the first run adds.
deb822() { put sources.list.d/debian.sources "$debian_sources"; added=sources.list.d/debian-src.sources; }
one_line() {
  put sources.list '# deb-src http://deb.debian.org/debian bookworm main
deb http://deb.debian.org/debian bookworm main contrib
deb [arch=amd64 signed-by=/usr/share/keyrings/k.gpg] http://example.org/apt stable main # extra'
  added=sources.list.d/sources-src.list
}
both_forms() {
  put sources.list 'deb http://example.org/apt stable main'
  put sources.list.d/debian.sources "$debian_sources"
  added="sources.list.d/debian-src.sources sources.list.d/sources-src.list"
}
one_source_in_both_forms() {
  put sources.list 'deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main'
  put sources.list.d/debian.sources "$debian_sources"
  added="sources.list.d/debian-src.sources sources.list.d/sources-src.list"
}
twins_made_before() {
  put sources.list.d/debian.sources "$debian_sources"
  put sources.list.d/debian-src.list 'deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main'
}
one_twin_missing() {
  put sources.list.d/debian.sources "$debian_sources"
  put sources.list.d/security-src.sources "$security_twin"
  added=sources.list.d/debian-src.sources
}
appended_to_a_twin() {
  put sources.list.d/debian.sources "$debian_sources"
  put sources.list.d/debian-src.sources "$security_twin"
}
both_types_and_disabled() {
  put sources.list.d/own.sources 'Types: deb deb-src
URIs: http://example.org/apt
Suites: stable
Components: main

Enabled: no
Types: deb
URIs: http://example.org/off
Suites: stable
Components: main'
}

listing() { (cd "$root/etc/apt" && find . -type f | sort | xargs sha256sum); }
# The index targets apt would fetch: "Packages URI" and "Sources URI" of the
# same suite and component, with "configured multiple times" warnings.
targets() {
  { apt-get -o Dir="$root" -o Dir::Etc="$root/etc/apt" -o Dir::State::Lists="$root/lists" \
    -o APT::Architectures::=amd64 -o APT::Architecture=amd64 indextargets --no-release-info \
    --format '$(CREATED_BY) $(URI)' 2>&1 || true; } | sed 's|/binary-[^/]*/Packages$||; s|/source/Sources$||' | sort
}

for case in deb822 one_line both_forms one_source_in_both_forms twins_made_before one_twin_missing \
    appended_to_a_twin both_types_and_disabled; do
  root="$work/$case"
  mkdir -p "$root/etc/apt/sources.list.d" "$root/lists"
  added=""
  $case
  before="$(cd "$root/etc/apt" && find . -type f | sort)"

  BOMP_APT_ROOT="$root" bomp_add_deb_src >"$root/first.log"
  new="$(cd "$root/etc/apt" && find . -type f | sort | comm -13 <(echo "$before") - | sed 's|^\./||' | paste -sd ' ' -)"
  [ "$new" = "$added" ] || fail "added \"$new\", not \"$added\""
  targets >"$root/targets"
  if grep -q '^W: Target Sources .*multiple times' "$root/targets"; then
    fail "a source index configured twice: $(grep -m1 '^W: Target Sources ' "$root/targets")"
  fi
  if grep '^E:' "$root/targets"; then fail "apt could not read the configuration"; fi
  packages="$(sed -n 's/^Packages //p' "$root/targets" | sort -u)"
  sources="$(sed -n 's/^Sources //p' "$root/targets" | sort -u)"
  [ -n "$packages" ] && [ "$packages" = "$sources" ] ||
    fail "the package indexes: $(echo $packages); the source indexes: $(echo $sources)"

  after="$(listing)"
  BOMP_APT_ROOT="$root" bomp_add_deb_src >"$root/second.log"
  [ "$(listing)" = "$after" ] && [ ! -s "$root/second.log" ] ||
    fail "the second run changed the configuration: $(cat "$root/second.log")"
  echo "$case: $(grep -c . "$root/first.log" || true) files written to, new: ${new:-none}"
done
exit $failed
