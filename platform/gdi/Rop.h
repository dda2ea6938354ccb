// Binary (ROP2) and ternary (ROP3) raster operations on 24-bit colour words.
// Each result is the documented boolean function of pen or pattern P,
// source S and destination D, bit by bit.
#pragma once

#include <cstdint>

namespace marlevo::gdi {

// rop2 is R2_BLACK (1) .. R2_WHITE (16).
uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t dest);
// rop3 is the operation index, bits 16..23 of a ROP3 code.
uint32_t ApplyRop3(uint8_t rop3, uint32_t pattern, uint32_t source, uint32_t dest);

inline uint8_t Rop3Index(uint32_t rop) { return uint8_t((rop >> 16) & 0xFF); }
// Whether the operation reads the source or the pattern at all.
inline bool Rop3UsesSource(uint8_t r) { return ((r >> 2) & 0x33) != (r & 0x33); }
inline bool Rop3UsesPattern(uint8_t r) { return ((r >> 4) & 0x0F) != (r & 0x0F); }
inline bool Rop3UsesDest(uint8_t r) { return ((r >> 1) & 0x55) != (r & 0x55); }

}  // namespace marlevo::gdi
