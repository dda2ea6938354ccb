#!/usr/bin/env bash
# blackbox_twins.sh FOLDER STOP_SECONDS
# Runs two copies of FOLDER/marlevo on the same folder (its configuration, log folder,
# recordings, output files and registry file). Each has a runtime folder of its own, as two
# users' or two sessions' copies would, so neither is refused as the same instance. The first
# runs on the real clock; once its outputs have started, the second runs in program time until
# it stops itself with SIGTERM at STOP_SECONDS program seconds; then the first is stopped with
# SIGTERM. So the second's whole run lies within the first's. Consoles go to
# FOLDER/console-N.txt, standard errors to FOLDER/stderr-N.txt, exit codes to
# FOLDER/twin-N/exit-code.txt. Runs in a network namespace of its own when it can.
set -u
source "$(dirname "$0")/blackbox_stop.sh"
FOLDER="$1"
STOP_SECONDS="$2"

if [ "${3:-}" != "--inside" ] && unshare -n true 2>/dev/null; then
  exec unshare -n bash "$0" "$FOLDER" "$STOP_SECONDS" --inside
fi
ip link set lo up 2>/dev/null || true

cd "$FOLDER"
unset DISPLAY
export MARLEVO_REGISTRY_FILE="$FOLDER/registry.reg"
mkdir -p "$FOLDER/run-1" "$FOLDER/run-2" "$FOLDER/twin-1" "$FOLDER/twin-2"
XDG_RUNTIME_DIR="$FOLDER/run-1" ./marlevo > "$FOLDER/console-1.txt" 2> "$FOLDER/stderr-1.txt" &
FIRST=$!
for _ in $(seq 1 600); do
  grep -qF "Starting Outputs done..." "$FOLDER/console-1.txt" 2>/dev/null && break
  kill -0 "$FIRST" 2>/dev/null || break
  sleep 0.1
done
XDG_RUNTIME_DIR="$FOLDER/run-2" MARLEVO_PROGRAM_TIME=1 MARLEVO_STOP_SIGNAL="$STOP_SECONDS TERM" \
  ./marlevo > "$FOLDER/console-2.txt" 2> "$FOLDER/stderr-2.txt" &
SECOND=$!
wait_for_program "$SECOND" "$FOLDER/twin-2" $((STOP_LIMIT_SECONDS + ${STOP_SECONDS%.*} * 10))
stop_program "$FIRST" "$FOLDER/twin-1"
