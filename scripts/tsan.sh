#!/usr/bin/env bash
# Builds the ThreadSanitizer tree and runs the tests labelled "tsan" (the
# lock-free ring and threading stress tests).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
MARLEVO_TARGET=marlevo_tsan_tests bash "$ROOT/scripts/build.sh" tsan
cd "$ROOT/build/tsan"
ctest -L tsan --output-on-failure
