#!/usr/bin/env python3
"""Writes seed documents for fuzz_ribbon_constructor into the folder given:
the description fixtures of the ribbon tests."""
import os
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURES = os.path.join(ROOT, "tests", "toolkit", "ribbon", "fixtures")
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for name in ("ribbon.xml", "bom.xml", "rich.xml", "empty.xml"):
    shutil.copy(os.path.join(FIXTURES, name), os.path.join(folder, name))
