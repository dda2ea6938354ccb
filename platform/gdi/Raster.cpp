/*
 * Paints rectangles, regions and single pixels on a DC's surface, combining a source colour with
 * what is already there by a raster operation. ResolveBrush turns a brush into a PaintSource of
 * finished pixels, so later changes to the DC's colours don't affect a source already made. The
 * rectangle fills cut their area to the clip, ask the source for a pixel at each point and write
 * the combined result; a point the source declines keeps its old pixel. Rows are written directly
 * on plain 32-bit surfaces, which relies on the clip lying within the surface.
 */
#include "platform/gdi/Raster.h"

#include <algorithm>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rop.h"

namespace marlevo::gdi {

namespace {
constexpr uint32_t kRgbMask = 0x00FFFFFFu;

const uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0xFF},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

// The % operator keeps the sign of v: -3 % 8 is -3, which becomes 5 here. m must be positive.
int PositiveModulo(int v, int m)
{
    const int r = v % m;
    return r < 0 ? r + m : r;
}

// True when a stored word is already 0x00RRGGBB, so rows can be read and written without
// conversion.
bool IsPlain32(const Surface& s)
{
    return s.bitsPerPixel() == 32 && s.redMask() == 0x00FF0000u && s.greenMask() == 0x0000FF00u &&
           s.blueMask() == 0x000000FFu;
}

// op receives the point and its current pixel, and returns true once it has set out. On false, out
// may be uninitialised and isn't read. r must already be clipped, as no bounds are checked here.
template <class Op>
void ApplyPixels(Surface& s, const RECT& r, Op&& op)
{
    if (IsPlain32(s)) {
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t* row = s.row32(y);
            for (int x = r.left; x < r.right; ++x) {
                uint32_t out;
                if (op(x, y, row[x] & kRgbMask, out))
                    row[x] = out & kRgbMask;
            }
        }
        return;
    }
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            uint32_t out;
            if (op(x, y, s.getPixel(x, y) & kRgbMask, out))
                s.setPixel(x, y, out & kRgbMask);
        }
    }
}
}  // namespace

PaintSource PaintSource::solid(uint32_t pixel)
{
    PaintSource s;
    s.m_kind = Kind::Solid;
    s.m_solid = pixel & kRgbMask;
    return s;
}

PaintSource PaintSource::tiled(int width, int height, std::vector<uint32_t> pixels, std::vector<uint8_t> present,
                               POINT origin)
{
    PaintSource s;
    // A size that doesn't match yields an empty source, which paints nothing. The casts widen
    // before multiplying, so large sizes don't overflow int. present must be empty or as long as
    // pixels, because at() uses one index for both.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height))
        return s;
    s.m_kind = Kind::Tiled;
    s.m_width = width;
    s.m_height = height;
    s.m_pixels = std::move(pixels);
    s.m_present = std::move(present);
    s.m_origin = origin;
    return s;
}

bool PaintSource::at(int x, int y, uint32_t& pixel) const
{
    switch (m_kind) {
    case Kind::None: return false;
    case Kind::Solid: pixel = m_solid; return true;
    case Kind::Tiled: {
        // Wraps the point into the tile in both directions, also left of and above the origin.
        // With width 8 and origin x 3, x = 1 gives -2 and so column 6.
        const size_t i = size_t(PositiveModulo(y - m_origin.y, m_height)) * size_t(m_width) +
                         size_t(PositiveModulo(x - m_origin.x, m_width));
        if (!m_present.empty() && !m_present[i])
            return false;
        pixel = m_pixels[i];
        return true;
    }
    }
    return false;
}

const uint8_t* HatchBits(int hatch)
{
    // An unknown style falls back to the horizontal hatch, so the result is never null.
    return kHatches[hatch >= 0 && hatch < 6 ? hatch : 0];
}

