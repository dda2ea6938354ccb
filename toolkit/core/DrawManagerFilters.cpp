// Pixel filters of CKTDrawManager: alpha, mirroring, rotation, bitmap conversion
// to 32 bits, the shadow image and hue-based re-colouring.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalData.h"

namespace {
constexpr COLORREF kFiltersNoColor = COLORREF(-1);
constexpr COLORREF kShadowDefault = RGB(192, 192, 192);
// A bitmap larger than this in either direction is not a toolbar image; refused.
constexpr LONG kMaxSide = 1 << 15;

// COLORREF (0x00BBGGRR) in buffer byte order (0x00RRGGBB).
DWORD BufferOrder(COLORREF c)
{
    return (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
}

// Holds the hue, saturation and lightness offsets between two colours and applies them to pixels
// whose hue is near the first. Shading survives, because each pixel is shifted rather than
// replaced. RgbToHls reports hue 0 for greys, so they are shifted too when the base colour is
// close to red.
struct Recolorer {
    double baseHue, dH, dS, dL;
    bool keepLightness;

    Recolorer(COLORREF from, COLORREF to, BOOL keep)
    {
        double hf, sf, lf, ht, st, lt;
        CKTDrawManager::RgbToHls(from, hf, sf, lf);
        CKTDrawManager::RgbToHls(to, ht, st, lt);
        baseHue = hf;
        dH = ht - hf;
        dS = st - sf;
        dL = lt - lf;
        keepLightness = keep && ht > 0.5;
    }

    COLORREF Apply(COLORREF c) const
    {
        double h, s, l;
        CKTDrawManager::RgbToHls(c, h, s, l);
        if (CKTDrawManager::HueDistance(baseHue, h) >= CKTDrawManager::RecolorHueTolerance)
            return c;
        const double lightness = keepLightness ? l : std::clamp(l + dL, 0.0, 1.0);
        // The shifted hue can leave 0..1 and is wrapped, whereas saturation is clamped. From base
        // hue 0.9 to target 0.1 the offset is -0.8, so a pixel at 0.05 lands on -0.75 and wraps to
        // 0.25.
        return CKTDrawManager::HlsToRgb(CKTDrawManager::WrapHue(h + dH), lightness, std::clamp(s + dS, 0.0, 1.0));
    }
};

// Callers size buffers and loops from these dimensions, so they check here before touching pixels.
bool ReadableSize(const BITMAP& bm)
{
    return bm.bmWidth > 0 && bm.bmHeight > 0 && bm.bmWidth <= kMaxSide && bm.bmHeight <= kMaxSide;
}
}  // namespace

// 0.2 of a turn is 72 degrees to either side. The test is strict: 0 re-colours nothing, and since
// distances end at 0.5, a larger value re-colours each hue.
double CKTDrawManager::RecolorHueTolerance = 0.2;

BOOL CKTDrawManager::FilterThroughBuffer(const CRect& rect, const BufferPainter& filter)
{
    return FilterThroughBufferDc(rect, [&filter](CDC&, DWORD* bits, int width, int height) {
        filter(bits, width, height);
    });
}

BOOL CKTDrawManager::FilterThroughBufferDc(const CRect& rect, const BufferDcPainter& filter)
{
    // The rectangle is not normalised here, so a reversed one counts as empty and returns FALSE.
    const int width = rect.Width(), height = rect.Height();
    if (width <= 0 || height <= 0)
        return FALSE;
    CDC memory;
    if (!memory.CreateCompatibleDC(&m_dc))
        return FALSE;
    LPVOID bits = nullptr;
    HBITMAP buffer = CreateDibSection32(CSize(width, height), &bits);
    if (!buffer || !bits) {
        if (buffer)
            ::DeleteObject(buffer);
        return FALSE;
    }
    const HGDIOBJ previous = memory.SelectObject(static_cast<HGDIOBJ>(buffer));
    // Unlike PaintThroughBufferDc, the filter starts from the target's present pixels, whether or
    // not the platform blends.
    memory.BitBlt(0, 0, width, height, &m_dc, rect.left, rect.top, SRCCOPY);
    filter(memory, static_cast<DWORD*>(bits), width, height);
    // GDI may batch calls, so drawing the filter did in the memory DC is completed before the
    // buffer is copied back.
    GdiFlush();
    m_dc.BitBlt(rect.left, rect.top, width, height, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(previous);
    ::DeleteObject(buffer);
    return TRUE;
}

void CKTDrawManager::SetAlphaInRect(CRect rect, BYTE alpha)
{
    FilterThroughBuffer(rect, [alpha](DWORD* bits, int width, int height) {
        // Bits are only added, so alpha already present stays: 0x80 with an argument of 0x0F ends
        // as 0x8F. SetBitmapAlphaInRect replaces the byte instead.
        for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i)
            bits[i] |= DWORD(alpha) << 24;
    });
}

void CKTDrawManager::FlipRectPixels(CRect rect, BOOL horizontal)
{
    if (rect.Width() < 1 || rect.Height() < 1)
        return;
    CRect clip;
    m_dc.GetClipBox(&clip);
    CRect both;
    // The union equals the clip box only when rect lies wholly inside it. Otherwise nothing is
    // flipped, since a partly clipped area would get back just a part of its mirrored pixels. A
    // clip of 0..100 and a rect of 90..110 give 0..110, so the call returns.
    both.UnionRect(&clip, &rect);
    if (both != clip)
        return;
    FilterThroughBuffer(rect, [horizontal](DWORD* bits, int width, int height) {
        if (horizontal) {
            for (int row = 0; row < height; ++row)
                std::reverse(bits + size_t(row) * size_t(width), bits + size_t(row + 1) * size_t(width));
            return;
        }
        // Each pass swaps two rows, so going past the middle would undo the work. With 5 rows, 0
        // and 4 then 1 and 3 change places and row 2 stays.
        for (int row = 0; row < height / 2; ++row)
            std::swap_ranges(bits + size_t(row) * size_t(width), bits + size_t(row + 1) * size_t(width),
                             bits + size_t(height - 1 - row) * size_t(width));
    });
}

void CKTDrawManager::CopyRotated90(CRect rect, CDC& source, BOOL flip)
{
    const int width = rect.Width(), height = rect.Height();
    // Rows and columns change roles, so the source area is height wide and width tall, read from
    // the source's origin. Without flip this mirrors across the diagonal; with flip it is a
    // quarter turn clockwise: at width 3, target column 0 comes from source row 2.
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j)
            m_dc.SetPixelV(rect.left + j, rect.top + i, source.GetPixel(i, flip ? width - 1 - j : j));
}

