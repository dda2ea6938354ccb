#!/usr/bin/env bash
# bench.sh [NAME...]: builds the optimised tree (build/release, as the demo does, with
# the benchmarks) and runs the benchmarks (all, or those named); the web server is also
# measured against one nginx worker (web_vs_nginx). Named, only those benchmarks (and
# what they link) are built.
# MARLEVO_JOBS sets the build's jobs (default: all cores).
# "check" only compiles the benchmarks' own sources with the system's default compiler
# (no code, no run), as the optimised build does: the cheap guard CI runs (from
# scripts/test.sh), whose own build compiles them with clang alone, so that a source
# only one of the two compilers parses cannot break the optimised build unseen.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

if [ $# -ge 1 ] && [ "$1" = check ]; then
  CXX_DEFAULT="${CXX:-c++}"
  CFLAGS=(-std=c++20 -fsyntax-only -O2 -DNDEBUG -Wall -Wextra -Wno-unused-parameter
          -I"$ROOT" -I"$ROOT/platform/include" -I"$ROOT/tests/toolkit/core" -I"$ROOT/tests/toolkit/charts"
          -I"$ROOT/tests/toolkit/themes" -DMARLEVO_SOURCE_DIR=\"$ROOT\" -DMARLEVO_BINARY_DIR=\"$ROOT/build/release\")
  read -r -a PKG <<< "$(pkg-config --cflags pixman-1 freetype2 fontconfig libpng x11 libxml-2.0 libxslt jsoncpp minizip)"
  export MARLEVO_BENCH_CXX="$CXX_DEFAULT" MARLEVO_BENCH_FLAGS="${CFLAGS[*]} ${PKG[*]}"
  # one compiler per source, two at a time; any error fails the check
  if ls "$ROOT"/bench/bench_*.cpp "$ROOT"/bench/support/*.cpp \
      | xargs -P 2 -I{} sh -c '$MARLEVO_BENCH_CXX $MARLEVO_BENCH_FLAGS "$1" || { echo "bench.sh check: $1 does not compile with $MARLEVO_BENCH_CXX" >&2; exit 1; }' _ {}; then
    echo "bench.sh check: the benchmarks compile with $("$CXX_DEFAULT" --version | head -n 1)"
    exit 0
  fi
  exit 1
fi

bash "$ROOT/scripts/setup.sh"
TARGETS=()
for name in "$@"; do
  [ "$name" = web_vs_nginx ] && TARGETS+=(marlevo marlevo_plugins marlevo_wcontent) || TARGETS+=("$name")
done
MARLEVO_BENCH=ON MARLEVO_TARGET="${TARGETS[*]}" bash "$ROOT/scripts/build.sh" release
for b in "$ROOT"/build/release/bin/bench_*; do
  name=$(basename "$b")
  if [ $# -eq 0 ] || [[ " $* " == *" $name "* ]]; then
    echo "== $name"; "$b" --benchmark_min_time=0.5
  fi
done
if [ $# -eq 0 ] || [[ " $* " == *" web_vs_nginx "* ]]; then
  echo "== web_vs_nginx"; bash "$ROOT/bench/web_vs_nginx.sh" "$ROOT/build/release"
fi
