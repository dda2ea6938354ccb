#!/usr/bin/env bash
# test-optimised.sh [COMPILER...]: builds the optimised tree with the tests
# (scripts/build.sh opt) with each compiler (default: gcc and clang) and runs the
# whole suite in it (scripts/test.sh), so that every target builds, and every test
# passes, with both compilers and without the sanitizers. Each compiler's run goes
# on after the other's fails; the log of each is build/opt-COMPILER.log. The
# environment of scripts/test.sh and scripts/build.sh applies (MARLEVO_JOBS,
# MARLEVO_TEST_SHUFFLE, ...). Exits non-zero when any run failed.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
COMPILERS=("$@")
[ ${#COMPILERS[@]} -gt 0 ] || COMPILERS=(gcc clang)
mkdir -p "$ROOT/build"
# No benchmark runs here: they are compiled, not linked.
export MARLEVO_BENCH_LINK="${MARLEVO_BENCH_LINK:-OFF}"
failed=()
for compiler in "${COMPILERS[@]}"; do
  case "$compiler" in
    gcc|clang) ;;
    *) echo "test-optimised.sh: unknown compiler '$compiler' (gcc, clang)" >&2; exit 2 ;;
  esac
  log="$ROOT/build/opt-$compiler.log"
  echo "test-optimised: $compiler (log: $log)"
  rc=0
  MARLEVO_TEST_KIND=opt MARLEVO_COMPILER="$compiler" bash "$ROOT/scripts/test.sh" > "$log" 2>&1 || rc=$?
  grep -E '^test\.sh:|tests passed|tests failed|^ *[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted)\)' "$log" || true
  echo "test-optimised: $compiler exit status $rc"
  [ "$rc" -eq 0 ] || failed+=("$compiler")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "test-optimised: failed with ${failed[*]}"
  exit 1
fi
echo "test-optimised: the suite passed optimised with ${COMPILERS[*]}"
