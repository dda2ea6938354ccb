#!/usr/bin/env python3
"""Writes seed streams for fuzz_ts_input into the folder given: short transport
streams made by ffmpeg with the codings the analysis knows, cut to a few hundred
packets so that each run stays quick."""
import os
import subprocess
import sys

CODINGS = {
    "mpeg2_mp2": ["-c:v", "mpeg2video", "-c:a", "mp2"],
    "h264_ac3": ["-c:v", "libx264", "-preset", "ultrafast", "-c:a", "ac3"],
    "h264_aac": ["-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"],
    "hevc_eac3": ["-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error", "-c:a", "eac3"],
}
MAX_BYTES = 188 * 300

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for name, codecs in CODINGS.items():
    path = os.path.join(folder, name + ".ts")
    command = ["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=64x48:rate=10",
               "-f", "lavfi", "-i", "sine=frequency=800:sample_rate=48000", "-t", "0.5"] + codecs + [
               "-metadata", "service_name=Fuzz", "-f", "mpegts", path]
    if subprocess.run(command).returncode != 0:
        print("ffmpeg could not write", name, file=sys.stderr)
        continue
    with open(path, "rb") as f:
        data = f.read(MAX_BYTES)
    with open(path, "wb") as f:
        f.write(data)
