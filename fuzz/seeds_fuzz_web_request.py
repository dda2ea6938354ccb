#!/usr/bin/env python3
"""Writes seed requests for fuzz_web_request into the folder given. The first byte
of each seed chooses the site: even lets anyone in, odd asks for the user."""
import base64
import os
import sys

REQUESTS = [
    b"GET / HTTP/1.0\r\n\r\n",
    b"GET /index.html HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip, deflate\r\n\r\n",
    b"GET /json.htm?command=getALCSetup HTTP/1.0\r\n\r\n",
    b"GET /json.htm?command=getAudioLevel&TSRef=1&PID=101 HTTP/1.0\r\n\r\n",
    b"GET /json.htm?command=setAudioLevel&TSRef=1&PID=101&Level=-12 HTTP/1.0\r\n\r\n",
    b"GET /a%20b/c%2e%2e/d.htm?x=%41+b&y HTTP/1.0\r\nX-Long: one\r\n two\r\n\r\n",
    b"POST /json.htm HTTP/1.0\r\nContent-Length: 5\r\n\r\nhello",
]
AUTH = [
    b"Authorization: Basic " + base64.b64encode(b"admin:secret") + b"\r\n",
    b'Authorization: Digest username="admin", realm="Marlevo", nonce="00000001abcdef", uri="/json.htm", '
    b'qop=auth, nc=00000001, cnonce="0a4f113b", response="6629fae49393a05397450978507c4ef1", algorithm=MD5\r\n',
]

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
n = 0
for request in REQUESTS:
    head, rest = request.split(b"\r\n", 1)
    variants = [b"\0" + request, b"\1" + request] + [b"\1" + head + b"\r\n" + a + rest for a in AUTH]
    for v in variants:
        with open(os.path.join(folder, "seed%02d" % n), "wb") as f:
            f.write(v)
        n += 1
