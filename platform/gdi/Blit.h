// Block transfers between surfaces: stretching, raster operations, mono and
// colour conversion, alpha blending and colour-keyed copies. Coordinates are
// surface coordinates; the API layer maps logical ones first.
#pragma once

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Raster.h"

namespace marlevo::gdi {

struct BlitSource {
    const Surface* surface = nullptr;
    COLORREF bkColor = 0xFFFFFF;  // the source DC's background colour (colour to mono)
};

// A negative width or height on one side only mirrors along that axis.
bool StretchCore(DeviceContext& dst, int xDst, int yDst, int wDst, int hDst, const BlitSource& src, int xSrc,
                 int ySrc, int wSrc, int hSrc, DWORD rop, const PaintSource& pattern);
bool AlphaBlendCore(DeviceContext& dst, int xDst, int yDst, int wDst, int hDst, const Surface& src, int xSrc,
                    int ySrc, int wSrc, int hSrc, BLENDFUNCTION blend);
bool TransparentCore(DeviceContext& dst, int xDst, int yDst, int wDst, int hDst, const Surface& src, int xSrc,
                     int ySrc, int wSrc, int hSrc, uint32_t keyPixel);

}  // namespace marlevo::gdi
