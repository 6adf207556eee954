#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer
# (-DBOMP_SANITIZE=ON) in build-asan/, runs every CTest test under them (the
# fuzz corpora are replayed there too), then a soak of headless plays in one
# run of the game under LeakSanitizer.
#
#   scripts/sanitize.sh                 build, all tests, soak of 10 plays
#   scripts/sanitize.sh --plays N       soak of N plays
#   scripts/sanitize.sh --soak-only     no tests (the build is still brought up to date)
#
# Any sanitizer report fails the run: UBSan stops at its first report, ASan at
# its first error, LeakSanitizer turns the exit code of a leaking process into
# 23. Leaks of third-party libraries (fontconfig's configuration, D-Bus under
# Qt) are suppressed by name in tests/reliability/lsan.supp, nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

plays=10
tests=1
while (($#)); do
  case "$1" in
    --plays) plays="$2"; shift ;;
    --soak-only) tests=0 ;;
    -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
    *) echo "sanitize.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

source "$root/scripts/lib/install.sh"
bomp_install build desktop tests
build=$root/build-asan
jobs=$(nproc)
# The benchmarks are left out: they time the optimised build.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOMP_SANITIZE=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
cmake --build "$build" -j"$jobs" >/dev/null

# Whole malloc stacks, so that suppressions can name the function inside the
# library that made the block (the fast unwinder stops in libraries built
# without frame pointers).
# The shell tests' time limits (tests/support/lib.bash) stretched for the
# slower sanitized build.
export BOMP_TEST_TIME_SCALE=3
export ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1:check_initialization_order=1
export LSAN_OPTIONS=suppressions=$root/tests/reliability/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

if ((tests)); then
  # The kill and close runs test what a killed or closed process leaves on
  # disk, not its memory; the optimised build runs them.
  echo "== every test under ASan + UBSan (but the kill and close runs)"
  ctest --test-dir "$build" --output-on-failure -j"$jobs" -E 'kill_during_plays|close_at_random'
fi

echo "== soak: $plays headless plays in one run under LeakSanitizer"
if ! compgen -G "$root/src/game/*.cpp" >/dev/null; then
  echo "soak skipped: the game is not in this tree"
  exit 0
fi
source "$root/tests/reliability/lib.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
score_table 0 0 0 >"$dir/score"
play_script "$plays" >"$dir/input.txt"
status=0
(cd "$dir" && XDG_CONFIG_HOME="$dir/config" "$build/bomp" --headless --input input.txt) \
  >"$dir/out.txt" 2>&1 || status=$?
if ((status != 0)) || grep -q 'Sanitizer' "$dir/out.txt"; then
  cat "$dir/out.txt"
  echo "soak: the run exited with $status or a sanitizer spoke" >&2
  exit 1
fi
if [ -e "$dir/config/bomp/runtime.ini" ]; then
  cat "$dir/out.txt" "$dir/config/bomp/runtime.ini"
  echo "soak: the run raised a run-time error" >&2
  exit 1
fi
if ! is_complete_table "$dir/score" || [ "$(first_line "$dir/score")" = "0,0,0" ]; then
  echo "soak: the score file was not rewritten whole" >&2
  exit 1
fi
echo "soak: $plays plays, exit 0, no sanitizer report, score file $(first_line "$dir/score")"
