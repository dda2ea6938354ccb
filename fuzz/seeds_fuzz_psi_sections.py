#!/usr/bin/env python3
"""Writes seed inputs for fuzz_psi_sections into the folder given: valid DVB and
ATSC tables in the target's record format, so that the fuzzer starts behind the
length and CRC checks instead of having to find them."""
import os
import struct
import sys

PID_INDEX = {0x0000: 0, 0x0002: 1, 0x0010: 2, 0x0011: 3, 0x0100: 4, 0x0101: 5, 0x1FFB: 6, 0x0012: 7}
RESEAL, TEXT, MIP, BITRATE = 0x08, 0x10, 0x40, 0x80


def long_section(table, extension, body, version=0, number=0, last=0):
    length = 5 + len(body) + 4
    head = bytes([table, 0xB0 | (length >> 8), length & 0xFF]) + struct.pack(">H", extension)
    head += bytes([0xC1 | (version << 1), number, last])
    return head + body + b"\0\0\0\0"  # the record's reseal flag writes the CRC


def record(pid, data, flags=RESEAL):
    return bytes([PID_INDEX[pid] | flags]) + struct.pack(">H", len(data)) + data


def dvb():
    pat = long_section(0x00, 0x0001, bytes([0, 0, 0xE0, 0x10, 0, 1, 0xE1, 0x00]))
    sdi = bytes([0xC0, 16]) + struct.pack("<II", 1920, 1080) + bytes(4) + bytes([0, 0, 2, 0, 0, 0])
    streams = bytes([0x02, 0xE1, 0x01, 0xF0, 0x00])
    streams += bytes([0x06, 0xE1, 0x02, 0xF0, 0x09, 0x6A, 0x01, 0x00, 0x0A, 0x04]) + b"eng" + b"\0"
    streams += bytes([0xE8, 0xE1, 0x03, 0xF0, len(sdi)]) + sdi
    pmt = long_section(0x02, 0x0001, bytes([0xE1, 0x01, 0xF0, 0x00]) + streams)
    name = bytes([0x11, 0x00, 0x41, 0x04, 0x1F])  # UCS-2
    provider = bytes([0x1F, 0x01, 0xA5, 0x3C])  # compressed text
    service = bytes([0x48, 3 + len(provider) + len(name), 0x01, len(provider)]) + provider + bytes([len(name)]) + name
    sdt = long_section(0x42, 0x0001, bytes([0xFF, 0x01, 0xFF, 0, 1, 0xFC, 0x80 | (len(service) >> 8), len(service)]) + service)
    ts = bytes([0, 1, 0xFF, 0x01, 0xF0, 0x03, 0x41, 0x01, 0x01])
    nit = long_section(0x40, 0x3001, bytes([0xF0, 0x02, 0x40, 0x00, 0xF0, len(ts)]) + ts)
    tsdt = long_section(0x03, 0xFFFF, bytes([0x67, 0x02, 0x44, 0x56]))
    ecm_even = bytes([0x80, 0x70, 0x03, 1, 2, 3])
    ecm_odd = bytes([0x81, 0x70, 0x03, 1, 2, 3])
    return (record(0x0000, pat) + record(0x0100, pmt) + record(0x0011, sdt) + record(0x0010, nit)
            + record(0x0002, tsdt) + record(0x0101, ecm_even, BITRATE) + record(0x0101, ecm_odd, BITRATE)
            + record(0x0011, name, TEXT))


def atsc():
    entry = lambda kind, pid: struct.pack(">HHBIH", kind, 0xE000 | pid, 0xE0, 256, 0xF000)
    mgt = long_section(0xC7, 0, bytes([0]) + struct.pack(">H", 3) + entry(0, 0x1FFB) + entry(0x100, 0x1D00)
                       + entry(4, 0x1D80) + bytes([0xF0, 0]))
    def channel(name, major, minor, program, descriptors=b""):
        units = name.encode("utf-16-be").ljust(14, b"\0")
        numbers = (0xF << 20) | (major << 10) | minor
        return (units + numbers.to_bytes(3, "big") + bytes([4]) + struct.pack(">IHH", 525160000, 0x0AAA, program)
                + bytes([0x4D, 0xC2]) + struct.pack(">H", 0x100) + bytes([0xFC | (len(descriptors) >> 8), len(descriptors)])
                + descriptors)
    tvct = long_section(0xC8, 0x0AAA, bytes([0, 2]) + channel("AIR", 7, 1, 1) + channel("NEWS", 7, 2, 2) + bytes([0xFC, 0]))
    cvct = long_section(0xC9, 0x0AAA, bytes([0, 1]) + channel("WIRE", 9, 1, 1, bytes([0xA0, 1, 0x41])) + bytes([0xFC, 0]))
    pat = long_section(0x00, 0x0AAA, bytes([0, 1, 0xE1, 0x00]))
    return record(0x1FFB, mgt) + record(0x0000, pat) + record(0x1FFB, tvct) + record(0x1FFB, cvct)


def crc32_mpeg(data):
    crc = 0xFFFFFFFF
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) if crc & 0x80000000 else crc << 1
            crc &= 0xFFFFFFFF
    return crc


def damaged_copies():
    """A PAT, then a PMT sealed once and sent in copies damaged at places of
    their own (the CRC field and the version among them): the majority of the
    copies is the table."""
    pat = long_section(0x00, 0x0001, bytes([0, 1, 0xE1, 0x00]))
    streams = bytes([0x02, 0xE1, 0x01, 0xF0, 0x00])
    for pid, language in ((0x102, b"deu"), (0x103, b"eng"), (0x104, b"fra")):
        streams += bytes([0x04, 0xE0 | (pid >> 8), pid & 0xFF, 0xF0, 0x06, 0x0A, 0x04]) + language + b"\0"
    pmt = bytearray(long_section(0x02, 0x0001, bytes([0xE1, 0x01, 0xF0, 0x00]) + streams))
    pmt[-4:] = struct.pack(">I", crc32_mpeg(pmt[:-4]))
    out = record(0x0000, pat)
    for places in ((9, 20), (12,), (len(pmt) - 2, 30, 31), (5,), (15, 40)):
        copy = bytearray(pmt)
        for place in places:
            copy[place] ^= 0x5A
        out += record(0x0100, bytes(copy), 0)
    return out


def mip():
    return record(0x0012, bytes([0x00, 0x10]) + bytes(180), MIP)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in (("dvb", dvb()), ("atsc", atsc()), ("mip", mip()), ("damaged-copies", damaged_copies())):
        with open(os.path.join(folder, name + ".bin"), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
