#!/usr/bin/env python3
"""Writes seed texts for fuzz_tag_manager into the folder given: the tagged
text cases of the tag manager's tests."""
import os
import sys

SEEDS = [
    "<A> 5 </A>", "x<A>1</A>y", "<B><A>1</A></B><A>2</A>", "<A><A>1</A></A>", "<A><A>1</A>",
    "<COLOR>1, 2, 3</COLOR><COLOR>4, 5, 6</COLOR>", "0, 0, 255, 128", "<R>255</R><G>0</G><B>0</B>",
    "#FF8000", "ff0000;00ff00;zz", "<X>10</X><Y>20</Y>", "<LEFTTOP>1, 2</LEFTTOP><RIGHTBOTTOM>3, 4</RIGHTBOTTOM>",
    "<OFFSET>1, 2</OFFSET><SIZE>3, 4</SIZE>", "a&lt;b &amp; &apos;c&apos;&#10;&#13;&amp;lt;", "4294967295", "-1",
    "1.5", "<TYPE>1</TYPE><COLORS><COLOR>255, 0, 0</COLOR><COLOR>0, 0, 255</COLOR></COLORS><OPACITY>128</OPACITY>",
    "<FAMILY>Arial</FAMILY><SIZE>12.5</SIZE><WEIGHT>700</WEIGHT><ANGLE>-3.25</ANGLE>",
    "<PATH>a.png</PATH><LIGHT_RATIO>1.5</LIGHT_RATIO><SIZE_DEST>16, 16</SIZE_DEST>",
    "<MITERLIMIT>4.000000</MITERLIMIT><DASHSTYLE>2</DASHSTYLE>", "\"a\\tLT\\nAMP\"",
]
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for index, seed in enumerate(SEEDS):
    with open(os.path.join(folder, "seed%02d" % index), "wb") as f:
        f.write(seed.encode("utf-8"))
