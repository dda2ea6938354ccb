#!/usr/bin/env python3
"""Writes seed files for fuzz_image_decoders into the folder given: the
imaging tests' fixtures (PNG of every kind, BMP at every depth, top-down and
run-length, icons with masks, alpha and embedded PNG)."""
import os
import shutil
import sys

here = os.path.dirname(os.path.abspath(__file__))
fixtures = os.path.join(here, "..", "tests", "platform", "wic", "fixtures")
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for name in sorted(os.listdir(fixtures)):
    if name.endswith((".png", ".bmp", ".ico")):
        shutil.copy(os.path.join(fixtures, name), os.path.join(folder, name))
