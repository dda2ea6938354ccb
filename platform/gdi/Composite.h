// Premultiplied source-over arithmetic, one rounding rule for AlphaBlend and
// for the display's composition of layered windows.
#pragma once

#include <cstdint>

namespace marlevo::gdi {

// x / 255 rounded to nearest, exact for x in 0 .. 255 * 255.
inline uint32_t Div255(uint32_t x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// src and dst are 0xAARRGGBB. With perPixelAlpha the source is premultiplied and
// its alpha is scaled by constantAlpha; without it the constant alone blends.
inline uint32_t BlendOver(uint32_t src, uint32_t dst, uint32_t constantAlpha, bool perPixelAlpha)
{
    const uint32_t sa = perPixelAlpha ? Div255((src >> 24) * constantAlpha) : constantAlpha;
    const uint32_t inverse = 255 - sa;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t s = (src >> shift) & 0xFF;
        const uint32_t d = (dst >> shift) & 0xFF;
        uint32_t v;
        if (shift == 24 && perPixelAlpha)
            v = sa + Div255(d * inverse);
        else
            v = Div255(s * constantAlpha) + Div255(d * inverse);
        out |= (v > 255 ? 255u : v) << shift;
    }
    return out;
}

}  // namespace marlevo::gdi