PaintSource ResolveBrush(DeviceContext& dc, HGDIOBJ handle)
{
    const DcState& st = dc.state();
    // A null handle means the brush selected in the DC.
    BrushObject* brush = Lookup<BrushObject>(handle ? handle : st.brush, OBJ_BRUSH);
    if (!brush)
        return PaintSource::none();
    // Tiles are looked up in surface coordinates, so the DC's own origin is added to the brush
    // origin; without it the pattern would not move with the DC.
    const POINT origin{st.brushOrg.x + dc.origin().x, st.brushOrg.y + dc.origin().y};
    switch (brush->style) {
    case BS_SOLID: return PaintSource::solid(ResolveColor(dc, brush->usesDcColor ? st.dcBrushColor : brush->color));
    case BS_HATCHED: {
        const uint8_t* bits = HatchBits(brush->hatch);
        std::vector<uint32_t> pixels(64);
        std::vector<uint8_t> present(64, 1);
        const uint32_t fore = ResolveColor(dc, brush->color), back = ResolveColor(dc, st.bkColor);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Bit 7 is the left column: 0x80, the first row of HS_FDIAGONAL, sets only x = 0.
                const bool set = (bits[y] >> (7 - x)) & 1;
                pixels[size_t(y * 8 + x)] = set ? fore : back;
                // In transparent mode the gaps between hatch lines are marked absent, and fills
                // skip them.
                if (!set && st.bkMode == TRANSPARENT)
                    present[size_t(y * 8 + x)] = 0;
            }
        }
        return PaintSource::tiled(8, 8, std::move(pixels), std::move(present), origin);
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT: {
        const Surface* p = brush->pattern.get();
        if (!p)
            return PaintSource::none();
        std::vector<uint32_t> pixels(size_t(p->width()) * size_t(p->height()));
        const bool mono = p->isMonochromeDdb();
        const uint32_t text = ResolveColor(dc, st.textColor), back = ResolveColor(dc, st.bkColor);
        for (int y = 0; y < p->height(); ++y) {
            for (int x = 0; x < p->width(); ++x) {
                // In a monochrome pattern, 1 bits take the background colour and 0 bits the text
                // colour. Coloured patterns keep their own pixels.
                uint32_t v = mono ? (p->getIndex(x, y) ? back : text) : (p->getPixel(x, y) & kRgbMask);
                pixels[size_t(y) * size_t(p->width()) + size_t(x)] = v;
            }
        }
        // The empty list means every pixel is painted, so the background mode has no effect on
        // patterns.
        return PaintSource::tiled(p->width(), p->height(), std::move(pixels), {}, origin);
    }
    default: return PaintSource::none();
    }
}

void FillRectRop2(DeviceContext& dc, const RECT& rect, const PaintSource& source, int rop2)
{
    Surface* s = dc.surface();
    if (!s || source.isNone() || rop2 == R2_NOP)
        return;
    ForEachClipped(dc, rect, [&](const RECT& r) {
        // Only a plain copy can skip reading the destination. The solid pixel had its high byte
        // cleared when it was made, so alpha stays 0.
        if (source.isSolid() && rop2 == R2_COPYPEN && IsPlain32(*s)) {
            const uint32_t pixel = source.solidPixel();
            for (int y = r.top; y < r.bottom; ++y)
                std::fill_n(s->row32(y) + r.left, r.right - r.left, pixel);
            return;
        }
        ApplyPixels(*s, r, [&](int x, int y, uint32_t d, uint32_t& out) {
            uint32_t p;
            if (!source.at(x, y, p))
                return false;
            out = ApplyRop2(rop2, p, d);
            return true;
        });
    });
}

void FillRegionRop2(DeviceContext& dc, const Region& area, const PaintSource& source, int rop2)
{
    int count = 0;
    const RECT* rects = area.data(&count);
    // The rectangles of a region must not overlap: an inverting operation applied twice to a pixel
    // would restore it.
    for (int i = 0; i < count; ++i)
        FillRectRop2(dc, rects[i], source, rop2);
}

void FillRectRop3(DeviceContext& dc, const RECT& rect, const PaintSource& pattern, uint8_t rop3)
{
    Surface* s = dc.surface();
    // 0xAA yields the destination itself, so there is nothing to write.
    if (!s || rop3 == 0xAA)
        return;
    const bool usesPattern = Rop3UsesPattern(rop3);
    // Operations that ignore the pattern, such as blackness, still run with an empty source.
    if (usesPattern && pattern.isNone())
        return;
    ForEachClipped(dc, rect, [&](const RECT& r) {
        // 0xF0 yields the pattern alone, so a solid one can be filled in directly.
        if (rop3 == 0xF0 && pattern.isSolid() && IsPlain32(*s)) {
            for (int y = r.top; y < r.bottom; ++y)
                std::fill_n(s->row32(y) + r.left, r.right - r.left, pattern.solidPixel());
            return;
        }
        ApplyPixels(*s, r, [&](int x, int y, uint32_t d, uint32_t& out) {
            uint32_t p = 0;
            if (usesPattern && !pattern.at(x, y, p))
                return false;
            // These fills have no source bitmap, so that operand is passed as 0.
            out = ApplyRop3(rop3, p, 0, d);
            return true;
        });
    });
}

void PlotRop2(DeviceContext& dc, int x, int y, uint32_t pixel, int rop2)
{
    Surface* s = dc.surface();
    if (!s || rop2 == R2_NOP)
        return;
    const Region& clip = dc.clip();
    // A rectangular clip is tested against its bounds, right and bottom excluded, which spares the
    // region search for each plotted pixel.
    if (dc.clipIsRect()) {
        const RECT b = clip.bounds();
        if (x < b.left || x >= b.right || y < b.top || y >= b.bottom)
            return;
    } else if (!clip.contains(x, y)) {
        return;
    }
    if (IsPlain32(*s)) {
        uint32_t& d = s->row32(y)[x];
        // Masked before and after: the operation sees only colour bits, and inverting ones can't
        // leave a nonzero alpha byte.
        d = ApplyRop2(rop2, pixel, d & kRgbMask) & kRgbMask;
    } else {
        s->setPixel(x, y, ApplyRop2(rop2, pixel, s->getPixel(x, y) & kRgbMask) & kRgbMask);
    }
}

}  // namespace marlevo::gdi
