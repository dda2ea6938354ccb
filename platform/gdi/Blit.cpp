/*
 * Moves pixels from a source surface to the surface of a device context, scaling, mirroring,
 * converting or combining them on the way. The three entry functions check their arguments first,
 * then build one AxisMap per axis that ties destination pixels to source pixels, and walk the
 * destination area through ForEachClipped. Unscaled transfers between 32-bit surfaces with the
 * usual channel layout go row by row in StretchCore and AlphaBlendCore; other transfers go pixel
 * by pixel. Text and background colours for mono sources come from the destination context, so
 * they have to be set before the call.
 */
#include "platform/gdi/Blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/Composite.h"
#include "platform/gdi/Rop.h"

namespace marlevo::gdi {

namespace {
// Drops the top byte, so that alpha or filler bits take no part in colour comparisons and raster
// operations.
constexpr uint32_t kRgbMask = 0x00FFFFFFu;

// Depth alone is not enough: the masks must match too, because callers then use row32 values
// directly as 0x00RRGGBB instead of going through getPixel and setPixel.
bool IsPlain32(const Surface& s)
{
    return s.bitsPerPixel() == 32 && s.redMask() == 0x00FF0000u && s.greenMask() == 0x0000FF00u &&
           s.blueMask() == 0x000000FFu;
}

// Maps destination pixels of one axis to source pixels: nearest by pixel centres,
// mirrored when the two extents differ in sign.
class AxisMap {
public:
    AxisMap(int dstStart, int dstLength, int srcStart, int srcLength)
    {
        // Two negative extents cancel out, so this has to be settled before the lengths are made
        // positive below.
        m_mirror = (dstLength < 0) != (srcLength < 0);
        if (dstLength < 0) {
            // A negative length runs backwards from the start pixel and includes it: start 10 with
            // length -4 becomes start 7 with length 4, pixels 7 to 10.
            dstStart += dstLength + 1;
            dstLength = -dstLength;
        }
        if (srcLength < 0) {
            srcStart += srcLength + 1;
            srcLength = -srcLength;
        }
        m_dstStart = dstStart;
        m_dstLength = dstLength;
        m_srcStart = srcStart;
        m_srcLength = srcLength;
    }
    int dstStart() const { return m_dstStart; }
    int dstEnd() const { return m_dstStart + m_dstLength; }
    bool identity() const { return !m_mirror && m_srcLength == m_dstLength; }
    // Added to a destination coordinate this gives the source coordinate, but that holds just
    // while identity() is true.
    int offset() const { return m_srcStart - m_dstStart; }
    // First and one-past-last source pixel under destination pixel d.
    void range(int d, int& first, int& last) const
    {
        int i = d - m_dstStart;
        if (m_mirror)
            i = m_dstLength - 1 - i;
        // Neighbouring boxes meet without gaps when shrinking: 10 source pixels on 4 give 0-2,
        // 2-5, 5-7 and 7-10, ends excluded. The 64-bit product keeps large extents from
        // overflowing, and the length must not be zero.
        first = m_srcStart + int(int64_t(i) * m_srcLength / m_dstLength);
        last = m_srcStart + int(int64_t(i + 1) * m_srcLength / m_dstLength);
        // When enlarging, a box can come out empty (2 source pixels on 4: the first is 0-0), so it
        // is widened to one pixel.
        if (last <= first)
            last = first + 1;
    }
    int nearest(int d) const
    {
        int i = d - m_dstStart;
        if (m_mirror)
            i = m_dstLength - 1 - i;
        // Samples at the centre, (i + 0.5) * src / dst, with both sides doubled to stay in
        // integers: 10 source pixels on 4 pick 1, 3, 6 and 8. The result stays below the source
        // length.
        return m_srcStart + int((int64_t(2 * i + 1) * m_srcLength) / (int64_t(2) * m_dstLength));
    }

private:
    bool m_mirror = false;
    int m_dstStart = 0, m_dstLength = 1, m_srcStart = 0, m_srcLength = 1;
};

enum class Conversion { Plain, MonoToColor, ColorToMono };

// Hides the mono and colour conversion from the sampling code, so that AverageBox averages
// converted colours, not raw indices. It keeps a reference, so the surface must outlive the
// reader.
struct SourceReader {
    const Surface& s;
    Conversion conversion;
    uint32_t text, back;  // destination colours for mono sources
    uint32_t srcBack;     // source background, the colour that becomes white in a mono target

