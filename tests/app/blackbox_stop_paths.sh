#!/usr/bin/env bash
# blackbox_stop_paths.sh FOLDER SIGNAL [STOP_SECONDS]
# Runs FOLDER/marlevo on a configuration whose input plays its file once and stops the program
# with SIGNAL (TERM or INT), storing its exit code in FOLDER/exit-code.txt. Given STOP_SECONDS,
# the run is in program time (see README.md) and the program sends itself SIGNAL at that
# program time; otherwise the script waits (at most 60 s) until the console shows the input's
# "End of Stream...!", lets 1.5 s pass and sends SIGNAL. Runs in a network namespace of its
# own when it can.
set -u
source "$(dirname "$0")/blackbox_stop.sh"
FOLDER="$1"
SIGNAL="$2"
STOP_SECONDS="${3:-}"

if [ "${4:-}" != "--inside" ] && unshare -n true 2>/dev/null; then
  exec unshare -n bash "$0" "$FOLDER" "$SIGNAL" "$STOP_SECONDS" --inside
fi
ip link set lo up 2>/dev/null || true

cd "$FOLDER"
# Headless, with the registry of this run kept in its own folder.
unset DISPLAY
export MARLEVO_REGISTRY_FILE="$FOLDER/registry.reg"
if [ -n "$STOP_SECONDS" ]; then
  MARLEVO_PROGRAM_TIME=1 MARLEVO_STOP_SIGNAL="$STOP_SECONDS $SIGNAL" ./marlevo > "$FOLDER/console.txt" 2> "$FOLDER/stderr.txt" &
  PROGRAM=$!
  wait_for_program "$PROGRAM" "$FOLDER" $((STOP_LIMIT_SECONDS + ${STOP_SECONDS%.*} * 10))
  exit 0
fi
./marlevo > "$FOLDER/console.txt" 2> "$FOLDER/stderr.txt" &
PROGRAM=$!
for _ in $(seq 1 600); do
  grep -qF -- "End of Stream...!" "$FOLDER/console.txt" 2>/dev/null && break
  kill -0 "$PROGRAM" 2>/dev/null || break
  sleep 0.1
done
sleep 1.5
stop_program "$PROGRAM" "$FOLDER" "$SIGNAL"
