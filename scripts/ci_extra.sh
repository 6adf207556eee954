#!/usr/bin/env bash
# The reliability part of continuous integration, after scripts/test.sh (whose
# CTest run already holds the fault tests of tests/reliability/):
#   1. every test again under AddressSanitizer + UndefinedBehaviorSanitizer,
#      the fuzz corpora replayed, and a soak of headless plays under
#      LeakSanitizer (scripts/sanitize.sh, build-asan/);
#   2. a short run of each fuzz target (scripts/fuzz.sh --short, build-fuzz/).
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
scripts/sanitize.sh
echo "== sanitizers: $((SECONDS - start)) s"
mark=$SECONDS
scripts/fuzz.sh --short
echo "== fuzzing: $((SECONDS - mark)) s; reliability CI in all: $((SECONDS - start)) s"