HBITMAP CKTDrawManager::CopyBitmapToArgb(HBITMAP bitmap, COLORREF key)
{
    BITMAP bm{};
    if (!bitmap || ::GetObject(bitmap, sizeof bm, &bm) != int(sizeof bm) || !ReadableSize(bm))
        return nullptr;
    LPVOID bits = nullptr;
    HBITMAP copy = CreateDibSection32(CSize(bm.bmWidth, bm.bmHeight), &bits);
    if (!copy || !bits) {
        if (copy)
            ::DeleteObject(copy);
        return nullptr;
    }
    DWORD* pixels = static_cast<DWORD*>(bits);
    const size_t count = size_t(bm.bmWidth) * size_t(bm.bmHeight);
    DIBSECTION ds{};
    // GetObject fills the whole DIBSECTION only for a bitmap made as a DIB section; for others it
    // returns a smaller size.
    const bool section = ::GetObject(bitmap, sizeof ds, &ds) == int(sizeof ds);
    // This route keeps the source's own alpha and does not consult key, which is matched only on
    // the route through BitBlt below.
    if (section && bm.bmBitsPixel == 32 && ds.dsBm.bmBits) {
        // Same byte layout when both are bottom-up; a top-down source is copied row by row.
        const DWORD* source = static_cast<const DWORD*>(ds.dsBm.bmBits);
        const bool topDown = ds.dsBmih.biHeight < 0;
        for (LONG row = 0; row < bm.bmHeight; ++row) {
            const LONG from = topDown ? bm.bmHeight - 1 - row : row;
            // Rows of 32-bit pixels need no padding, so a row starts at its index times the width.
            std::memcpy(pixels + size_t(row) * size_t(bm.bmWidth), source + size_t(from) * size_t(bm.bmWidth),
                        size_t(bm.bmWidth) * sizeof(DWORD));
        }
        // GDI leaves alpha 0 where it draws: a bitmap without any alpha is opaque, not invisible.
        if (std::all_of(pixels, pixels + count, [](DWORD p) { return (p >> 24) == 0; }))
            for (size_t i = 0; i < count; ++i)
                pixels[i] |= 0xFF000000u;
        return copy;
    }
    HDC sourceDc = ::CreateCompatibleDC(nullptr);
    HDC targetDc = ::CreateCompatibleDC(nullptr);
    if (!sourceDc || !targetDc) {
        if (sourceDc)
            ::DeleteDC(sourceDc);
        if (targetDc)
            ::DeleteDC(targetDc);
        ::DeleteObject(copy);
        return nullptr;
    }
    // A bitmap can be selected into only one DC at a time, so the caller must not hold it in
    // another during this call.
    const HGDIOBJ oldSource = ::SelectObject(sourceDc, bitmap);
    const HGDIOBJ oldTarget = ::SelectObject(targetDc, copy);
    ::BitBlt(targetDc, 0, 0, bm.bmWidth, bm.bmHeight, sourceDc, 0, 0, SRCCOPY);
    ::SelectObject(sourceDc, oldSource);
    ::SelectObject(targetDc, oldTarget);
    ::DeleteDC(sourceDc);
    ::DeleteDC(targetDc);
    const DWORD keyPixel = BufferOrder(key);
    for (size_t i = 0; i < count; ++i) {
        // The comparison masks out the alpha byte. Matching pixels become 0, colour included,
        // which is what a transparent pixel is in premultiplied form too.
        if (key != kFiltersNoColor && (pixels[i] & 0x00FFFFFFu) == keyPixel)
            pixels[i] = 0;
        else
            pixels[i] |= 0xFF000000u;
    }
    return copy;
}

