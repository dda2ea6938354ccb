#!/usr/bin/env bash
# Installs what is missing, builds the system and runs it on its bundled demo configuration.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/setup.sh"
mkdir -p "$ROOT/build"
# The demo needs the program, its plug-ins and resources; the benchmarks are
# scripts/bench.sh's and stay out of this build.
MARLEVO_BENCH=OFF bash "$ROOT/scripts/build.sh" release
if [ ! -x "$ROOT/build/release/bin/marlevo" ]; then
  echo "demo.sh: the application is not assembled yet; the libraries built, nothing to run."
  exit 0
fi
exec bash "$ROOT/scripts/run-demo.sh" "$ROOT/build/release"
