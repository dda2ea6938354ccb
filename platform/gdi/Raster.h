// The raster engine: fills of rectangles, regions and single pixels on a DC's
// surface through its clip, with a brush or pen colour and a raster operation.
// Every pixel it writes on a 32-bit surface gets alpha 0, as GDI leaves it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/DeviceContext.h"

namespace marlevo::gdi {

// What a fill paints: nothing, one colour, or a tile repeated from an origin.
class PaintSource {
public:
    static PaintSource none() { return PaintSource(); }
    static PaintSource solid(uint32_t pixel);
    static PaintSource tiled(int width, int height, std::vector<uint32_t> pixels, std::vector<uint8_t> present,
                             POINT origin);

    bool isNone() const { return m_kind == Kind::None; }
    bool isSolid() const { return m_kind == Kind::Solid; }
    uint32_t solidPixel() const { return m_solid; }
    // Pixel at a surface point; false where a transparent hatch leaves the destination alone.
    bool at(int x, int y, uint32_t& pixel) const;

private:
    enum class Kind { None, Solid, Tiled };
    Kind m_kind = Kind::None;
    uint32_t m_solid = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
    std::vector<uint8_t> m_present;  // empty: every tile pixel is painted
    POINT m_origin{0, 0};
};

// The pixel a COLORREF names in a DC: a PALETTEINDEX value takes that entry of the
// DC's logical palette, any other value its RGB bytes.
uint32_t ResolveColor(const DeviceContext& dc, COLORREF color);
// A colour as pens and brushes keep it: palette indexes stay indexes, other values lose their high byte.
inline COLORREF StoredColor(COLORREF color)
{
    return (color >> 24) == 0x01 ? (color & 0x0100FFFFu) : (color & 0x00FFFFFFu);
}

// Resolves the brush (by handle, or the DC's selected one when null) against the DC:
// pattern colours from its text and background colours, origin from its brush origin.
PaintSource ResolveBrush(DeviceContext& dc, HGDIOBJ brush);
// The 8x8 hatch pattern bits of an HS_* style, one byte per row, bit 7 = left.
const uint8_t* HatchBits(int hatch);

// rect is in surface coordinates, half-open.
void FillRectRop2(DeviceContext& dc, const RECT& rect, const PaintSource& source, int rop2);
void FillRegionRop2(DeviceContext& dc, const Region& area, const PaintSource& source, int rop2);
void FillRectRop3(DeviceContext& dc, const RECT& rect, const PaintSource& pattern, uint8_t rop3);
// One pixel through the clip (surface coordinates).
void PlotRop2(DeviceContext& dc, int x, int y, uint32_t pixel, int rop2);

// The rectangle [rect) clipped to the DC's clip, one callback per piece.
template <class F>
void ForEachClipped(DeviceContext& dc, const RECT& rect, F&& f)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    int count = 0;
    const RECT* rects = dc.clip().data(&count);
    for (int i = 0; i < count; ++i) {
        const RECT& c = rects[i];
        if (c.top >= rect.bottom)
            break;
        RECT r{rect.left > c.left ? rect.left : c.left, rect.top > c.top ? rect.top : c.top,
               rect.right < c.right ? rect.right : c.right, rect.bottom < c.bottom ? rect.bottom : c.bottom};
        if (r.left < r.right && r.top < r.bottom)
            f(r);
    }
}

}  // namespace marlevo::gdi
