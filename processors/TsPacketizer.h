// Cutting PSI sections and PES packets into 188-byte transport-stream packets.
// Plain functions; the continuity counter is the caller's state.
#pragma once

#include <cstddef>

#include "platform/base/Types.h"

class CPsiSection;

constexpr size_t kTsPacketSize = 188;

// Writes the sections of the list starting at `first` into `out`, each section
// starting a new packet (pointer field 0, 0xFF after its end). `packetTemplate`
// holds the PID in bytes 1-2 (with any priority/error bits) and the continuity
// counter in the low bits of byte 3; on return byte 3 holds the next counter.
// Returns the bytes written (a multiple of 188), or 0 — with `out` and the
// template untouched — when the whole table does not fit `outCapacity`.
size_t SectionsToTsPackets(BYTE* packetTemplate, const CPsiSection* first, BYTE* out, size_t outCapacity);

// Number of packets SectionsToTsPackets needs for the list.
size_t SectionsPacketCount(const CPsiSection* first);

// Writes one PES packet of `length` bytes as TS packets on `pid`; the last
// packet is padded by adaptation-field stuffing so the payload ends at byte 187.
// Steps `continuityCounter` once per packet. Returns the bytes written, or 0 —
// counter untouched — when the packets would not fit `outCapacity`.
size_t PesToTsPackets(WORD pid, const BYTE* pes, size_t length, BYTE* out, size_t outCapacity,
                      BYTE& continuityCounter);

// Number of packets PesToTsPackets needs for a PES of `length` bytes.
constexpr size_t PesPacketCount(size_t length)
{
    return (length + 183) / 184;
}
