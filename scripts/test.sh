#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs the whole suite.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/setup.sh"
# No toolkit library may include a header of a library above it.
bash "$ROOT/scripts/include-graph.sh" --check
mkdir -p "$ROOT/build"
start=$(date +%s)
bash "$ROOT/scripts/build.sh" test
echo "test.sh: build took $(( $(date +%s) - start )) s"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$ROOT/build/test"
start=$(date +%s)
# The soak and the TSan-only stress tests have their own labels and run elsewhere.
ctest --output-on-failure -j "$(nproc)" --timeout 900 -LE 'soak|tsan' "$@"
echo "test.sh: tests took $(( $(date +%s) - start )) s"
