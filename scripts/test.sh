#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs the whole suite.
# Ends with the build's and the suite's wall and CPU times and the slowest tests.
# MARLEVO_TEST_KIND=opt builds and runs the optimised suite instead (build/opt-gcc,
# or build/opt-clang with MARLEVO_COMPILER=clang; scripts/test-optimised.sh runs both).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
KIND="${MARLEVO_TEST_KIND:-test}"
case "$KIND" in
  test) BUILD="$ROOT/build/test" ;;
  opt) BUILD="$ROOT/build/opt-${MARLEVO_COMPILER:-gcc}" ;;
  *) echo "test.sh: MARLEVO_TEST_KIND must be test or opt, not '$KIND'" >&2; exit 2 ;;
esac
# MARLEVO_TEST_SHUFFLE=N runs each test process's tests in GoogleTest's shuffled
# order of seed N (1 to 99999), which shows a test that needs another's leftovers.
if [ -n "${MARLEVO_TEST_SHUFFLE:-}" ]; then
  if ! [[ "$MARLEVO_TEST_SHUFFLE" =~ ^[1-9][0-9]{0,4}$ ]]; then
    echo "test.sh: MARLEVO_TEST_SHUFFLE must be a seed from 1 to 99999, not '$MARLEVO_TEST_SHUFFLE'" >&2
    exit 2
  fi
  export GTEST_SHUFFLE=1 GTEST_RANDOM_SEED="$MARLEVO_TEST_SHUFFLE"
fi
bash "$ROOT/scripts/setup.sh"
# No toolkit library may include a header of a library above it.
bash "$ROOT/scripts/include-graph.sh" --check
# Each window message the toolkit registers by name has one variable.
bash "$ROOT/scripts/registered-messages.sh" --check
# The committed artwork is what its descriptions draw.
bash "$ROOT/scripts/artwork.sh" --check
mkdir -p "$ROOT/build"
TIMES="$BUILD.times"
: > "$TIMES"

# timed LABEL COMMAND...: runs the command and notes its wall, user and system
# seconds (its children's included) under LABEL.
timed() {
  local label="$1" rc=0
  shift
  /usr/bin/time -f "$label %e %U %S" -a -o "$TIMES" "$@" || rc=$?
  return $rc
}

report() {
  echo "test.sh: times (wall / user CPU / system CPU)"
  # lines "LABEL wall user system"; time adds a note line when a command fails
  awk '$1 != "Command" { printf "test.sh:   %-8s %7.0f s wall %7.0f s user %7.0f s system (%.1f CPU-minutes)\n", $1, $2, $3, $4, ($3 + $4) / 60 }' "$TIMES"
  if [ -f "$BUILD/ctest-junit.xml" ]; then
    python3 "$ROOT/scripts/test_times.py" "$BUILD/ctest-junit.xml" "$BUILD" || true
  fi
}
trap report EXIT

# The fuzz targets build with clang only; a syntax check of their sources keeps
# them from breaking unseen at little cost.
timed fuzzchk bash "$ROOT/scripts/fuzz.sh" check
# The build below compiles the benchmarks with clang only; the optimised build
# compiles them with the system's default compiler: their sources are checked with it.
timed benchchk bash "$ROOT/scripts/bench.sh" check
timed build bash "$ROOT/scripts/build.sh" "$KIND"
# Tests start python3 often (the black-box runs, the web clients): where a
# version manager's shim stands first on the PATH, each start costs seconds of
# shell work before the interpreter runs. The interpreter it picks is put
# first on the PATH once, so every test starts that same one directly.
python_bin="$ROOT/build/python-bin"
rm -rf "$python_bin"
if python_path="$(python3 -c 'import sys; print(sys.executable)' 2>/dev/null)" && [ -x "$python_path" ]; then
  mkdir -p "$python_bin"
  ln -s "$python_path" "$python_bin/python3"
  export PATH="$python_bin:$PATH"
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$BUILD"
# each test process leaves GoogleTest's report of its tests' times in test-times
rm -rf ctest-junit.xml test-times
# The soak and the TSan-only stress tests have their own labels and run elsewhere.
# Two processes more than cores: the program's black-box runs, the network
# tests and the ffmpeg material spend much of their time waiting, and on two
# cores a waiting test would otherwise hold half the machine idle.
timed tests ctest --output-on-failure -j "${MARLEVO_TEST_JOBS:-$(( $(nproc) + 2 ))}" --timeout 900 -LE 'soak|tsan' \
  --output-junit "$BUILD/ctest-junit.xml" "$@"
