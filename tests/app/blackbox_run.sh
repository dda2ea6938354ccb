#!/usr/bin/env bash
# blackbox_run.sh FOLDER SECONDS UDP_PORT
# Runs FOLDER/marlevo for SECONDS while receiving its UDP output on 127.0.0.1:UDP_PORT into
# FOLDER/udp.ts, asks its web interface for the audio level set-up (FOLDER/json-setup.txt),
# then stops it with SIGTERM and stores its exit code in FOLDER/exit-code.txt. Runs in a
# network namespace of its own when it can, so its ports meet no other process.
# With BLACKBOX_WAIT_FOR set, the run goes on past SECONDS (at most 30 s more) until the
# console shows that text: a loaded machine may start the program slowly.
set -u
source "$(dirname "$0")/blackbox_stop.sh"
FOLDER="$1"
RUN_SECONDS="$2"
UDP_PORT="$3"

if [ "${4:-}" != "--inside" ] && unshare -n true 2>/dev/null; then
  exec unshare -n bash "$0" "$FOLDER" "$RUN_SECONDS" "$UDP_PORT" --inside
fi
ip link set lo up 2>/dev/null || true

python3 - "$FOLDER/udp.ts" "$UDP_PORT" "$RUN_SECONDS" <<'PY' &
import socket, sys, time
path, port, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
receiver = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
receiver.bind(("127.0.0.1", port))
receiver.settimeout(0.2)
end = time.time() + seconds + 3
with open(path, "wb") as out:
    while time.time() < end:
        try:
            out.write(receiver.recv(65536))
        except socket.timeout:
            pass
PY
RECEIVER=$!

cd "$FOLDER"
# Headless, with the registry of this run kept in its own folder.
unset DISPLAY
export MARLEVO_REGISTRY_FILE="$FOLDER/registry.reg"
./marlevo > "$FOLDER/console.txt" 2> "$FOLDER/stderr.txt" &
PROGRAM=$!
sleep "$RUN_SECONDS"
if [ -n "${BLACKBOX_WAIT_FOR:-}" ]; then
  for _ in $(seq 1 60); do
    grep -qF -- "$BLACKBOX_WAIT_FOR" "$FOLDER/console.txt" 2>/dev/null && break
    sleep 0.5
  done
fi
curl -s --max-time 5 -u operator:marlevo "http://127.0.0.1:2970/json.htm?command=getALCSetup" > "$FOLDER/json-setup.txt"
stop_program "$PROGRAM" "$FOLDER"
wait "$RECEIVER"
