#!/usr/bin/env bash
# build.sh <kind>: configures and builds one build tree.
#   test    - AddressSanitizer + UBSan, tests and benchmarks (compiled only)
#   release - optimised, for the demo and the benchmarks' runs (scripts/bench.sh);
#             MARLEVO_BENCH=OFF leaves the benchmarks out (scripts/demo.sh)
#   opt     - optimised with the tests, in build/opt-gcc or build/opt-clang after the
#             compiler (MARLEVO_COMPILER, default g++): the suite as it runs optimised
#             (MARLEVO_TEST_KIND=opt scripts/test.sh; scripts/test-optimised.sh)
#   tsan    - ThreadSanitizer, for the lock-free and threading tests
# MARLEVO_TARGET names the targets to build instead of all (separated by spaces); MARLEVO_JOBS the jobs
# (default: all cores) and MARLEVO_LOAD the load average above which no job starts
# (default: cores + 2; 0 for none, when the cores are pinned and the load is not ours).
# The test and tsan kinds compile with clang (MARLEVO_COMPILER=gcc: g++), which
# compiles the sanitized code in well under half of g++'s CPU time; release with
# the system's default compiler.
# MARLEVO_PCH=ON precompiles the headers most sources include (cmake/Marlevo.cmake):
# a cold clang build takes about a fifth less CPU. CI (.ci/run) turns it on;
# it stays off by default because a precompiled header names the folder it was
# made in, so worktrees would no longer share the compiler cache's hits.
# MARLEVO_BENCH_LINK=OFF compiles the benchmarks without linking them (CI, which
# runs none of them). MARLEVO_TEST_LINES=OFF leaves the line tables out of the
# tests' own objects (CI; cmake/Marlevo.cmake).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
KIND="${1:-test}"
export CCACHE_BASEDIR="$ROOT"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/marlevo-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# worktrees of one clone share cache hits: the build folder is not part of the key
export CCACHE_NOHASHDIR=1
# with precompiled headers (-DMARLEVO_PCH=ON) the cache hits only when it
# trusts the header's macros and the absence of __DATE__/__TIME__
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"

case "$KIND" in
  test)    FLAGS=(-DCMAKE_BUILD_TYPE=Debug -DMARLEVO_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1") ;;
  release) FLAGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARLEVO_TESTS=OFF -DMARLEVO_BENCH="${MARLEVO_BENCH:-ON}") ;;
  opt)     FLAGS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  tsan)    FLAGS=(-DCMAKE_BUILD_TYPE=Debug -DMARLEVO_TSAN=ON -DMARLEVO_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1") ;;
  *) echo "build.sh: unknown kind '$KIND' (test, release, opt, tsan)" >&2; exit 2 ;;
esac

FLAGS+=(-DMARLEVO_PCH="${MARLEVO_PCH:-OFF}")
FLAGS+=(-DMARLEVO_BENCH_LINK="${MARLEVO_BENCH_LINK:-ON}")
FLAGS+=(-DMARLEVO_TEST_LINES="${MARLEVO_TEST_LINES:-ON}")
BUILD="$ROOT/build/$KIND"
mkdir -p "$ROOT/build"
case "$KIND" in
  release) compiler=gcc ;;
  opt) compiler="${MARLEVO_COMPILER:-gcc}"; BUILD="$ROOT/build/opt-$compiler" ;;
  *) compiler="${MARLEVO_COMPILER:-clang}" ;;
esac
want=gcc
if [ "$compiler" = clang ] && command -v clang++ >/dev/null; then
  FLAGS+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  want=clang
fi
# A tree configured for the other compiler starts afresh: CMake keeps the first one.
if [ -f "$BUILD/CMakeCache.txt" ]; then
  have=gcc
  grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' "$BUILD/CMakeCache.txt" && have=clang
  [ "$have" = "$want" ] || rm -rf "$BUILD/CMakeCache.txt" "$BUILD/CMakeFiles"
fi
cmake -S "$ROOT" -B "$BUILD" -G Ninja "${FLAGS[@]}" > "$BUILD.configure.log" 2>&1 || { cat "$BUILD.configure.log"; exit 1; }
# -l keeps parallel builds on a shared machine from oversubscribing it
read -r -a TARGETS <<< "${MARLEVO_TARGET:-}"
cmake --build "$BUILD" ${TARGETS[@]:+--target "${TARGETS[@]}"} -j "${MARLEVO_JOBS:-$(nproc)}" -- -l "${MARLEVO_LOAD:-$(( $(nproc) + 2 ))}"
