#!/usr/bin/env python3
"""Writes seed documents for fuzz_xml_document into the folder given: one
configuration-like document in each encoding a file may come in."""
import os
import sys

DOC = ('<?xml version="1.0" encoding="{enc}"?>\n<!-- inputs -->\n<Config version="2">\n'
       '  <Input id="1" name="Tür &amp; Tor"><Device>File Input</Device><![CDATA[a<b]]></Input>\n'
       '  <Output id="2"/>\n  <Name>Ωmega &#x41;&#66;</Name>\n</Config>\n')
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
seeds = {
    "utf8": DOC.format(enc="UTF-8").encode("utf-8"),
    "utf8bom": b"\xef\xbb\xbf" + DOC.format(enc="UTF-8").encode("utf-8"),
    "utf16le": b"\xff\xfe" + DOC.format(enc="UTF-16").encode("utf-16-le"),
    "utf16be": b"\xfe\xff" + DOC.format(enc="UTF-16").encode("utf-16-be"),
    "latin1": DOC.format(enc="ISO-8859-1").replace("Ωmega", "mega").encode("latin-1"),
    "noheader": b"<a><b x='1'>t</b><c/></a>",
}
for name, data in seeds.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
