#!/usr/bin/env bash
# Checks that the code keeps to its layers:
#   platform < errors < data < screen < frame < game < the executable
# A file includes headers of its own layer and of the layers below it only.
# Outside src/platform/ no file includes an operating-system, toolkit or
# font-library header nor reads the environment. Build-time tools under
# src/tools/ are exempt. Tests, benchmarks and fuzz targets keep to the layer
# they exercise (their includes are checked; they may use the system freely).
# Usage: check_layers.sh [SOURCE_DIR]; exits 1 and lists each breach.
set -uo pipefail
cd "${1:-$(dirname "$0")/..}" || exit 2

declare -A rank_of=([platform]=0 [errors]=1 [data]=2 [screen]=3 [frame]=4 [game]=5 [executable]=6)

# The layer a file belongs to, or nothing when it is not checked.
layer_of() {
  case $1 in
    src/tools/*) ;;
    src/main.cpp) echo executable ;;
    src/*/*) echo "${1#src/}" | cut -d/ -f1 ;;
    tests/support/*) echo errors ;;
    tests/reliability/* | tests/game/* | fuzz/*) echo game ;;
    tests/*/*) echo "${1#tests/}" | cut -d/ -f1 ;;
    bench/text_*) echo screen ;;
    bench/*_*) basename "$1" | cut -d_ -f1 ;;
  esac
}

system_headers='^[[:space:]]*#[[:space:]]*include[[:space:]]*(<(unistd\.h|sys/|fcntl\.h|dlfcn\.h|iconv\.h|png\.h|ft2build\.h|fontconfig/|Q[A-Za-z]*>|Qt[A-Za-z]*/|windows\.h|emscripten|filesystem>|fstream>)|FT_[A-Z_]+_H)'
environment='(^|[^A-Za-z0-9_])(getenv|secure_getenv|environ)([^A-Za-z0-9_]|$)'

breaches=0
breach() {
  echo "$1: $2"
  breaches=$((breaches + 1))
}

while IFS= read -r file; do
  layer=$(layer_of "$file")
  [[ -z $layer ]] && continue
  rank=${rank_of[$layer]:-}
  [[ -z $rank ]] && continue
  while IFS=: read -r line included; do
    target=${included%%/*}
    target_rank=${rank_of[$target]:-}
    [[ -z $target_rank ]] && continue
    if ((target_rank > rank)); then
      breach "$file:$line" "the $layer layer includes \"$included\" of the higher $target layer"
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$file" |
           sed -E 's/^([0-9]+):.*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1:\2/')
  if [[ $file == src/* && $layer != platform ]]; then
    while IFS= read -r hit; do
      breach "$file:${hit%%:*}" "a system header outside src/platform/: ${hit#*:}"
    done < <(grep -nE "$system_headers" "$file")
    while IFS= read -r hit; do
      breach "$file:${hit%%:*}" "the environment is read outside src/platform/: ${hit#*:}"
    done < <(sed -E 's@//.*$@@' "$file" | grep -nE "$environment")
  fi
done < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)

if ((breaches > 0)); then
  echo "$breaches breach(es) of the layers"
  exit 1
fi
echo "the layers hold"
