#!/usr/bin/env python3
"""Writes seed value texts for fuzz_svg_values into the folder given."""
import os
import sys

SEEDS = {
    "path": b"M10,10 l20-5.5.5 H30 v-4 C1,2 3,4 5,6 s1 2 3 4 Q7,8 9,10 t1-1 A5,5 0 0 1 10,0 z L20,20 B45 h10",
    "colours": b"rgba(300, 50%, 0, 0.5)",
    "hsl": b"hsl(0.5,1,0.5)",
    "hex": b"#ff000080",
    "paint": b"x url('#g1') red",
    "transform": b"translate(10,20) rotate(90 50 50) matrix(1 2 3 4 5 6 7) skewX(30) scale(2)",
    "style": b"stop-color: lightgrey; stop-opacity:.5;offset:150%",
    "dashes": b"5,3 2 1e-5 -1.5.5",
}
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
