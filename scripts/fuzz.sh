#!/usr/bin/env bash
# fuzz.sh [TARGET [SECONDS]]: builds the libFuzzer targets of fuzz/ with clang
# (-fsanitize=fuzzer,address,undefined) in build/fuzz and, given a target, runs it
# for SECONDS (default 60) on a corpus in build/fuzz/corpus/TARGET.
# Not part of CI. Add a target by dropping fuzz/fuzz_<name>.cpp next to the others.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build/fuzz"
export CCACHE_BASEDIR="$ROOT"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/marlevo-ccache}"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DMARLEVO_FUZZ=ON -DMARLEVO_TESTS=OFF -DMARLEVO_BENCH=OFF > "$BUILD.configure.log" 2>&1 \
  || { cat "$BUILD.configure.log"; exit 1; }
TARGETS=()
for source in "$ROOT"/fuzz/fuzz_*.cpp; do TARGETS+=("$(basename "$source" .cpp)"); done
cmake --build "$BUILD" -j "${MARLEVO_JOBS:-$(nproc)}" --target "${TARGETS[@]}"

if [ $# -ge 1 ]; then
  TARGET="$1"
  SECONDS_TO_RUN="${2:-60}"
  CORPUS="$BUILD/corpus/$TARGET"
  mkdir -p "$CORPUS"
  # A target may bring a seed writer (fuzz/seeds_<target>.py); its seeds are read, never written.
  SEEDS=()
  if [ -f "$ROOT/fuzz/seeds_$TARGET.py" ]; then
    python3 "$ROOT/fuzz/seeds_$TARGET.py" "$BUILD/seeds/$TARGET"
    SEEDS=("$BUILD/seeds/$TARGET")
  fi
  cd "$BUILD"
  "$BUILD/bin/$TARGET" -max_total_time="$SECONDS_TO_RUN" -print_final_stats=1 "$CORPUS" "${SEEDS[@]}"
fi