HBITMAP CKTDrawManager::CreateShadowBitmap(int depth, COLORREF color, int minPercent, int maxPercent,
                                           double sharpness, double colorFactor)
{
    if (depth <= 0)
        return nullptr;
    depth = std::min(depth, kMaxShadowDepth);
    // Written as a negation so that a sharpness that is not a number also falls back to 1.
    if (!(sharpness > 0))
        sharpness = 1;
    if (color == kFiltersNoColor)
        color = kShadowDefault;
    // An odd side gives the image a centre pixel. Depth 5 makes 11 by 11, and depths 1 to 3 all
    // make 7 by 7.
    const int n = 2 * std::max(depth, 3) + 1;
    LPVOID bits = nullptr;
    HBITMAP image = CreateDibSection32(CSize(n, n), &bits);
    if (!image || !bits) {
        if (image)
            ::DeleteObject(image);
        return nullptr;
    }
    DWORD* pixels = static_cast<DWORD*>(bits);
    std::fill_n(pixels, size_t(n) * size_t(n), 0u);
    // m is the squared radius of the circle that fits the image. For n = 11 it is 30.25 and the
    // limit 30, so offset (5, 2) with 29 is drawn and (5, 3) with 34 stays transparent.
    const double m = double(n) * n / 4;
    const int limit = RoundHalfUp(m);
    const double lo = minPercent / 100.0, hi = maxPercent / 100.0;
    auto byte = [](double v) { return std::isnan(v) ? DWORD(0) : DWORD(std::clamp(v, 0.0, 255.0)); };
    // Integer division truncates towards zero, so for n = 11 the loop runs from -5 to 5, exactly
    // 11 rows.
    for (int j = -n / 2; j <= n / 2; ++j) {
        for (int i = -n / 2; i <= n / 2; ++i) {
            const int r2 = i * i + j * j;
            if (r2 > limit)
                continue;
            // The strength falls from maxPercent at the centre towards minPercent. With sharpness
            // 1 the rim still has exp(-2), about 13.5 percent, of the difference; a higher
            // sharpness fades sooner.
            double v = std::exp(-2.0 * r2 / m * sharpness) * (hi - lo) + lo;
            // std::clamp needs its bounds in order, and minPercent may be the larger one.
            v = std::clamp(v, std::min(lo, hi), std::max(lo, hi));
            // Colours are scaled by the strength as well as alpha, so with a colorFactor of 1 the
            // pixels are premultiplied.
            pixels[size_t(j + n / 2) * size_t(n) + size_t(i + n / 2)] =
                (byte(v * 255) << 24) | (byte(v * GetRValue(color) * colorFactor) << 16) |
                (byte(v * GetGValue(color) * colorFactor) << 8) | byte(v * GetBValue(color) * colorFactor);
        }
    }
    return image;
}

