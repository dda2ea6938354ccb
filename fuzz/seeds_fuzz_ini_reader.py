#!/usr/bin/env python3
"""Writes seed INI files for fuzz_ini_reader into the folder given."""
import os
import sys

SEEDS = {
    "plain": b"[General]\r\nPort=8080\r\nName=Head end\r\n\r\n[Input 1]\r\nDevice=File Input\r\n",
    "unix": b"; comment\n[General]\nPort = -12\nEmpty=\n[General]\nName=again\n",
    "odd": b"\xef\xbb\xbfkey before section=1\n[Broken\n=novalue\n[A]]\nk==v\n",
}
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
