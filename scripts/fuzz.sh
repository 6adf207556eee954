#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) in build-fuzz/ and runs
# each of them for a while from its seed corpus in fuzz/corpus/<target>/.
#
#   scripts/fuzz.sh --short          25 s per target (CI)
#   scripts/fuzz.sh --long           600 s per target
#   scripts/fuzz.sh --seconds N      N s per target
#   scripts/fuzz.sh ... TARGET...    only these (score_file parse_number
#                                    val_of_string input_script)
#
# New inputs the fuzzer finds go to build-fuzz/work/<target>/ (not into the
# repository); an input that breaks a target is saved as
# build-fuzz/artifacts/<target>-crash-* (or -timeout-, -oom-, -leak-), replayed
# once with its message shown, and the script exits 1. Keep such an input as
# a regression case by copying it into fuzz/corpus/<target>/ once it is
# fixed: the corpus replays run under the sanitizer build (scripts/sanitize.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=25
targets=()
while (($#)); do
  case "$1" in
    --short) seconds=25 ;;
    --long) seconds=600 ;;
    --seconds) seconds="$2"; shift ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1") ;;
  esac
  shift
done
((${#targets[@]})) || targets=(score_file parse_number val_of_string input_script)

source "$root/scripts/lib/install.sh"
bomp_install build fuzz
build=$root/build-fuzz
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBOMP_FUZZ=ON -DBOMP_SANITIZE=ON -DBOMP_WITH_QT=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null

# Longest input per target: the score reader's field buffer is 32768 bytes,
# so its inputs may run past it.
max_len() { case "$1" in score_file) echo 70000 ;; *) echo 4096 ;; esac; }

mkdir -p "$build/artifacts"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
failed=0
for target in "${targets[@]}"; do
  exe=$build/fuzz/fuzz_$target
  work=$build/work/$target
  mkdir -p "$work"
  echo "== fuzz $target: ${seconds}s"
  log=$build/fuzz-$target.log
  # stderr of the target (each raised error's report) is closed; the fuzzer's
  # and the sanitizers' own reports still come through.
  if "$exe" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 -malloc_limit_mb=512 \
       -max_len="$(max_len "$target")" -close_fd_mask=2 -print_final_stats=1 \
       -artifact_prefix="$build/artifacts/$target-" "$work" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
    echo "   corpus: $(ls "$work" | wc -l) new inputs kept in $work"
  else
    failed=1
    tail -30 "$log"
    for artifact in "$build/artifacts/$target-"*; do
      [ -e "$artifact" ] || continue
      echo "-- replay of $artifact:"
      "$exe" "$artifact" 2>&1 | grep -v '^INFO:' | head -40 || true
    done
  fi
done
exit $failed