// A DIB section with 24 or 32 bits is changed in place and keeps its handle. On the route through
// a copy the old bitmap is deleted and the caller's variable gets the new handle, so other copies
// of the old handle become invalid. On failure the bitmap is left as it was.
BOOL CKTDrawManager::RecolorBitmap(HBITMAP& bitmap, COLORREF base, COLORREF target, BOOL keepLightness,
                                   COLORREF key, int bitsPerPixel)
{
    BITMAP bm{};
    if (!bitmap || ::GetObject(bitmap, sizeof bm, &bm) != int(sizeof bm) || !ReadableSize(bm))
        return FALSE;
    if (key == kFiltersNoColor)
        key = globalData.clrBtnFace;
    const Recolorer recolor(base, target, keepLightness);
    const int depth = bitsPerPixel ? bitsPerPixel : bm.bmBitsPixel;
    DIBSECTION ds{};
    // The depth passed in decides the route: 24 or more demands a DIB section and fails for other
    // bitmaps, while a smaller value takes the copy route.
    if (depth >= 24) {
        if (::GetObject(bitmap, sizeof ds, &ds) != int(sizeof ds))
            return FALSE;
        if (ds.dsBm.bmBitsPixel < 24)
            return FALSE;
    }
    if (depth >= 24 && ds.dsBm.bmBits) {
        BYTE* rows = static_cast<BYTE*>(ds.dsBm.bmBits);
        if (ds.dsBm.bmBitsPixel == 24) {
            // Rows are padded to whole 32-bit units: 5 pixels need 15 bytes and take 16.
            const size_t stride = (size_t(bm.bmWidth) * 24 + 31) / 32 * 4;
            for (LONG y = 0; y < bm.bmHeight; ++y) {
                BYTE* p = rows + size_t(y) * stride;
                for (LONG x = 0; x < bm.bmWidth; ++x, p += 3) {
                    const COLORREF c = RGB(p[2], p[1], p[0]);
                    if (c == key)
                        continue;
                    const COLORREF n = recolor.Apply(c);
                    p[0] = GetBValue(n);
                    p[1] = GetGValue(n);
                    p[2] = GetRValue(n);
                }
            }
            return TRUE;
        }
        DWORD* pixels = reinterpret_cast<DWORD*>(rows);
        for (size_t i = 0, count = size_t(bm.bmWidth) * size_t(bm.bmHeight); i < count; ++i) {
            const DWORD alpha = pixels[i] >> 24;
            // Transparent pixels have no colour to change, and the division by alpha below relies
            // on this check.
            if (alpha == 0)
                continue;
            // Undoes the premultiplication, as hues must be judged on the full colour. Integer
            // division can lose a step: 64 at alpha 128 becomes 127 and returns as 63 even without
            // a colour change.
            auto straight = [alpha](DWORD b) { return std::min<DWORD>(255, b * 255 / alpha); };
            const COLORREF c = RGB(straight((pixels[i] >> 16) & 0xFF), straight((pixels[i] >> 8) & 0xFF),
                                   straight(pixels[i] & 0xFF));
            const COLORREF n = recolor.Apply(c);
            pixels[i] = (alpha << 24) | ((GetRValue(n) * alpha / 255) << 16) | ((GetGValue(n) * alpha / 255) << 8) |
                        (GetBValue(n) * alpha / 255);
        }
        return TRUE;
    }
    // Device-dependent or palette bitmaps: re-colour a copy pixel by pixel.
    HDC sourceDc = ::CreateCompatibleDC(nullptr);
    HDC copyDc = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ oldSource = sourceDc ? ::SelectObject(sourceDc, bitmap) : nullptr;
    // Made while the source is selected, so the copy has the source's format.
    HBITMAP copy = sourceDc ? ::CreateCompatibleBitmap(sourceDc, bm.bmWidth, bm.bmHeight) : nullptr;
    // Whichever objects were made are released here, the source bitmap being deselected before its
    // DC goes.
    if (!sourceDc || !copyDc || !copy) {
        if (copy)
            ::DeleteObject(copy);
        if (sourceDc) {
            ::SelectObject(sourceDc, oldSource);
            ::DeleteDC(sourceDc);
        }
        if (copyDc)
            ::DeleteDC(copyDc);
        return FALSE;
    }
    const HGDIOBJ oldCopy = ::SelectObject(copyDc, copy);
    ::BitBlt(copyDc, 0, 0, bm.bmWidth, bm.bmHeight, sourceDc, 0, 0, SRCCOPY);
    for (LONG y = 0; y < bm.bmHeight; ++y) {
        for (LONG x = 0; x < bm.bmWidth; ++x) {
            const COLORREF c = ::GetPixel(copyDc, x, y);
            if (c == key)
                continue;
            const COLORREF n = recolor.Apply(c);
            // Writing single pixels through GDI is slow, so unchanged ones are skipped.
            if (n != c)
                ::SetPixelV(copyDc, x, y, n);
        }
    }
    ::SelectObject(sourceDc, oldSource);
    ::SelectObject(copyDc, oldCopy);
    ::DeleteDC(sourceDc);
    ::DeleteDC(copyDc);
    ::DeleteObject(bitmap);
    // The old bitmap was deselected before it was deleted; from here the caller owns the copy.
    bitmap = copy;
    return TRUE;
}