    uint32_t at(int x, int y) const
    {
        switch (conversion) {
        case Conversion::MonoToColor: return s.getIndex(x, y) ? back : text;
        case Conversion::ColorToMono: return (s.getPixel(x, y) & kRgbMask) == srcBack ? 0xFFFFFFu : 0u;
        default: return s.getPixel(x, y);
        }
    }
};

// Averages the four bytes separately over a half-open box. Adding n / 2 rounds to nearest: values
// 1 and 2 sum to 3, and (3 + 1) / 2 gives 2. An empty box returns 0 rather than dividing by zero.
uint32_t AverageBox(const SourceReader& r, int x0, int x1, int y0, int y1)
{
    uint32_t sum[4] = {0, 0, 0, 0};
    uint32_t n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint32_t v = r.at(x, y);
            sum[0] += v & 0xFF;
            sum[1] += (v >> 8) & 0xFF;
            sum[2] += (v >> 16) & 0xFF;
            sum[3] += v >> 24;
            ++n;
        }
    }
    if (n == 0)
        return 0;
    return ((sum[3] + n / 2) / n) << 24 | ((sum[2] + n / 2) / n) << 16 | ((sum[1] + n / 2) / n) << 8 |
           ((sum[0] + n / 2) / n);
}

// Destination rectangle of a transfer as a normalised half-open RECT.
RECT DestRect(const AxisMap& mx, const AxisMap& my)
{
    return RECT{mx.dstStart(), my.dstStart(), mx.dstEnd(), my.dstEnd()};
}

// dx and dy are source minus destination. Both surfaces must be plain 32-bit ones and the transfer
// unscaled, as rows are moved as raw bytes.
bool CopyFast(DeviceContext& dst, const RECT& area, const Surface& src, int dx, int dy)
{
    Surface& d = *dst.surface();
    const bool same = &d == &src;
    ForEachClipped(dst, area, [&](const RECT& r) {
        // Trimmed on a copy, so that x + dx stays inside the source: with dx = -5 and a source 100
        // wide, columns 5 to 104 remain.
        RECT c = r;
        // Source pixels outside the source surface leave the destination as it is.
        c.left = std::max<LONG>(c.left, -dx);
        c.top = std::max<LONG>(c.top, -dy);
        c.right = std::min<LONG>(c.right, src.width() - dx);
        c.bottom = std::min<LONG>(c.bottom, src.height() - dy);
        if (c.left >= c.right || c.top >= c.bottom)
            return;
        const size_t bytes = size_t(c.right - c.left) * 4;
        // Going down with dy = -1 would write row 5 from row 4 and then read the changed row 5 for
        // row 6. With dy of zero or more, top-down reads a row before it is overwritten, and
        // memmove covers overlap within a row.
        if (same && dy < 0) {
            // Source lies above the destination: copy bottom rows first.
            for (int y = c.bottom - 1; y >= c.top; --y)
                std::memmove(d.row32(y) + c.left, src.row32(y + dy) + c.left + dx, bytes);
        } else {
            for (int y = c.top; y < c.bottom; ++y)
                std::memmove(d.row32(y) + c.left, src.row32(y + dy) + c.left + dx, bytes);
        }
    });
    return true;
}
}  // namespace

