#!/usr/bin/env bash
# blackbox_full_disk.sh FOLDER STOP_SECONDS
# Runs blackbox_stop_paths.sh on FOLDER (SIGTERM at STOP_SECONDS program seconds) with
# FOLDER/Config on a small tmpfs that is full before the program starts. The tmpfs lives in a
# mount namespace of its own, so it goes with the run and nothing is left mounted. The files of
# FOLDER/Config are copied onto it first and copied out to FOLDER/Config-after once the program
# has ended. Exits 77 when no mount namespace or tmpfs can be made (not root).
set -u
FOLDER="$1"
STOP_SECONDS="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"

if [ "${3:-}" != "--inside" ]; then
  unshare -m --propagation private true 2>/dev/null || exit 77
  exec unshare -m --propagation private bash "$0" "$FOLDER" "$STOP_SECONDS" --inside
fi
cp -a "$FOLDER/Config" "$FOLDER/Config-before"
mount -t tmpfs -o size=256k tmpfs "$FOLDER/Config" || exit 77
cp -a "$FOLDER/Config-before/." "$FOLDER/Config/"
# Fills what is left; dd stops with "No space left on device".
dd if=/dev/zero of="$FOLDER/Config/filler" bs=4096 2>/dev/null
bash "$HERE/blackbox_stop_paths.sh" "$FOLDER" TERM "$STOP_SECONDS"
mkdir -p "$FOLDER/Config-after"
cp -a "$FOLDER/Config/." "$FOLDER/Config-after/"
