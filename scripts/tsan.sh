#!/usr/bin/env bash
# Builds the ThreadSanitizer tree and runs the tests labelled "tsan": the
# lock-free ring and threading stress tests, and the churn soak (the
# application core while an operator changes everything at once) for
# MARLEVO_CHURN_SECONDS seconds (default 600; the suite runs it for 30 in the
# sanitizer build). MARLEVO_JOBS limits the build's jobs as in build.sh.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
MARLEVO_TARGET=marlevo_tsan_tests bash "$ROOT/scripts/build.sh" tsan
cd "$ROOT/build/tsan"
export MARLEVO_CHURN_SECONDS="${MARLEVO_CHURN_SECONDS:-600}"
# A report names both threads' stacks; the run goes on, and the test fails at its end.
export TSAN_OPTIONS="${TSAN_OPTIONS:-second_deadlock_stack=1}"
ctest -L tsan --output-on-failure
