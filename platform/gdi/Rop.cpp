#include "platform/gdi/Rop.h"

namespace marlevo::gdi {

uint32_t ApplyRop2(int rop2, uint32_t p, uint32_t d)
{
    switch (rop2) {
    case 13: return p;        // R2_COPYPEN
    case 11: return d;        // R2_NOP
    case 7: return p ^ d;     // R2_XORPEN
    case 6: return ~d;        // R2_NOT
    case 9: return p & d;     // R2_MASKPEN
    case 15: return p | d;    // R2_MERGEPEN
    case 1: return 0;         // R2_BLACK
    case 16: return ~0u;      // R2_WHITE
    default: break;
    }
    // Truth table: bit (P * 2 + D) of (code - 1).
    const unsigned table = unsigned(rop2 - 1) & 0x0F;
    uint32_t r = 0;
    if (table & 1) r |= ~p & ~d;
    if (table & 2) r |= ~p & d;
    if (table & 4) r |= p & ~d;
    if (table & 8) r |= p & d;
    return r;
}

uint32_t ApplyRop3(uint8_t rop, uint32_t p, uint32_t s, uint32_t d)
{
    switch (rop) {
    case 0xCC: return s;           // SRCCOPY
    case 0x88: return s & d;       // SRCAND
    case 0xEE: return s | d;       // SRCPAINT
    case 0x66: return s ^ d;       // SRCINVERT
    case 0xF0: return p;           // PATCOPY
    case 0x5A: return p ^ d;       // PATINVERT
    case 0x55: return ~d;          // DSTINVERT
    case 0x00: return 0;           // BLACKNESS
    case 0xFF: return ~0u;         // WHITENESS
    case 0x33: return ~s;          // NOTSRCCOPY
    case 0xC0: return p & s;       // MERGECOPY
    case 0xBB: return ~s | d;      // MERGEPAINT
    case 0xB8: return (p & ~s) | (d & s);  // pattern where the source is 0, else destination
    case 0xE2: return (d & ~s) | (p & s);  // destination where the source is 0, else pattern
    case 0xAA: return d;
    default: break;
    }
    // Truth table: bit (P * 4 + S * 2 + D) of the operation index.
    uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(rop & (1u << i)))
            continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r;
}

}  // namespace marlevo::gdi
