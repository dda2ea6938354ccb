#!/usr/bin/env bash
# run-demo.sh BUILD_FOLDER: installs the demo configuration beside the built executable
# (a looped File Input; a File Output behind the audio level controller, the RAI patcher
# and a recorder; a UDP Output to 127.0.0.1) and runs the system until the main window is
# closed or Ctrl+C. With DISPLAY naming a reachable X server the main window shows there;
# without one the system runs headless.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:?usage: run-demo.sh BUILD_FOLDER}" && pwd)"
BIN="$BUILD/bin"
DATA="$BUILD/demo"
UDP_PORT=5004

echo "run-demo: preparing the demo stream and configuration in $DATA"
python3 "$ROOT/scripts/demo_config.py" "$BIN" "$DATA" --udp-port "$UDP_PORT"

# The program decides for itself; this only tells which way it will go.
display_reachable() {
  local number="${DISPLAY:-}"
  number="${number#*:}"
  number="${number%%.*}"
  [ -n "${DISPLAY:-}" ] && { [ "${DISPLAY%%:*}" != "" ] || [ -S "/tmp/.X11-unix/X$number" ]; }
}
if display_reachable; then
  WINDOW="the main window is shown on display $DISPLAY; closing it or Ctrl+C shuts down cleanly"
else
  WINDOW="no reachable display: the system runs headless; Ctrl+C shuts it down cleanly"
fi
# The demo keeps its look, layout and bar states in its own registry file.
export MARLEVO_REGISTRY_FILE="${MARLEVO_REGISTRY_FILE:-$DATA/registry.reg}"

cat <<INFO
run-demo: Marlevo runs on its demo configuration; $WINDOW.
  log              $DATA/Logs/$(date +%Y%m%d)_log.txt (and this console)
  level output     $DATA/level-output.ts (audio +3 dB)
  recordings       $DATA/Recordings
  UDP output       udp://127.0.0.1:$UDP_PORT
  web interface    http://127.0.0.1:2970/  (user operator, password marlevo)
  configuration    $BIN/Config (Inputs.xml, Outputs.xml, webserver.xml), $BIN/settings.ini
  registry         $MARLEVO_REGISTRY_FILE (look, layout, bar states)
INFO
cd "$BIN"
exec "$BIN/marlevo"
