#!/usr/bin/env bash
# Installs, idempotently, every Debian package that building, playing and
# testing BOMP needs, or the packages named on its command line. Runs apt-get
# only when something is missing, one apt-get at a time (/tmp/apt.lock).
#   scripts/setup.sh [PACKAGE...]
set -euo pipefail

packages=("$@")
((${#packages[@]})) || packages=(
  build-essential cmake pkg-config git
  qt6-base-dev libgl-dev libxkbcommon-dev libxcb1-dev libxcb-shm0-dev
  libfreetype-dev libfontconfig-dev libpng-dev
  fonts-ipafont-mincho fonts-ipafont-gothic
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb openbox xdotool xclip x11-utils imagemagick
  strace time
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo flock /tmp/apt.lock apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo flock /tmp/apt.lock \
    apt-get install -y --no-install-recommends "${missing[@]}"
fi
