// The drawing primitives of the HTML tips: blends, recoloured copies of
// images, resized icons, band gradients, palette background effects, tiles,
// blurred mask shadows and frame edges, all on 32-bit DIB sections.
#pragma once

#include <cstdint>
#include <vector>

#include <windows.h>

#include "controls/html/EffectDib.h"

// Effect flags of RecolorBitmap.
enum : int {
    kRecolorGrey = 0x0001,
    kRecolorDarker = 0x0002,
    kRecolorLighter = 0x0004,
    kRecolorFill = 0x0008,
    kRecolorShadow = 0x0100,
    kRecolorShadowGradient = 0x0200,
    kRecolorInvert = 0x8000,
};

class CHtmlDrawManager {
public:
    CHtmlDrawManager() = default;
    virtual ~CHtmlDrawManager() = default;
    CHtmlDrawManager(const CHtmlDrawManager&) = delete;
    CHtmlDrawManager& operator=(const CHtmlDrawManager&) = delete;

    // Copies the source's (0, 0) area over (x, y), weighted by percent (100 and above: a plain copy).
    void BlendCopy(HDC destination, int x, int y, int width, int height, HDC source, int percent);
    // Copies the source over (x, y) weighted by each source pixel's own (straight) alpha.
    void BlendBySourceAlpha(HDC destination, int x, int y, int width, int height, HDC source);
    // A new 32-bit section of the bitmap with the effect flags applied; the caller owns it.
    HBITMAP RecolorBitmap(HBITMAP bitmap, int width, int height, int flags, BOOL useTransparent,
                          COLORREF transparent, COLORREF fill);
    HICON ResizeIcon(HICON icon, int width, int height);
    void FillBandGradient(HDC dc, const RECT& rect, COLORREF first, COLORREF second, BOOL horizontal);
    void FillBackgroundEffect(HDC dc, int code, const RECT& rect, COLORREF begin, COLORREF middle, COLORREF end,
                              uint8_t granularity, uint8_t mixPercent);
    void TileCopy(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                  int blockWidth, int blockHeight);
    // Darkens (x, y, width, height) by a mask in which dark means shadow, blurred by a box of blurX x blurY.
    void DrawMaskShadow(HDC destination, int x, int y, int width, int height, HBITMAP mask, int blur, int blurX,
                        int blurY);
    void DrawFrameEdges(HDC dc, int left, int top, int right, int bottom, COLORREF first, COLORREF second, int style,
                        int penWidth);

    int alphaSeen() const { return m_alphaSeen; }
    void clearAlphaSeen() { m_alphaSeen = 0; }
    const CEffectDib& effectDib() const { return m_effectDib; }

private:
    void BoxFilterSums(std::vector<uint32_t>& values, int width, int height, int boxWidth, int boxHeight);
    // Palette indices of the part (columns from the left, rows from the bottom) of a width x height picture.
    void GenerateEffectPixels(int code, int width, int height, int granularity, const RECT& part);

    CEffectDib m_effectDib;
    int m_alphaSeen = 0;
};

// The 15-bit random numbers the noise of the effects is made of (seed with srand).
int HtmlEffectRand();
