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

// Div255 of two 16-bit lanes (bits 0-15 and 16-31), each at most 255 * 255.
inline uint32_t Div255Lanes(uint32_t x)
{
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Lanes above 255 become 255.
inline uint32_t SaturateLanes(uint32_t x)
{
    const uint32_t overflow = (x >> 8) & 0x00010001u;
    return (x | (overflow * 0xFFu)) & 0x00FF00FFu;
}

// BlendOver with the inverse source alpha already known, two channels per
// multiply: the same arithmetic channel by channel, so the results are equal.
inline uint32_t BlendOverLanes(uint32_t src, uint32_t dst, uint32_t constantAlpha, uint32_t inverse)
{
    const uint32_t srcRb = constantAlpha == 255 ? src & 0x00FF00FFu : Div255Lanes((src & 0x00FF00FFu) * constantAlpha);
    const uint32_t srcAg =
        constantAlpha == 255 ? (src >> 8) & 0x00FF00FFu : Div255Lanes(((src >> 8) & 0x00FF00FFu) * constantAlpha);
    const uint32_t rb = SaturateLanes(srcRb + Div255Lanes((dst & 0x00FF00FFu) * inverse));
    const uint32_t ag = SaturateLanes(srcAg + Div255Lanes(((dst >> 8) & 0x00FF00FFu) * inverse));
    return rb | (ag << 8);
}

// One row of source-over between 32-bit pixels, no scaling; equal to BlendOver
// pixel by pixel (four pixels at a time where the processor has SSE2).
void BlendRowOver(const uint32_t* src, uint32_t* dst, int count, uint32_t constantAlpha, bool perPixelAlpha);

}  // namespace marlevo::gdi
