// Lightening, tinting and greying of image areas (disabled and faded toolbar images).
#include <algorithm>
#include <cstdlib>

#include "platform/base/Kernel.h"
#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTDrawOnGlass.h"
#include "toolkit/core/KTGlobalData.h"

namespace {
constexpr COLORREF kTintsNoColor = COLORREF(-1);
// At this depth and below, tinted pixels would dither: the area is filled plainly.
constexpr int kPaletteDepth = 8;

// A COLORREF holds red in its lowest byte, while the buffer's pixels hold blue there, so the two
// change places. The alpha byte stays 0.
DWORD TintBufferOrder(COLORREF c)
{
    return (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
}

COLORREF ColorOf(DWORD p)
{
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

DWORD OpaqueOf(COLORREF c)
{
    return 0xFF000000u | TintBufferOrder(c);
}

// Matches exactly without a tolerance, else when every colour byte is closer than it.
bool MatchesKey(DWORD pixel, COLORREF key, int tolerance)
{
    // Without a key colour no pixel is exempt from the filters.
    if (key == kTintsNoColor)
        return false;
    const DWORD k = TintBufferOrder(key);
    if (tolerance <= 0)
        return (pixel & 0x00FFFFFFu) == k;
    // Compares blue, green and red in turn. At a tolerance of 5 a difference of 4 still matches
    // and 5 doesn't.
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(int((pixel >> shift) & 0xFF) - int((k >> shift) & 0xFF)) >= tolerance)
            return false;
    return true;
}

// Applies a per-component function to the three colour bytes of a COLORREF.
template <typename F>
COLORREF PerComponent(COLORREF c, COLORREF other, F f)
{
    return RGB(f(GetRValue(c), GetRValue(other)), f(GetGValue(c), GetGValue(other)),
               f(GetBValue(c), GetBValue(other)));
}
}  // namespace

// Recolours each pixel that doesn't match the key and writes it back opaque; matching pixels stay
// untouched. A percent of -1 blends towards the highlight colour, others scale the brightness or,
// with a tint, move towards that colour.
BOOL CKTDrawManager::LightenRectPixels(CRect rect, int percent, COLORREF key, int keyTolerance, COLORREF tint)
{
    // 100 percent means unchanged, and this holds even when a tint is given.
    if (percent == 100 || rect.IsRectEmpty())
        return TRUE;
    if (globalData.nBitsPerPixel <= kPaletteDepth) {
        FillRectForGlass(&m_dc, rect);
        return TRUE;
    }
    // A share above 100 would overshoot the tint. At palette depth this test isn't reached, and
    // the call returns TRUE.
    if (tint != kTintsNoColor && percent > 100)
        return FALSE;
    const COLORREF highlight = globalData.clrBtnHilite;
    const double ratio = percent / 100.0;
    FilterThroughBuffer(rect, [&](DWORD* bits, int width, int height) {
        for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
            if (MatchesKey(bits[i], key, keyTolerance))
                continue;
            const COLORREF c = ColorOf(bits[i]);
            COLORREF result;
            // One third highlight and two thirds pixel: 90 towards 255 gives (255 + 180) / 3 =
            // 145.
            if (percent == -1)
                result = PerComponent(c, highlight, [](int b, int h) { return BYTE((h + 2 * b) / 3); });
            else if (tint == kTintsNoColor)
                result = ScaleColorComponents(c, ratio, ratio, ratio);
            else
                result = PerComponent(c, tint, [percent](int b, int t) {
                    // At 30 percent, 100 moves towards 200 by 30 and becomes 130.
                    return BYTE(std::min(255, b + ::MulDiv(t - b, percent, 100)));
                });
            bits[i] = OpaqueOf(result);
        }
    });
    return TRUE;
}

// Replaces each pixel that doesn't match the key exactly by a grey of the same lightness, then
// blends or scales it. Unlike in LightenRectPixels, 100 percent still has an effect: it removes
// the colour.
BOOL CKTDrawManager::GrayRect(CRect rect, int percent, COLORREF key, COLORREF tint)
{
    if (rect.IsRectEmpty())
        return TRUE;
    if (globalData.nBitsPerPixel <= kPaletteDepth) {
        FillRectForGlass(&m_dc, rect);
        return TRUE;
    }
    if (tint == kTintsNoColor)
        tint = globalData.clrBtnHilite;
    const double ratio = percent / 100.0;
    FilterThroughBuffer(rect, [&](DWORD* bits, int width, int height) {
        for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
            if (MatchesKey(bits[i], key, 0))
                continue;
            double h, s, l;
            RgbToHls(ColorOf(bits[i]), h, s, l);
            // Zero saturation removes the hue and keeps the lightness.
            const COLORREF grey = HlsToRgb(h, l, 0);
            const COLORREF result =
                percent == -1 ? PerComponent(grey, tint, [](int g, int t) { return BYTE(g + (t - g) / 2); })
                              : ScaleColorComponents(grey, ratio, ratio, ratio);
            bits[i] = OpaqueOf(result);
        }
    });
    return TRUE;
}
