#!/usr/bin/env python3
"""Writes seed inputs for fuzz_xml_dom into the folder given: SVG-like
documents with namespaces, CDATA, comments, internal subsets (one to validate
against), UTF-16, and
the hostile shapes the model must refuse (entity expansion, external
entities, deep nesting), plus the smallest image files of each kind."""
import os
import struct
import sys
import zlib

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
svg = ('<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" '
       'xmlns:xlink="http://www.w3.org/1999/xlink"><!-- c --><g id="a"><rect width="1"/></g>'
       '<use xlink:href="#a"/><style><![CDATA[rect{fill:red}]]></style><?pi x?></svg>')
laughs = '<!DOCTYPE l [<!ENTITY a "lol">' + ''.join(
    '<!ENTITY %s "%s">' % (chr(98 + i), ('&' + chr(97 + i) + ';') * 10) for i in range(8)) + ']><l>&i;</l>'


def png():
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    raw = b"\0\xff\0\0\xff"
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


seeds = {
    "svg": svg.encode("utf-8"),
    "utf16": b"\xff\xfe" + svg.replace("UTF-8", "UTF-16").encode("utf-16-le"),
    "subset": b'<!DOCTYPE r [<!ENTITY e "x">]><r>&e;</r>',
    "validated": (b'<!DOCTYPE l [<!ELEMENT l (i+|(j,k)*)><!ELEMENT i (#PCDATA|b)*><!ELEMENT b EMPTY>'
                  b'<!ELEMENT j ANY><!ELEMENT k EMPTY><!ATTLIST i id ID #REQUIRED r IDREF #IMPLIED '
                  b'n (x|y) "x" f CDATA #FIXED "v"><!ENTITY e "<b/>">]><l><i id="a" r="a">t&e;</i></l>'),
    "laughs": laughs.encode(),
    "external": b'<!DOCTYPE r [<!ENTITY s SYSTEM "file:///etc/hostname">]><r>&s;</r>',
    "deep": b"<d>" * 300,
    "png": png(),
    "bmp": b"BM" + struct.pack("<IHHI", 58, 0, 0, 54) + struct.pack("<IiiHHIIiiII", 40, 1, 1, 1, 32, 0, 4, 0, 0, 0, 0) + b"\0\0\xff\xff",
}
for name, data in seeds.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
