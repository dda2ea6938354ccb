#!/usr/bin/env bash
# Builds the optimised tree and runs the benchmarks (all, or those named); the web server
# is also measured against one nginx worker (web_vs_nginx).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$ROOT/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMARLEVO_TESTS=OFF >/dev/null
cmake --build "$ROOT/build/bench" -j "$(nproc)"
for b in "$ROOT"/build/bench/bin/bench_*; do
  name=$(basename "$b")
  if [ $# -eq 0 ] || [[ " $* " == *" $name "* ]]; then
    echo "== $name"; "$b" --benchmark_min_time=0.5
  fi
done
if [ $# -eq 0 ] || [[ " $* " == *" web_vs_nginx "* ]]; then
  echo "== web_vs_nginx"; bash "$ROOT/bench/web_vs_nginx.sh" "$ROOT/build/bench"
fi
