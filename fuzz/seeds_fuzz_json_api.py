#!/usr/bin/env python3
"""Writes seed queries for fuzz_json_api into the folder given."""
import os
import sys

QUERIES = [
    "command=getALCSetup",
    "command=getAudioLevel&TSRef=1&PID=101",
    "command=getAudioLevel&TSRef=2&PID=8191",
    "command=setAudioLevel&TSRef=1&PID=101&Level=-12",
    "command=setAudioLevel&TSRef=1&PID=100&Level=127",
    "command=setAudioLevel&TSRef=%31&PID=+20&Level=-0128",
    "command&TSRef=&PID",
]
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for n, query in enumerate(QUERIES):
    with open(os.path.join(folder, "seed%02d" % n), "w") as f:
        f.write(query)
