#!/usr/bin/env python3
"""Writes seeds for fuzz_html_drawer into the folder given: the tip gallery of
the tests (tests/controls/html/gallery), each with and without a maximum width,
enabled and disabled."""
import os
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "controls", "html", "gallery")
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for name in sorted(os.listdir(root)):
    with open(os.path.join(root, name), "rb") as f:
        markup = f.read()
    for prefix, suffix in ((b"\x00\x01", "wide"), (b"\xa0\x01", "wrapped"), (b"\xa0\x00", "disabled")):
        with open(os.path.join(folder, name + "." + suffix), "wb") as f:
            f.write(prefix + markup)
