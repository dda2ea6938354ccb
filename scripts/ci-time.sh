#!/usr/bin/env bash
# ci-time.sh [CORES]: times CI's own run as a new machine would do it: a fresh
# clone of the committed tree in a temporary folder, no compiler cache, pinned
# to two cores (or the given taskset list, e.g. 0-7). Prints the build's and
# the suite's wall and CPU times and the slowest tests (from scripts/test.sh),
# and the run's whole wall time. The clone is removed afterwards; its log is
# kept as build/ci-time.log.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
CORES="${1:-0,1}"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/marlevo-ci-time.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$ROOT/build"
LOG="$ROOT/build/ci-time.log"

git clone --quiet --no-hardlinks "$ROOT" "$WORK/marlevo"
echo "ci-time: $(git -C "$WORK/marlevo" log -1 --format='%h %s') on cores $CORES, compiler cache off"
start=$(date +%s)
rc=0
# The pinned cores are ours whatever the machine's load says, so the build
# does not wait for the load average.
CCACHE_DISABLE=1 MARLEVO_LOAD=0 taskset -c "$CORES" "$WORK/marlevo/.ci/run" > "$LOG" 2>&1 || rc=$?
echo "ci-time: .ci/run took $(( $(date +%s) - start )) s wall, exit status $rc (log: $LOG)"
grep -E '^(test\.sh|test_times|  +[0-9.]+ s  )|tests passed|tests failed' "$LOG" || true
exit $rc
