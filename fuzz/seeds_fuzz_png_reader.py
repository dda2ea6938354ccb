#!/usr/bin/env python3
"""Writes seed images for fuzz_png_reader into the folder given: small PNG
files of every colour type and depth the reader expands, with palette,
transparency and gamma chunks, and an interlaced one."""
import os
import struct
import sys
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, depth, colour, row_bytes, extra=b"", interlace=0):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    raw = b"".join(b"\x00" + bytes((x * 37 + y * 11) & 0xFF for x in range(row_bytes)) for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", zlib.compress(raw))
            + chunk(b"IEND", b""))


folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
palette = chunk(b"PLTE", bytes(range(48)))
seeds = {
    "rgb8": png(5, 3, 8, 2, 15),
    "rgba16": png(3, 2, 16, 6, 24),
    "grey1": png(9, 2, 1, 0, 2),
    "greyalpha": png(4, 4, 8, 4, 8),
    "palette4": png(6, 2, 4, 3, 3, palette),
    "palettetrns": png(4, 2, 8, 3, 4, palette + chunk(b"tRNS", bytes([0, 128, 255]))),
    "gamma": png(2, 2, 8, 2, 6, chunk(b"gAMA", struct.pack(">I", 100000))),
    "interlaced": png(8, 8, 8, 2, 24, interlace=1),
}
for name, data in seeds.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
