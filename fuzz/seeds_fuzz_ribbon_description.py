#!/usr/bin/env python3
"""Writes seed documents for fuzz_ribbon_description into the folder given:
the description fixtures of the ribbon tests and a customisation text."""
import os
import shutil
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURES = os.path.join(ROOT, "tests", "toolkit", "ribbon", "fixtures")
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for name in ("ribbon.xml", "bom.xml", "rich.xml"):
    shutil.copy(os.path.join(FIXTURES, name), os.path.join(folder, name))
CUSTOM = ("<DAVI_RIBBON_CUSTOMIZATION><HEADER><VERSION>1</VERSION><VERSION_STAMP>42</VERSION_STAMP></HEADER>"
          "<DATA_CATEGORY><HIDDEN><ITEM>3</ITEM></HIDDEN><INDEX><ITEM><KEY_MAP>1</KEY_MAP><VALUE>5</VALUE></ITEM>"
          "</INDEX><NAMES><ITEM><KEY_MAP>1</KEY_MAP><VALUE>Home&#09;page</VALUE></ITEM></NAMES><CUSTOM><CATEGORY>"
          "<CONTEXT>555</CONTEXT><KEY>12</KEY><TEXT>My tab</TEXT><PANELS><PANEL><ID>4001</ID><KEY>1</KEY>"
          "<TEXT>Panel</TEXT><INDEX>1</INDEX><ELEMENTS><ELEMENT><ID>57601</ID><TEXT>Open</TEXT><IMAGE>3</IMAGE>"
          "</ELEMENT></ELEMENTS></PANEL></PANELS></CATEGORY></CUSTOM></DATA_CATEGORY><DATA_PANEL><HIDDEN>"
          "<ITEM>65537</ITEM></HIDDEN><CUSTOM><ITEM><KEY_MAP>327681</KEY_MAP><PANEL><ID>4005</ID>"
          "<ORIGINAL>65537</ORIGINAL></PANEL></ITEM></CUSTOM></DATA_PANEL></DAVI_RIBBON_CUSTOMIZATION>")
with open(os.path.join(folder, "customization.txt"), "wb") as f:
    f.write(CUSTOM.encode("utf-8"))
