// Constant tables of the teletext presentation layer: the Hamming 8/4 and
// odd-parity decoding tables, bit reversal for DVB data units, the Latin G0
// national option subsets, the G2 supplementary set, the precomposed letters
// of the X/26 diacritical modes and the character-set designation map.
#pragma once

#include <array>

#include "platform/base/Types.h"

constexpr int kTeletextNationalPositions = 13;
constexpr int kTeletextNationalSubsets = 13;
constexpr BYTE kHammingUncorrectable = 0xFF;

// Code word -> 4-bit value; one-bit errors corrected, anything else 0xFF.
extern const std::array<BYTE, 256> g_teletextHamming84;
// 1 when the byte has an odd number of one bits (a valid character).
extern const std::array<BYTE, 256> g_teletextOddParity;
// Each byte with its bit order reversed (DVB carries teletext LSB first).
extern const std::array<BYTE, 256> g_teletextReverseBits;

// The G0 codes that a national option subset replaces, in table order.
extern const BYTE g_teletextNationalCodes[kTeletextNationalPositions];

// The characters of national option subset `subset` (0..12) at the positions
// of g_teletextNationalCodes; null for an out-of-range subset.
const char16_t* TeletextNationalSubset(int subset);

// The subset that a 7-bit character-set designation selects, or -1.
int TeletextSubsetForDesignation(int code);

// G2 Latin supplementary character of code 0x20..0x7F; 0 when none.
char16_t TeletextG2Character(int code);

// Precomposed letter for an X/26 diacritical mode (0x11..0x1F) and a letter
// A-Z or a-z; 0 when the mark has no precomposed form for that letter.
char16_t TeletextDiacriticLetter(int mode, int letter);

// Hamming 8/4 value of a byte with an uncorrectable byte read as 0, as the
// packet address, page number and control bits are read.
inline BYTE TeletextHammingOrZero(BYTE b)
{
    const BYTE v = g_teletextHamming84[b];
    return v == kHammingUncorrectable ? 0 : v;
}

// Hamming 24/18 triplet (first transmitted byte in bits 0..7): the 18 data
// bits with a single error corrected, or -1 for a double error.
int32_t UnHam2418(uint32_t triplet);
