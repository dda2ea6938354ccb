#!/usr/bin/env python3
"""Writes seed registry texts for fuzz_registry_text into the folder given."""
import os
import sys

END = b"\n; end of the registry file\n"
HEADER = b"Windows Registry Editor Version 5.00\n\n"
KEY = b"[HKEY_CURRENT_USER\\SOFTWARE\\Korvadel\\Marlevo\\Settings]\n"
SEEDS = {
    "whole": HEADER + KEY + b'"Look"=dword:00008040\n"Name"="a \\"quoted\\" name"\n'
             b'"Blob"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,\\\n'
             b"  18,19,1a\n@=hex(7):61,00,00,00\n" + END,
    "older": HEADER + KEY + b'"Look"=dword:00008040\n',
    "cut": HEADER + KEY + b'"Blob"=hex:01,02,\\\n\n"Look"=dword:00008040\n' + END,
    "odd": b"\xef\xbb\xbfREGEDIT4\r\n[HKEY_CURRENT_USER\\A\\\\B]\r\n\"x\"=hex(0):\r\n\"y\"=-\r\n[-HKEY_CURRENT_USER\\C]\r\n",
}
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
