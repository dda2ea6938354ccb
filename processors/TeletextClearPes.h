// The PES that clears a re-inserted teletext subtitle page after silence: an
// erase-page header of the subtitle page and a magazine-serial header of page
// 1FF, both with the time in the header row, as EBU teletext data units.
#pragma once

#include <array>
#include <cstdint>

#include "platform/base/Types.h"

constexpr size_t kTeletextClearPesSize = 138;

// Writes the 5-byte PTS field of a PES header ('0010' prefix, PTS only) with
// the PTS taken modulo 2^33.
void WritePesPtsField(BYTE* destination, uint64_t pts);
// Reads the PTS of such a field (any prefix).
uint64_t ReadPesPtsField(const BYTE* field);

// Hamming 8/4 code of a nibble and a 7-bit character with odd parity, both in
// the order teletext transmits them (first bit in bit 0).
BYTE TeletextHamming84(int nibble);
BYTE TeletextOddParity(int character);
BYTE ReverseBits(BYTE value);

// `page` is magazine x 256 + tens x 16 + units (0x888). `time` is the local time
// shown in the header rows.
std::array<BYTE, kTeletextClearPesSize> BuildTeletextClearPes(int page, uint64_t pts, const SYSTEMTIME& time);
