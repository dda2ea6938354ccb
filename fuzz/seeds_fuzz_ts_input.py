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


def damage_pmt_copies(data, pmt_pid=0x1000):
    """The same stream with its PMT damaged in every copy, each copy at a byte of
    its own after the section header, as a reception with byte errors gives it."""
    out = bytearray(data)
    copy = 0
    for at in range(0, len(out) - 187, 188):
        pid = (out[at + 1] & 0x1F) << 8 | out[at + 2]
        if pid != pmt_pid or not out[at + 1] & 0x40:
            continue
        section = at + 5 + out[at + 4]  # behind the pointer field
        length = (out[section + 1] & 0x0F) << 8 | out[section + 2]
        out[section + 8 + copy % max(1, length - 5)] ^= 0x5A
        copy += 1
    return bytes(out)


source = os.path.join(folder, "h264_ac3.ts")
if os.path.exists(source):
    with open(source, "rb") as f:
        damaged = damage_pmt_copies(f.read())
    with open(os.path.join(folder, "h264_ac3_pmt_damaged.ts"), "wb") as f:
        f.write(damaged)
