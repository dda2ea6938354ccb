#!/usr/bin/env bash
# blackbox_run.sh FOLDER SECONDS UDP_PORT
# Runs FOLDER/marlevo for SECONDS while receiving its UDP output on 127.0.0.1:UDP_PORT into
# FOLDER/udp.ts, asks its web interface for the audio level set-up (FOLDER/json-setup.txt),
# then stops it with SIGTERM and stores its exit code in FOLDER/exit-code.txt. Runs in a
# network namespace of its own when it can, so its ports meet no other process.
# With BLACKBOX_CLOCK=program the run is in program time (see README.md): SECONDS are the
# program's own, the program sends itself the SIGTERM at that program time, and the set-up
# is asked for again and again while it runs (the last answer is kept).
# Otherwise, with BLACKBOX_WAIT_FOR set, the run goes on past SECONDS (at most 30 s more)
# until the console shows that text: a loaded machine may start the program slowly.
set -u
source "$(dirname "$0")/blackbox_stop.sh"
FOLDER="$1"
RUN_SECONDS="$2"
UDP_PORT="$3"
SETUP_URL="http://127.0.0.1:2970/json.htm?command=getALCSetup"

if [ "${4:-}" != "--inside" ] && unshare -n true 2>/dev/null; then
  exec unshare -n bash "$0" "$FOLDER" "$RUN_SECONDS" "$UDP_PORT" --inside
fi
ip link set lo up 2>/dev/null || true

# Receives until FOLDER/program-ended exists, once the program has ended (on the real clock
# at most SECONDS and the stop's limit and half a minute more: the program may start slowly
# on a loaded machine, and what it sends late belongs to the run too).
# The program starts only once the receiver is bound (FOLDER/receiver-ready): on the program's
# clock an optimised program sends its whole run in a moment, before a late receiver would listen.
rm -f "$FOLDER/program-ended" "$FOLDER/receiver-ready"
python3 - "$FOLDER/udp.ts" "$UDP_PORT" "$RUN_SECONDS" "${BLACKBOX_CLOCK:-real}" "$FOLDER/program-ended" \
  "$STOP_LIMIT_SECONDS" "$FOLDER/receiver-ready" <<'PY' &
import os, socket, sys, time
path, port, seconds, clock, ended = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), sys.argv[4], sys.argv[5]
receiver = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
receiver.bind(("127.0.0.1", port))
receiver.settimeout(0.2)
open(sys.argv[7], "w").close()
end = time.time() + seconds + float(sys.argv[6]) + 30
def going():
    if clock == "program":
        return not os.path.exists(ended)
    return not os.path.exists(ended) and time.time() < end
with open(path, "wb") as out:
    while going():
        try:
            out.write(receiver.recv(65536))
        except socket.timeout:
            pass
    receiver.setblocking(False)
    try:
        while True:
            out.write(receiver.recv(65536))
    except BlockingIOError:
        pass
PY
RECEIVER=$!
for _ in $(seq 1 600); do
  [ -e "$FOLDER/receiver-ready" ] && break
  kill -0 "$RECEIVER" 2>/dev/null || break
  sleep 0.05
done
if [ ! -e "$FOLDER/receiver-ready" ]; then
  echo "blackbox_run.sh: the UDP receiver did not bind 127.0.0.1:$UDP_PORT within 30 s" >&2
  kill "$RECEIVER" 2>/dev/null
  echo "no receiver" > "$FOLDER/exit-code.txt"
  exit 1
fi

cd "$FOLDER"
# Headless, with the registry of this run kept in its own folder.
unset DISPLAY
export MARLEVO_REGISTRY_FILE="$FOLDER/registry.reg"
if [ "${BLACKBOX_CLOCK:-real}" = program ]; then
  export MARLEVO_PROGRAM_TIME=1 MARLEVO_STOP_SIGNAL="$RUN_SECONDS TERM"
fi
./marlevo > "$FOLDER/console.txt" 2> "$FOLDER/stderr.txt" &
PROGRAM=$!
if [ "${BLACKBOX_CLOCK:-real}" = program ]; then
  # A request is served whenever it comes: the last answer before the end is kept,
  # as the real-time run asks at its end.
  # Only curl and sleep start processes here: the loop runs for the whole run.
  : > "$FOLDER/json-setup.txt"
  for ((asked = 0; asked < 3000; ++asked)); do
    kill -0 "$PROGRAM" 2>/dev/null || break
    answer="$(curl -s --max-time 5 -u operator:marlevo "$SETUP_URL")"
    [[ "$answer" == *'"result"'* ]] && printf '%s\n' "$answer" > "$FOLDER/json-setup.txt"
    sleep 0.2
  done
  # The program's seconds take as long as their work: a generous bound.
  wait_for_program "$PROGRAM" "$FOLDER" $((STOP_LIMIT_SECONDS + ${RUN_SECONDS%.*} * 10))
  touch "$FOLDER/program-ended"
  wait "$RECEIVER"
  exit 0
fi
sleep "$RUN_SECONDS"
if [ -n "${BLACKBOX_WAIT_FOR:-}" ]; then
  for _ in $(seq 1 60); do
    grep -qF -- "$BLACKBOX_WAIT_FOR" "$FOLDER/console.txt" 2>/dev/null && break
    sleep 0.5
  done
fi
curl -s --max-time 5 -u operator:marlevo "$SETUP_URL" > "$FOLDER/json-setup.txt"
stop_program "$PROGRAM" "$FOLDER"
touch "$FOLDER/program-ended"
wait "$RECEIVER"