namespace {
// Visits the pixels of a 32-bit DIB section that lie in rect (image rows, top = 0).
template <typename Visit>
void ForSectionPixelsInRect(const CRect& rect, HBITMAP bitmap, Visit visit)
{
    DIBSECTION ds{};
    if (!bitmap || rect.IsRectEmpty() || ::GetObject(bitmap, sizeof ds, &ds) != int(sizeof ds) ||
        ds.dsBm.bmBitsPixel != 32 || !ds.dsBm.bmBits)
        return;
    // Clipping to the bitmap keeps the loops inside the pixel memory, so rect may reach beyond the
    // image.
    CRect inside;
    if (!inside.IntersectRect(&rect, CRect(0, 0, ds.dsBm.bmWidth, ds.dsBm.bmHeight)))
        return;
    DWORD* pixels = static_cast<DWORD*>(ds.dsBm.bmBits);
    const bool topDown = ds.dsBmih.biHeight < 0;
    for (int y = inside.top; y < inside.bottom; ++y) {
        // Bottom-up sections store the last image row first: with height 10, image row 0 is memory
        // row 9.
        const int row = topDown ? y : ds.dsBm.bmHeight - 1 - y;
        DWORD* line = pixels + size_t(row) * size_t(ds.dsBm.bmWidth);
        for (int x = inside.left; x < inside.right; ++x)
            visit(line[x]);
    }
}
}  // namespace

void CKTDrawManager::SetBitmapAlphaInRect(const CRect& rect, HBITMAP bitmap, BYTE alpha)
{
    // The colour bytes stay as they are and are not premultiplied by the new alpha.
    ForSectionPixelsInRect(rect, bitmap, [alpha](DWORD& p) { p = (p & 0x00FFFFFFu) | (DWORD(alpha) << 24); });
}

void CKTDrawManager::ClearBitmapColorInRect(const CRect& rect, HBITMAP bitmap, COLORREF key)
{
    const DWORD keyPixel = BufferOrder(key);
    ForSectionPixelsInRect(rect, bitmap, [keyPixel](DWORD& p) {
        // Alpha is ignored in the match but cleared with the colour, so a hit becomes fully
        // transparent.
        if ((p & 0x00FFFFFFu) == keyPixel)
            p = 0;
    });
}
