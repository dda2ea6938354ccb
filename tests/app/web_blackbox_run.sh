#!/usr/bin/env bash
# web_blackbox_run.sh FOLDER
# Runs FOLDER/marlevo on the configuration in FOLDER, waits until its web interface lists
# the demo's audio level controller, loads the operator page in headless Chromium with
# Digest credentials (FOLDER/page-check.txt), fetches /export.xls (FOLDER/export.xls and
# FOLDER/export-status.txt), then stops the program with SIGTERM and stores its exit code in
# FOLDER/exit-code.txt. Runs in a network namespace of its own when it can, so its ports
# meet no other process.
set -u
source "$(dirname "$0")/blackbox_stop.sh"
FOLDER="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
PORT=2970
CREDENTIALS=operator:marlevo
READY_LIMIT_SECONDS=60

if [ "${2:-}" != "--inside" ] && unshare -n true 2>/dev/null; then
  exec unshare -n bash "$0" "$FOLDER" --inside
fi
ip link set lo up 2>/dev/null || true

cd "$FOLDER"
# Headless, with the registry of this run kept in its own folder.
unset DISPLAY
export MARLEVO_REGISTRY_FILE="$FOLDER/registry.reg"
./marlevo > "$FOLDER/console.txt" 2> "$FOLDER/stderr.txt" &
PROGRAM=$!

# The page lists controllers once the input's tables name their audio.
for _ in $(seq 1 $((READY_LIMIT_SECONDS * 2))); do
  if curl -s --max-time 2 -u "$CREDENTIALS" "http://127.0.0.1:$PORT/json.htm?command=getALCSetup" |
      grep -q '"ID" : 258'; then
    break
  fi
  sleep 0.5
done

timeout 120 python3 "$HERE/../web/page_check.py" "$PORT" --user operator --password marlevo \
  --tsref 1 --pid 258 --service "Marlevo Demo eng" --level-before 3 --level-set -2 > "$FOLDER/page-check.txt" 2>&1
curl -s --max-time 5 --digest -u "$CREDENTIALS" -o "$FOLDER/export.xls" \
  -w '%{http_code} %{content_type}' "http://127.0.0.1:$PORT/export.xls" > "$FOLDER/export-status.txt"
curl -s --max-time 5 -u "$CREDENTIALS" "http://127.0.0.1:$PORT/json.htm?command=getALCSetup" > "$FOLDER/json-setup.txt"

stop_program "$PROGRAM" "$FOLDER"
