#!/usr/bin/env bash
# fuzz.sh [TARGET|all [SECONDS]]: builds the libFuzzer targets of fuzz/ with clang
# (-fsanitize=fuzzer,address,undefined) in build/fuzz — only the one a run names, all
# of them for "all", the soaks for "soak", everything without an argument — and runs
# a target for SECONDS (default 60) on a corpus in build/fuzz/corpus/TARGET. "all" runs every
# target at once, each on one core, its output in build/fuzz/TARGET.log; the script
# fails when any of them found a fault (the input is kept as build/fuzz/crash-*).
# "soak [SECONDS]" runs the soak programs (fuzz/soak_*.cpp; CTest label "soak", 600 s
# each when no SECONDS are given).
# "check" only compiles the targets' own sources with clang (no code, no run): the
# cheap guard CI runs (from scripts/test.sh) so that the clang build cannot break unseen.
# Not part of CI otherwise. Add a target by dropping fuzz/fuzz_<name>.cpp next to the others.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build/fuzz"
export CCACHE_BASEDIR="$ROOT"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/marlevo-ccache}"

if [ $# -ge 1 ] && [ "$1" = check ]; then
  CFLAGS=(-std=c++20 -fsyntax-only -Wall -Wextra -Wno-unused-parameter -Wno-overloaded-virtual -I"$ROOT" -I"$ROOT/platform/include"
          -DMARLEVO_SOURCE_DIR=\"$ROOT\" -DMARLEVO_SOAK_PROGRAM=\"marlevo\" -DMARLEVO_SOAK_PLUGIN_ROOT=\"plugins\")
  read -r -a PKG <<< "$(pkg-config --cflags pixman-1 freetype2 fontconfig libpng x11 libxml-2.0 libxslt jsoncpp)"
  export MARLEVO_CLANG_FLAGS="${CFLAGS[*]} ${PKG[*]}"
  # one clang per source, two at a time; any error fails the check
  if ls "$ROOT"/fuzz/fuzz_*.cpp "$ROOT"/fuzz/soak_*.cpp \
      | xargs -P 2 -I{} sh -c 'clang++ $MARLEVO_CLANG_FLAGS "$1" || { echo "fuzz.sh check: $1 does not compile with clang" >&2; exit 1; }' _ {}; then
    echo "fuzz.sh check: the fuzz targets compile with clang"
    exit 0
  fi
  exit 1
fi

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DMARLEVO_FUZZ=ON -DMARLEVO_TESTS=OFF -DMARLEVO_BENCH=OFF > "$BUILD.configure.log" 2>&1 \
  || { cat "$BUILD.configure.log"; exit 1; }
TARGETS=()
for source in "$ROOT"/fuzz/fuzz_*.cpp; do TARGETS+=("$(basename "$source" .cpp)"); done
SOAKS=()
for source in "$ROOT"/fuzz/soak_*.cpp; do SOAKS+=("$(basename "$source" .cpp)"); done
# Only what the run needs: one target, every target ("all"), or the soaks; with no
# argument everything.
if [ $# -ge 1 ] && [ "$1" = soak ]; then
  NEEDED=("${SOAKS[@]}")
elif [ $# -ge 1 ] && [ "$1" = all ]; then
  NEEDED=("${TARGETS[@]}")
elif [ $# -ge 1 ]; then
  [ -f "$ROOT/fuzz/$1.cpp" ] || { echo "fuzz.sh: no fuzz target '$1' (fuzz/$1.cpp)" >&2; exit 2; }
  NEEDED=("$1")
else
  NEEDED=("${TARGETS[@]}" "${SOAKS[@]}")
fi
cmake --build "$BUILD" -j "${MARLEVO_JOBS:-$(nproc)}" --target "${NEEDED[@]}"

run_target() {
  local TARGET="$1" SECONDS_TO_RUN="$2"
  CORPUS="$BUILD/corpus/$TARGET"
  mkdir -p "$CORPUS"
  # A target may bring a seed writer (fuzz/seeds_<target>.py); its seeds are read, never written.
  SEEDS=()
  if [ -f "$ROOT/fuzz/seeds_$TARGET.py" ]; then
    python3 "$ROOT/fuzz/seeds_$TARGET.py" "$BUILD/seeds/$TARGET"
    SEEDS=("$BUILD/seeds/$TARGET")
  fi
  (cd "$BUILD" && "$BUILD/bin/$TARGET" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 \
     -print_final_stats=1 "$CORPUS" "${SEEDS[@]}")
}

if [ $# -ge 1 ] && [ "$1" = soak ]; then
  if [ $# -ge 2 ]; then
    FAILED=0
    for SOAK in "${SOAKS[@]}"; do "$BUILD/bin/$SOAK" "$2" || FAILED=1; done
    exit $FAILED
  fi
  exec ctest --test-dir "$BUILD/fuzz" -L soak --output-on-failure
elif [ $# -ge 1 ] && [ "$1" = all ]; then
  PIDS=()
  for TARGET in "${TARGETS[@]}"; do
    run_target "$TARGET" "${2:-60}" > "$BUILD/$TARGET.log" 2>&1 &
    PIDS+=($!)
  done
  FAILED=0
  for i in "${!PIDS[@]}"; do
    if ! wait "${PIDS[$i]}"; then
      echo "${TARGETS[$i]}: fault found, see $BUILD/${TARGETS[$i]}.log"
      FAILED=1
    fi
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$BUILD/${TARGETS[$i]}.log" | sed "s/^/${TARGETS[$i]}: /"
  done
  exit $FAILED
elif [ $# -ge 1 ]; then
  run_target "$1" "${2:-60}"
fi