bool StretchCore(DeviceContext& dst, int xDst, int yDst, int wDst, int hDst, const BlitSource& source, int xSrc,
                 int ySrc, int wSrc, int hSrc, DWORD rop, const PaintSource& pattern)
{
    Surface* d = dst.surface();
    // An empty destination counts as success, a missing surface as failure.
    if (!d || wDst == 0 || hDst == 0)
        return d != nullptr;
    const uint8_t op = Rop3Index(rop);
    const bool needsSource = Rop3UsesSource(op);
    // Decided before the source is looked at, so callers may pass an empty BlitSource and zero
    // source extents for such operations. The maps here merely normalise negative sizes.
    if (!needsSource) {
        AxisMap mx(xDst, wDst, 0, wDst), my(yDst, hDst, 0, hDst);
        FillRectRop3(dst, DestRect(mx, my), pattern, op);
        return true;
    }
    if (!source.surface || wSrc == 0 || hSrc == 0)
        return false;
    const Surface& s = *source.surface;
    const AxisMap mx(xDst, wDst, xSrc, wSrc), my(yDst, hDst, ySrc, hSrc);
    const RECT area = DestRect(mx, my);
    // 0xCC is the index of SRCCOPY. This path stores the source value whole, top byte included,
    // while the general path below clears the top byte.
    const bool plainCopy = op == 0xCC && IsPlain32(*d) && IsPlain32(s);
    if (plainCopy && mx.identity() && my.identity())
        return CopyFast(dst, area, s, mx.offset(), my.offset());

    // Conversion is needed just when one side is monochrome and the other is not. Source and
    // destination being the same surface therefore gives Plain.
    Conversion conversion = Conversion::Plain;
    const bool dstMono = d->isMonochromeDdb();
    if (s.isMonochromeDdb() && !dstMono)
        conversion = Conversion::MonoToColor;
    else if (!s.isMonochromeDdb() && dstMono)
        conversion = Conversion::ColorToMono;
    const SourceReader reader{s, conversion, ResolveColor(dst, dst.state().textColor),
                              ResolveColor(dst, dst.state().bkColor), ColorRefToPixel(source.bkColor)};
    const bool halftone = dst.state().stretchMode == HALFTONE && (!mx.identity() || !my.identity());
    const bool usesPattern = Rop3UsesPattern(op);
    if (usesPattern && pattern.isNone())
        return false;

    // A source that is also the destination is read from a snapshot, so overlapping
    // stretches and raster operations see the picture as it was before the call.
    std::shared_ptr<Surface> snapshot;
    const Surface* readFrom = &s;
    if (&s == d) {
        snapshot = Surface::create(s.width(), s.height(), s.bitsPerPixel(), true);
        if (!snapshot)
            return false;
        for (int y = 0; y < s.height(); ++y)
            std::memcpy(snapshot->row(y), s.row(y), size_t(s.stride()));
        // Palette and masks go along, so that pixel values read from the snapshot mean the same as
        // in the original.
        snapshot->palette() = s.palette();
        snapshot->setMasks(s.redMask(), s.greenMask(), s.blueMask());
        readFrom = snapshot.get();
    }
    const SourceReader r{*readFrom, reader.conversion, reader.text, reader.back, reader.srcBack};

    ForEachClipped(dst, area, [&](const RECT& c) {
        for (int y = c.top; y < c.bottom; ++y) {
            int sy0, sy1;
            my.range(y, sy0, sy1);
            // Halftone starts at the first pixel of the box, other modes take the one nearest the
            // centre. Rows and columns that start outside the source leave the destination
            // untouched.
            const int sy = halftone ? sy0 : my.nearest(y);
            if (sy < 0 || sy >= r.s.height())
                continue;
            // The box may reach past the source edge even when its start is inside, so its end is
            // cut before averaging.
            sy1 = std::min(sy1, r.s.height());
            for (int x = c.left; x < c.right; ++x) {
                int sx0, sx1;
                mx.range(x, sx0, sx1);
                const int sx = halftone ? sx0 : mx.nearest(x);
                if (sx < 0 || sx >= r.s.width())
                    continue;
                sx1 = std::min(sx1, r.s.width());
                const uint32_t sv = halftone ? AverageBox(r, sx, sx1, sy, sy1) : r.at(sx, sy);
                if (plainCopy) {
                    d->row32(y)[x] = sv;
                    continue;
                }
                uint32_t p = 0;
                if (usesPattern && !pattern.at(x, y, p))
                    continue;
                const uint32_t dv = d->getPixel(x, y) & kRgbMask;
                const uint32_t out = ApplyRop3(op, p, sv & kRgbMask, dv) & kRgbMask;
                if (IsPlain32(*d))
                    d->row32(y)[x] = out;
                else
                    d->setPixel(x, y, out);
            }
        }
    });
    return true;
}

