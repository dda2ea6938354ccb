#!/usr/bin/env bash
# run-demo.sh BUILD_FOLDER: installs the demo configuration beside the built executable
# (a looped File Input; a File Output behind the audio level controller, the RAI patcher
# and a recorder; a UDP Output to 127.0.0.1) and runs the system until Ctrl+C.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:?usage: run-demo.sh BUILD_FOLDER}" && pwd)"
BIN="$BUILD/bin"
DATA="$BUILD/demo"
UDP_PORT=5004

echo "run-demo: preparing the demo stream and configuration in $DATA"
python3 "$ROOT/scripts/demo_config.py" "$BIN" "$DATA" --udp-port "$UDP_PORT"

cat <<INFO
run-demo: Marlevo runs on its demo configuration; Ctrl+C shuts it down cleanly.
  log              $DATA/Logs/$(date +%Y%m%d)_log.txt (and this console)
  level output     $DATA/level-output.ts (audio +3 dB)
  recordings       $DATA/Recordings
  UDP output       udp://127.0.0.1:$UDP_PORT
  web interface    http://127.0.0.1:2970/  (user operator, password marlevo)
  configuration    $BIN/Config (Inputs.xml, Outputs.xml, webserver.xml), $BIN/settings.ini
INFO
cd "$BIN"
exec "$BIN/marlevo"
