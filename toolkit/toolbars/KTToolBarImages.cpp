/*
 * Keeps a row of equally sized images side by side in one strip bitmap, and makes scaled,
 * recoloured, mirrored, light, shadowed and grey forms of it. Loading, conversion and scaling all
 * end in SetStrip, which frees the old strip, drops the derived copies and counts the images again
 * from the strip's width. Colours are multiplied by alpha before a loaded or converted 32-bit
 * strip is installed, and resampling relies on that. Derived copies are built by
 * BuildDerivedBitmap and dropped when the strip or the transparent colour changes. The size before
 * the first scaling is remembered, so Clear can restore it.
 */
#include "toolkit/toolbars/KTToolBarImages.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/GlobalDataSeam.h"

BOOL CKTToolBarImages::s_rightToLeft = FALSE;

namespace {

constexpr double kShadowPercent = 67.0;
constexpr int kLightPercent = 130;

// GetObject fills a whole DIBSECTION only for a DIB section; any other bitmap yields a smaller
// size and so FALSE here. The pixel pointer belongs to the bitmap and dies with it.
bool ReadSection(HBITMAP bitmap, DIBSECTION& section)
{
    return bitmap != nullptr && ::GetObject(bitmap, sizeof section, &section) == static_cast<int>(sizeof section) &&
           section.dsBm.bmBits != nullptr;
}

int BitsPerPixel(HBITMAP bitmap)
{
    BITMAP bm{};
    if (bitmap == nullptr || ::GetObject(bitmap, sizeof bm, &bm) != static_cast<int>(sizeof bm))
        return 0;
    return bm.bmBitsPixel;
}

// Colour channels scaled by alpha, as the list keeps 32-bit images.
void Premultiply(DWORD* pixels, size_t count, BOOL check)
{
    auto channel = [](DWORD p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
    // If no channel exceeds its pixel's alpha, the pixels are taken as already multiplied and left
    // alone, since a second pass would darken them. One channel above its alpha is enough to
    // convert them all.
    if (check) {
        const bool premultiplied = std::all_of(pixels, pixels + count, [&](DWORD p) {
            const int a = channel(p, 24);
            return channel(p, 0) <= a && channel(p, 8) <= a && channel(p, 16) <= a;
        });
        if (premultiplied)
            return;
    }
    for (size_t i = 0; i < count; ++i) {
        const int a = channel(pixels[i], 24);
        DWORD out = static_cast<DWORD>(a) << 24;
        for (int shift : {0, 8, 16}) {
            // Rounded to nearest and capped at alpha: a channel of 200 with alpha 128 gives 100.
            const int c = std::min(a, (channel(pixels[i], shift) * a + 127) / 255);
            out |= static_cast<DWORD>(c) << shift;
        }
        pixels[i] = out;
    }
}

// One axis of an area-averaging resample: the source span [begin, end)
// that target pixel i covers.
void SourceSpan(int i, int from, int to, double& begin, double& end)
{
    // Going from 16 to 24 pixels, target pixel 1 covers the source from 0.667 to 1.333, a third of
    // pixel 0 and a third of pixel 1.
    begin = static_cast<double>(i) * from / to;
    end = static_cast<double>(i + 1) * from / to;
}

// Area-averaged resample of one cell of premultiplied pixels (rows bottom-up,
// stride in pixels) into a target cell.
void ResampleCell(const DWORD* source, int sourceStride, SIZE from, DWORD* target, int targetStride, SIZE to)
{
    // Each target pixel is the mean of the source pixels under it, weighted by the area they share
    // with it. Because colours are already multiplied by alpha, transparent pixels add no colour
    // of their own to an edge. The bounds against the source size guard against rounding past the
    // last row or column.
    for (int ty = 0; ty < to.cy; ++ty) {
        double y0, y1;
        SourceSpan(ty, from.cy, to.cy, y0, y1);
        for (int tx = 0; tx < to.cx; ++tx) {
            double x0, x1;
            SourceSpan(tx, from.cx, to.cx, x0, x1);
            double sum[4] = {0, 0, 0, 0};
            double area = 0;
            for (int sy = static_cast<int>(y0); sy < static_cast<int>(std::ceil(y1)) && sy < from.cy; ++sy) {
                const double wy = std::min(y1, sy + 1.0) - std::max(y0, static_cast<double>(sy));
                for (int sx = static_cast<int>(x0); sx < static_cast<int>(std::ceil(x1)) && sx < from.cx; ++sx) {
                    const double w = wy * (std::min(x1, sx + 1.0) - std::max(x0, static_cast<double>(sx)));
                    const DWORD p = source[static_cast<size_t>(sy) * sourceStride + sx];
                    for (int k = 0; k < 4; ++k)
                        sum[k] += w * ((p >> (8 * k)) & 0xFF);
                    area += w;
                }
            }
            DWORD out = 0;
            const int alpha = area > 0 ? std::clamp(static_cast<int>(sum[3] / area + 0.5), 0, 255) : 0;
            for (int k = 0; k < 3; ++k) {
                // Capped at the new alpha, because separate rounding must not leave a colour above
                // it.
                const int c = area > 0 ? std::clamp(static_cast<int>(sum[k] / area + 0.5), 0, alpha) : 0;
                out |= static_cast<DWORD>(c) << (8 * k);
            }
            target[static_cast<size_t>(ty) * targetStride + tx] = out | (static_cast<DWORD>(alpha) << 24);
        }
    }
}

}  // namespace

CKTToolBarImages::CKTToolBarImages() = default;

CKTToolBarImages::~CKTToolBarImages()
{
    DeleteDerivedBitmaps();
    if (m_strip != nullptr)
        ::DeleteObject(m_strip);
}

SIZE CKTToolBarImages::GetImageSize(BOOL unscaled) const
{
    if (unscaled && m_scale != 1.0 && m_unscaledSize.cx > 0)
        return m_unscaledSize;
    return m_imageSize;
}

void CKTToolBarImages::SetImageSize(SIZE size)
{
    m_imageSize = size;
    RecountImages();
}

void CKTToolBarImages::SetTransparentColor(COLORREF color)
{
    m_transparent = color;
    DeleteDerivedBitmaps();
}

// Hands out what is there and builds nothing: null means an unknown kind or a copy not built yet.
// The bitmap stays owned by this list.
HBITMAP CKTToolBarImages::GetDerivedBitmap(int kind) const
{
    return kind >= 0 && kind < 3 ? m_derived[kind] : nullptr;
}

void CKTToolBarImages::DeleteDerivedBitmaps()
{
    for (HBITMAP& bitmap : m_derived) {
        if (bitmap != nullptr)
            ::DeleteObject(bitmap);
        bitmap = nullptr;
    }
}

// The division drops a partial image at the end: a strip 100 wide with images of 16 counts 6.
void CKTToolBarImages::RecountImages()
{
    BITMAP bm{};
    if (m_strip == nullptr || m_imageSize.cx <= 0 || ::GetObject(m_strip, sizeof bm, &bm) != static_cast<int>(sizeof bm))
        m_count = 0;
    else
        m_count = bm.bmWidth / m_imageSize.cx;
}

// Takes ownership of the strip. Passing the bitmap already held does not delete it, but the
// derived copies still go. The count comes from m_imageSize, so a new image size must be set
// before the call.
void CKTToolBarImages::SetStrip(HBITMAP strip, int bitsPerPixel)
{
    if (m_strip != nullptr && m_strip != strip)
        ::DeleteObject(m_strip);
    m_strip = strip;
    m_bitsPerPixel = bitsPerPixel;
    DeleteDerivedBitmaps();
    RecountImages();
}

BOOL CKTToolBarImages::LoadById(UINT id, HINSTANCE module)
{
    return LoadResource(MAKEINTRESOURCE(id & 0xFFFF), module);
}

BOOL CKTToolBarImages::LoadResource(LPCSTR name, HINSTANCE module)
{
    if (name == nullptr)
        return FALSE;
    // The old strip goes before the new one is loaded, so a failed load leaves the list empty
    // rather than unchanged.
    if (m_strip != nullptr)
        SetStrip(nullptr, 0);
    const UINT flags = LR_CREATEDIBSECTION | (m_mapTo3D ? LR_LOADMAP3DCOLORS : 0u);
    HBITMAP bitmap = static_cast<HBITMAP>(
        ::LoadImage(module != nullptr ? module : AfxGetResourceHandle(), name, IMAGE_BITMAP, 0, 0, flags));
    if (bitmap == nullptr)
        return FALSE;
    const int depth = BitsPerPixel(bitmap);
    DIBSECTION section{};
    if (depth == 32 && ReadSection(bitmap, section))
        Premultiply(static_cast<DWORD*>(section.dsBm.bmBits),
                    static_cast<size_t>(section.dsBm.bmWidth) * static_cast<size_t>(std::abs(section.dsBm.bmHeight)),
                    m_premultiplyCheck);
    SetStrip(bitmap, depth);
    return TRUE;
}

void CKTToolBarImages::Clear()
{
    SetStrip(nullptr, 0);
    // The size from before scaling comes back here, so it has to be read before m_unscaledSize is
    // zeroed below.
    if (m_scale != 1.0 && m_unscaledSize.cx > 0)
        m_imageSize = m_unscaledSize;
    m_unscaledSize = SIZE{0, 0};
    m_scale = 1.0;
    m_count = 0;
}

void CKTToolBarImages::UseWholeBitmapAsOneImage(BOOL rebuildDerived)
{
    BITMAP bm{};
    if (m_strip == nullptr || ::GetObject(m_strip, sizeof bm, &bm) != static_cast<int>(sizeof bm))
        return;
    m_imageSize = SIZE{bm.bmWidth, bm.bmHeight};
    m_count = 1;
    // Without this flag, derived copies made earlier stay as they are.
    if (rebuildDerived) {
        DeleteDerivedBitmaps();
        BuildDerivedBitmap(kLightStrip);
        BuildDerivedBitmap(kShadowStrip);
    }
}

BOOL CKTToolBarImages::ConvertTo32Bit(COLORREF transparent)
{
    if (m_strip == nullptr)
        return FALSE;
    if (m_bitsPerPixel == 32)
        return TRUE;
    const COLORREF key = transparent == kNoColor ? m_transparent : transparent;
    HBITMAP copy = CKTDrawManager::CopyBitmapToArgb(m_strip, key);
    if (copy == nullptr)
        return FALSE;
    DIBSECTION section{};
    if (ReadSection(copy, section))
        Premultiply(static_cast<DWORD*>(section.dsBm.bmBits),
                    static_cast<size_t>(section.dsBm.bmWidth) * static_cast<size_t>(std::abs(section.dsBm.bmHeight)),
                    FALSE);
    // SetStrip counts again from the width; the old count is put back because a conversion must
    // not change the number of images.
    const int count = m_count;
    SetStrip(copy, 32);
    m_count = count;
    // Alpha now carries the transparency, so no colour stands for it any more.
    m_transparent = kNoColor;
    return TRUE;
}

BOOL CKTToolBarImages::ScaleBy(double factor)
{
    if (m_strip == nullptr || m_bitsPerPixel < 24 || factor <= 0.0)
        return FALSE;
    if (factor == 1.0)
        return TRUE;
    const SIZE from = m_imageSize;
    // Rounded to the nearest pixel: 15 scaled by 1.5 is 22.5 and becomes 23.
    const SIZE to{static_cast<LONG>(factor * from.cx + 0.5), static_cast<LONG>(factor * from.cy + 0.5)};
    const int count = m_count;
    if (to.cx < 1 || to.cy < 1 || from.cx < 1 || from.cy < 1 || count <= 0)
        return TRUE;
    if (m_bitsPerPixel < 32 && !ConvertTo32Bit(m_transparent))
        return FALSE;
    HBITMAP source = CKTDrawManager::CopyBitmapToArgb(m_strip, kNoColor);  // bottom-up, alpha kept
    DIBSECTION sourceSection{};
    if (!ReadSection(source, sourceSection)) {
        if (source != nullptr)
            ::DeleteObject(source);
        return FALSE;
    }
    LPVOID bits = nullptr;
    HBITMAP target = CKTDrawManager::CreateDibSection32(CSize(count * to.cx, to.cy), &bits);
    if (target == nullptr || bits == nullptr) {
        ::DeleteObject(source);
        if (target != nullptr)
            ::DeleteObject(target);
        return FALSE;
    }
    const auto* sourcePixels = static_cast<const DWORD*>(sourceSection.dsBm.bmBits);
    const int sourceStride = sourceSection.dsBm.bmWidth;
    // Both bitmaps are bottom-up: the strip's bottom rows line up.
    const int sourceRows = std::abs(sourceSection.dsBm.bmHeight);
    const DWORD* cellBase = sourcePixels + static_cast<size_t>(std::max(0, sourceRows - from.cy)) * 0;
    for (int i = 0; i < count; ++i)
        ResampleCell(cellBase + i * from.cx, sourceStride, from, static_cast<DWORD*>(bits) + i * to.cx,
                     count * to.cx, to);
    ::DeleteObject(source);
    // Set at the first scaling only, so repeated scaling still remembers the original size.
    if (m_unscaledSize.cx == 0 && m_unscaledSize.cy == 0)
        m_unscaledSize = from;
    // Must come before SetStrip, which divides the strip's width by it. Ten images of 16 scaled by
    // 1.5 make a strip of 240, and 240 / 24 gives 10 again.
    m_imageSize = to;
    if (m_transparent != kNoColor)
        m_savedTransparent = m_transparent;
    m_transparent = kNoColor;
    SetStrip(target, 32);
    m_scale *= factor;
    return TRUE;
}

BOOL CKTToolBarImages::BuildDerivedBitmap(int kind)
{
    if (kind < kLightStrip || kind > kFadedStrip)
        return FALSE;
    if (m_derived[kind] != nullptr) {
        ::DeleteObject(m_derived[kind]);
        m_derived[kind] = nullptr;
    }
    // With no strip there is nothing to build; the old copy is gone and this counts as success.
    if (m_strip == nullptr)
        return TRUE;
    HBITMAP copy = CKTDrawManager::CopyBitmapToArgb(m_strip, m_transparent);
    DIBSECTION section{};
    if (!ReadSection(copy, section)) {
        if (copy != nullptr)
            ::DeleteObject(copy);
        return FALSE;
    }
    auto* pixels = static_cast<DWORD*>(section.dsBm.bmBits);
    const size_t count = static_cast<size_t>(section.dsBm.bmWidth) * static_cast<size_t>(std::abs(section.dsBm.bmHeight));
    if (kind == kShadowStrip) {
        // Every visible pixel in the face colour at two thirds, by its alpha.
        const COLORREF face = KTGetButtonFaceColor();
        // Pixels hold blue in the lowest byte while COLORREF holds red there, hence this order. A
        // face channel of 240 becomes 160 at alpha 255 and 80 at alpha 128.
        const int c[3] = {GetBValue(face), GetGValue(face), GetRValue(face)};
        for (size_t i = 0; i < count; ++i) {
            const int a = static_cast<int>(pixels[i] >> 24);
            DWORD out = static_cast<DWORD>(a) << 24;
            for (int k = 0; k < 3; ++k)
                out |= static_cast<DWORD>(std::clamp(static_cast<int>(c[k] * kShadowPercent / 100.0) * a / 255, 0, 255))
                       << (8 * k);
            pixels[i] = out;
        }
    } else {
        // Light: channels towards white by the light percentage; faded: grey.
        for (size_t i = 0; i < count; ++i) {
            const int a = static_cast<int>(pixels[i] >> 24);
            int ch[3];
            for (int k = 0; k < 3; ++k)
                ch[k] = static_cast<int>((pixels[i] >> (8 * k)) & 0xFF);
            if (kind == kFadedStrip) {
                // The weights for blue, green and red add up to 100, so a grey pixel keeps its
                // value.
                const int grey = (ch[0] * 11 + ch[1] * 59 + ch[2] * 30) / 100;
                ch[0] = ch[1] = ch[2] = grey;
            } else {
                // A channel of 100 becomes 130, while 200 would give 260 and stops at 255.
                for (int& v : ch)
                    v = std::min(255, v * kLightPercent / 100);
            }
            DWORD out = static_cast<DWORD>(a) << 24;
            for (int k = 0; k < 3; ++k)
                out |= static_cast<DWORD>(ch[k] * a / 255) << (8 * k);
            pixels[i] = out;
        }
    }
    m_derived[kind] = copy;
    return TRUE;
}

void CKTToolBarImages::RecolorImages(COLORREF base, COLORREF target, BOOL keepLightness)
{
    if (m_strip == nullptr)
        return;
    CKTDrawManager::RecolorBitmap(m_strip, base, target, keepLightness, m_transparent, m_bitsPerPixel);
    // The strip was recoloured in place without SetStrip, so the copies showing the old colours
    // must be dropped here.
    DeleteDerivedBitmaps();
}

// Flips each image within its own cell, so the images keep their order and indexes; turning the
// whole strip round would reverse them. An empty list counts as success.
BOOL CKTToolBarImages::MirrorAll()
{
    if (m_strip == nullptr || m_imageSize.cx <= 0)
        return TRUE;
    DIBSECTION section{};
    const int width = m_imageSize.cx;
    if (ReadSection(m_strip, section) && section.dsBm.bmBitsPixel == 32) {
        auto* pixels = static_cast<DWORD*>(section.dsBm.bmBits);
        const int rows = std::abs(section.dsBm.bmHeight);
        const int cells = section.dsBm.bmWidth / width;
        for (int row = 0; row < rows; ++row)
            for (int cell = 0; cell < cells; ++cell) {
                DWORD* first = pixels + static_cast<size_t>(row) * section.dsBm.bmWidth + cell * width;
                std::reverse(first, first + width);
            }
    } else {
        BITMAP bm{};
        if (::GetObject(m_strip, sizeof bm, &bm) != static_cast<int>(sizeof bm))
            return FALSE;
        HDC dc = ::CreateCompatibleDC(nullptr);
        // The previous bitmap is kept so that the strip can be selected out again before the
        // device context is deleted.
        const HGDIOBJ previous = ::SelectObject(dc, m_strip);
        // Swapping stops at half the width, as going on would swap the pixels back; the middle
        // column of an odd width stays. A partial cell at the end of the strip is left alone.
        for (int y = 0; y < bm.bmHeight; ++y)
            for (int cell = 0; cell + width <= bm.bmWidth; cell += width)
                for (int x = 0; x < width / 2; ++x) {
                    const COLORREF left = ::GetPixel(dc, cell + x, y);
                    const COLORREF right = ::GetPixel(dc, cell + width - 1 - x, y);
                    ::SetPixel(dc, cell + x, y, right);
                    ::SetPixel(dc, cell + width - 1 - x, y, left);
                }
        ::SelectObject(dc, previous);
        ::DeleteDC(dc);
    }
    DeleteDerivedBitmaps();
    return TRUE;
}