bool AlphaBlendCore(DeviceContext& dst, int xDst, int yDst, int wDst, int hDst, const Surface& src, int xSrc,
                    int ySrc, int wSrc, int hSrc, BLENDFUNCTION blend)
{
    Surface* d = dst.surface();
    if (!d || wDst < 0 || hDst < 0 || wSrc < 0 || hSrc < 0 || blend.BlendOp != AC_SRC_OVER)
        return false;
    // This check is what lets the loops below read the source without testing coordinates, since
    // nearest() stays within the source extent.
    if (xSrc < 0 || ySrc < 0 || xSrc + wSrc > src.width() || ySrc + hSrc > src.height())
        return false;  // the documented failure for a source rectangle outside the source
    const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    if (perPixel && src.bitsPerPixel() != 32)
        return false;
    // Tested after the checks above, so bad arguments fail even when there is nothing to draw.
    if (wDst == 0 || hDst == 0 || wSrc == 0 || hSrc == 0)
        return true;
    const AxisMap mx(xDst, wDst, xSrc, wSrc), my(yDst, hDst, ySrc, hSrc);
    const uint32_t constant = blend.SourceConstantAlpha;
    const bool plain = IsPlain32(*d);
    if (plain && IsPlain32(src) && mx.identity() && my.identity()) {
        // The common case (unscaled 32-bit images): whole rows at a time.
        ForEachClipped(dst, DestRect(mx, my), [&](const RECT& c) {
            for (int y = c.top; y < c.bottom; ++y)
                BlendRowOver(src.row32(y + my.offset()) + c.left + mx.offset(), d->row32(y) + c.left,
                             c.right - c.left, constant, perPixel);
        });
        return true;
    }
    ForEachClipped(dst, DestRect(mx, my), [&](const RECT& c) {
        for (int y = c.top; y < c.bottom; ++y) {
            const int sy = my.nearest(y);
            for (int x = c.left; x < c.right; ++x) {
                uint32_t sv = src.getPixel(mx.nearest(x), sy);
                if (!perPixel && src.bitsPerPixel() != 32)
                    sv |= 0xFF000000u;  // pixels of lower depths are opaque
                if (plain) {
                    uint32_t& dv = d->row32(y)[x];
                    dv = BlendOver(sv, dv, constant, perPixel);
                } else {
                    d->setPixel(x, y, BlendOver(sv, d->getPixel(x, y), constant, perPixel));
                }
            }
        }
    });
    return true;
}

bool TransparentCore(DeviceContext& dst, int xDst, int yDst, int wDst, int hDst, const Surface& src, int xSrc,
                     int ySrc, int wSrc, int hSrc, uint32_t keyPixel)
{
    Surface* d = dst.surface();
    if (!d || wDst <= 0 || hDst <= 0 || wSrc <= 0 || hSrc <= 0)
        return false;
    const AxisMap mx(xDst, wDst, xSrc, wSrc), my(yDst, hDst, ySrc, hSrc);
    const bool plain = IsPlain32(*d);
    // A mono source is coloured before the key is compared, so the key has to match the
    // destination's text or background colour, not a bit value.
    const uint32_t text = ResolveColor(dst, dst.state().textColor), back = ResolveColor(dst, dst.state().bkColor);
    ForEachClipped(dst, DestRect(mx, my), [&](const RECT& c) {
        for (int y = c.top; y < c.bottom; ++y) {
            const int sy = my.nearest(y);
            if (sy < 0 || sy >= src.height())
                continue;
            for (int x = c.left; x < c.right; ++x) {
                const int sx = mx.nearest(x);
                if (sx < 0 || sx >= src.width())
                    continue;
                uint32_t sv = src.isMonochromeDdb() ? (src.getIndex(sx, sy) ? back : text) : src.getPixel(sx, sy);
                // keyPixel must have a zero top byte to match. Sampling takes whole source pixels,
                // so scaling does not mix the key with its neighbours.
                if ((sv & kRgbMask) == keyPixel)
                    continue;
                if (plain)
                    d->row32(y)[x] = sv & kRgbMask;
                else
                    d->setPixel(x, y, sv & kRgbMask);
            }
        }
    });
    return true;
}

}  // namespace marlevo::gdi
