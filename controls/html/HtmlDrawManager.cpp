/*
 * Draws blends, recoloured bitmaps, resized icons, backgrounds, tiles, shadows and frames with
 * GDI. The blends and the shadow copy the destination area into a 32-bit section, change it in
 * memory and copy it back, so they draw nothing when a section cannot be made. Palette backgrounds
 * go through the shared m_effectDib in a fixed order: Create, palette, GenerateEffectPixels, Draw.
 */
#include "controls/html/HtmlDrawManager.h"

#include "controls/html/HtmlDibSection.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// The effect DIB never holds more pixels than this: a palette effect whose visible part is larger draws nothing.
constexpr int64_t kMaxEffectPixels = int64_t(1) << 24;
// The noise and metal effects divide the 15-bit random range by the picture's size.
constexpr int kRandRange = 32767;

uint8_t Red(uint32_t pixel) { return uint8_t(pixel >> 16); }
uint8_t Green(uint32_t pixel) { return uint8_t(pixel >> 8); }
uint8_t Blue(uint32_t pixel) { return uint8_t(pixel); }
// Arguments must lie in 0 to 255, as nothing is masked: a red of 256 would spill into the top
// byte.
uint32_t Rgb(int red, int green, int blue) { return (uint32_t(red) << 16) | (uint32_t(green) << 8) | uint32_t(blue); }
// 0x00RRGGBB of a COLORREF.
uint32_t PixelOf(COLORREF c) { return Rgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Bends a ramp so that it is flat near 0 and steep at the ends: 64 gives 16, 128 gives 128 and
// -127 gives -125.
int Cube(int t) { return (t * t * t) / 16384; }

void FillSolid(HDC dc, const RECT& rect, COLORREF color)
{
    if (HBRUSH brush = CreateSolidBrush(color)) {
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
}

// Blends two same-sized sections: each channel is source x weight + destination x (1 - weight), truncated.
template <typename Weight>
void BlendSections(const HtmlDibSection& source, HtmlDibSection& destination, Weight weight)
{
    uint32_t* s = source.bits();
    uint32_t* d = destination.bits();
    for (size_t i = 0; i < destination.count(); ++i) {
        const double c = weight(s[i]);
        auto mix = [c](int a, int b) { return int(a * c + b * (1.0 - c)); };
        d[i] = Rgb(mix(Red(s[i]), Red(d[i])), mix(Green(s[i]), Green(d[i])), mix(Blue(s[i]), Blue(d[i])));
    }
}

}  // namespace

int HtmlEffectRand()
{
    // The mask keeps the result within 0 to 32767 even where RAND_MAX is larger, which the
    // divisions in GenerateEffectPixels count on.
    return std::rand() & kRandRange;
}

// Below 100 percent, source and destination are mixed in two sections and the result is copied
// back. At 25 percent a source channel of 200 over 100 gives 50 + 75 = 125. A negative percent
// counts as 0.
void CHtmlDrawManager::BlendCopy(HDC destination, int x, int y, int width, int height, HDC source, int percent)
{
    if (percent >= 100) {
        BitBlt(destination, x, y, width, height, source, 0, 0, SRCCOPY);
        return;
    }
    HtmlDibSection from(destination, width, height), to(destination, width, height);
    if (!from.ok() || !to.ok())
        return;
    BitBlt(from.dc(), 0, 0, width, height, source, 0, 0, SRCCOPY);
    BitBlt(to.dc(), 0, 0, width, height, destination, x, y, SRCCOPY);
    const double c = std::max(percent, 0) / 100.0;
    BlendSections(from, to, [c](uint32_t) { return c; });
    BitBlt(destination, x, y, width, height, to.dc(), 0, 0, SRCCOPY);
}

void CHtmlDrawManager::BlendBySourceAlpha(HDC destination, int x, int y, int width, int height, HDC source)
{
    HtmlDibSection from(destination, width, height), to(destination, width, height);
    if (!from.ok() || !to.ok())
        return;
    BitBlt(from.dc(), 0, 0, width, height, source, 0, 0, SRCCOPY);
    BitBlt(to.dc(), 0, 0, width, height, destination, x, y, SRCCOPY);
    // Alpha is a plain weight on colours not yet multiplied by it: 0 keeps the destination pixel
    // and 255 replaces it.
    BlendSections(from, to, [](uint32_t pixel) { return (pixel >> 24) / 255.0; });
    BitBlt(destination, x, y, width, height, to.dc(), 0, 0, SRCCOPY);
}

// Returns a new 32-bit bitmap that the caller must delete, or null if the section or DC cannot be
// made. The flags act in a fixed order, each on the result of the one before: grey, darker,
// lighter, fill, invert. Darker and lighter together turn 200 into 150 and then 187.
HBITMAP CHtmlDrawManager::RecolorBitmap(HBITMAP bitmap, int width, int height, int flags, BOOL useTransparent,
                                        COLORREF transparent, COLORREF fill)
{
    HtmlDibSection section(nullptr, width, height);
    HDC sourceDc = section.ok() ? CreateCompatibleDC(nullptr) : nullptr;
    if (!sourceDc)
        return nullptr;
    HGDIOBJ old = SelectObject(sourceDc, bitmap);
    BitBlt(section.dc(), 0, 0, width, height, sourceDc, 0, 0, SRCCOPY);
    SelectObject(sourceDc, old);
    DeleteDC(sourceDc);

    const uint32_t transparentPixel = PixelOf(transparent);
    const uint32_t fillPixel = PixelOf(fill);
    uint32_t* bits = section.bits();
    for (size_t i = 0; i < section.count(); ++i) {
        const uint32_t p = bits[i];
        if (p & 0xFF000000u)
            m_alphaSeen = 1;
        uint32_t colour = p & 0x00FFFFFFu;
        // All 32 bits are compared and transparentPixel has a top byte of 0, so the same colour
        // with a non-zero top byte does not match. A match becomes black, which invert still turns
        // white.
        if (useTransparent && p == transparentPixel) {
            colour = 0;
        } else {
            if (flags & kRecolorGrey) {
                const int g = int(0.299 * Red(colour) + 0.587 * Green(colour) + 0.114 * Blue(colour)) & 0xFF;
                colour = Rgb(g, g, g);
            }
            if (flags & kRecolorDarker)
                colour = Rgb(int(Red(colour) * 0.75), int(Green(colour) * 0.75), int(Blue(colour) * 0.75));
            if (flags & kRecolorLighter) {
                // The cap keeps a channel from spilling into its neighbour: 220 * 1.25 is 275,
                // stored as 255.
                auto lighter = [](int v) { return std::min(int(v * 1.25), 255); };
                colour = Rgb(lighter(Red(colour)), lighter(Green(colour)), lighter(Blue(colour)));
            }
            if (flags & kRecolorFill)
                colour = fillPixel;
        }
        if (flags & kRecolorInvert)
            colour ^= 0x00FFFFFFu;
        bits[i] = (p & 0xFF000000u) | colour;
    }
    return section.release();
}

// Stretches the colour and mask bitmaps separately and joins them into a new icon, which the
// caller owns. Returns null for a size below 1, for an icon without a colour bitmap, or when a
// needed object cannot be made.
HICON CHtmlDrawManager::ResizeIcon(HICON icon, int width, int height)
{
    ICONINFO info{};
    if (width <= 0 || height <= 0 || !GetIconInfo(icon, &info))
        return nullptr;
    HBITMAP resized[2] = {nullptr, nullptr};
    HBITMAP sources[2] = {info.hbmColor, info.hbmMask};
    HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr);
    bool ok = from && to && info.hbmColor && info.hbmMask;
    for (int i = 0; ok && i < 2; ++i) {
        BITMAP bm{};
        if (!GetObject(sources[i], sizeof(bm), &bm)) {
            ok = false;
            break;
        }
        resized[i] = CreateBitmap(width, height, bm.bmPlanes, bm.bmBitsPixel, nullptr);
        if (!resized[i]) {
            ok = false;
            break;
        }
        HGDIOBJ oldFrom = SelectObject(from, sources[i]);
        HGDIOBJ oldTo = SelectObject(to, resized[i]);
        // An icon's hotspot is its centre, so twice the hotspot is the source size: 16 gives 32.
        StretchBlt(to, 0, 0, width, height, from, 0, 0, int(2 * info.xHotspot), int(2 * info.yHotspot), SRCCOPY);
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
    }
    HICON result = nullptr;
    if (ok) {
        ICONINFO made{};
        made.fIcon = TRUE;
        made.xHotspot = DWORD(width / 2);
        made.yHotspot = DWORD(height / 2);
        made.hbmColor = resized[0];
        made.hbmMask = resized[1];
        result = CreateIconIndirect(&made);
    }
    if (from)
        DeleteDC(from);
    if (to)
        DeleteDC(to);
    // GetIconInfo hands over copies and CreateIconIndirect copies what it is given, so all four
    // bitmaps are deleted here whether or not the icon was made.
    for (HBITMAP bitmap : {resized[0], resized[1], info.hbmColor, info.hbmMask})
        if (bitmap)
            DeleteObject(bitmap);
    return result;
}

// Paints up to 64 solid bands, each starting where the one before ends. Band 0 has exactly the
// first colour, but band 63 stops 1/64 short of the second: a channel going from 0 to 255 ends at
// 251.
void CHtmlDrawManager::FillBandGradient(HDC dc, const RECT& rect, COLORREF first, COLORREF second, BOOL horizontal)
{
    const int64_t extent = horizontal ? int64_t(rect.right) - rect.left : int64_t(rect.bottom) - rect.top;
    for (int i = 0; i < 64; ++i) {
        // Offsets in 64 bits: a rectangle may span more than an int; each
        // edge lies between the rectangle's own, so it fits one again.
        const int64_t from = (i * extent) >> 6, to = ((i + 1) * extent) >> 6;
        // Under 64 pixels some bands are empty, and in an empty or inverted rectangle all are.
        if (from >= to)
            continue;
        auto channel = [i](int a, int b) { return (b * i + a * (64 - i)) >> 6; };
        const COLORREF colour = RGB(channel(GetRValue(first), GetRValue(second)),
                                    channel(GetGValue(first), GetGValue(second)),
                                    channel(GetBValue(first), GetBValue(second)));
        RECT band = rect;
        if (horizontal) {
            band.left = LONG(rect.left + from);
            band.right = LONG(rect.left + to);
        } else {
            band.top = LONG(rect.top + from);
            band.bottom = LONG(rect.top + to);
        }
        FillSolid(dc, band, colour);
    }
}

// Codes 1 to 6 become band gradients, 7 to 15 palette pictures, and others a solid fill of begin.
// The noise strength (granularity) and mixPercent affect the palette pictures only.
void CHtmlDrawManager::FillBackgroundEffect(HDC dc, int code, const RECT& rect, COLORREF begin, COLORREF middle,
                                            COLORREF end, uint8_t granularity, uint8_t mixPercent)
{
    const int64_t w64 = int64_t(rect.right) - rect.left, h64 = int64_t(rect.bottom) - rect.top;
    if (w64 <= 0 || h64 <= 0)
        return;
    // Two gradients meeting in the middle: across the width, or down the height.
    auto halves = [&](BOOL horizontal, COLORREF first, COLORREF centre, COLORREF last) {
        RECT firstHalf = rect, secondHalf = rect;
        if (horizontal)
            firstHalf.right = secondHalf.left = LONG(rect.left + w64 / 2);
        else
            firstHalf.bottom = secondHalf.top = LONG(rect.top + h64 / 2);
        FillBandGradient(dc, firstHalf, first, centre, horizontal);
        FillBandGradient(dc, secondHalf, centre, last, horizontal);
    };
    switch (code) {
    case 1: FillBandGradient(dc, rect, begin, end, TRUE); return;
    case 2: FillBandGradient(dc, rect, begin, end, FALSE); return;
    case 3: halves(TRUE, begin, end, begin); return;
    case 4: halves(FALSE, begin, end, begin); return;
    case 5: halves(TRUE, begin, middle, end); return;
    case 6: halves(FALSE, begin, middle, end); return;
    default: break;
    }
    // The palette effects divide by the picture's size: sizes that would divide by zero get the solid fill,
    // and so does a picture no int spans (its pixel arithmetic is in ints).
    const bool paletteEffect = code >= 7 && code <= 15;
    const bool tooLarge = w64 > INT_MAX || h64 > INT_MAX;
    const int w = tooLarge ? 0 : int(w64), h = tooLarge ? 0 : int(h64);
    // Code 14 divides by w / 6 and h * h / 4, which are 0 below 6 columns or 2 rows. Code 15
    // divides by 32767 / w and 32767 / h, which are 0 above 32767.
    const bool degenerate =
        tooLarge || (code == 14 && (w < 6 || h < 2)) || (code == 15 && (w > kRandRange || h > kRandRange));
    if (!paletteEffect || degenerate) {
        FillSolid(dc, rect, begin);
        return;
    }
    // Only the part of the picture the DC shows is computed (its pixels are those of the whole picture),
    // so a huge rectangle costs no more than the surface it lands on.
    RECT visible = rect, clip{};
    const int clipKind = GetClipBox(dc, &clip);
    if (clipKind == NULLREGION || (clipKind != ERROR && !IntersectRect(&visible, &rect, &clip)))
        return;
    const int partWidth = visible.right - visible.left, partHeight = visible.bottom - visible.top;
    // An effect DIB that cannot be made (or would be larger than it may grow) draws nothing.
    if (int64_t(partWidth) * partHeight > kMaxEffectPixels || !m_effectDib.Create(partWidth, partHeight))
        return;
    RGBQUAD* palette = m_effectDib.palette();
    auto entry = [](COLORREF a, COLORREF b, int weightA, int weightB) {
        return RGBQUAD{BYTE((GetBValue(a) * weightA + GetBValue(b) * weightB) / 128),
                       BYTE((GetGValue(a) * weightA + GetGValue(b) * weightB) / 128),
                       BYTE((GetRValue(a) * weightA + GetRValue(b) * weightB) / 128), 0};
    };
    // Entry 0 is end, entry 255 is begin, and middle lies around 128. Both loops write entry 128
    // and the second wins, leaving 127 parts middle to 1 part begin.
    for (int k = 0; k <= 128; ++k)
        palette[k] = entry(end, middle, 128 - k, k);
    for (int j = 1; j <= 128; ++j)
        palette[127 + j] = entry(middle, begin, 128 - j, j);
    // At 0 the ramp stays as it is; at 100 or more every entry becomes begin.
    const int p = std::min<int>(mixPercent, 100);
    for (int k = 0; k < 256; ++k) {
        palette[k].rgbBlue = BYTE((p * GetBValue(begin) + (100 - p) * palette[k].rgbBlue) / 100);
        palette[k].rgbGreen = BYTE((p * GetGValue(begin) + (100 - p) * palette[k].rgbGreen) / 100);
        palette[k].rgbRed = BYTE((p * GetRValue(begin) + (100 - p) * palette[k].rgbRed) / 100);
    }
    // The part in picture coordinates: columns from the left, rows from the bottom.
    const RECT part{visible.left - rect.left, rect.bottom - visible.bottom, visible.right - rect.left,
                    rect.bottom - visible.top};
    GenerateEffectPixels(code, w, h, granularity, part);
    m_effectDib.Draw(dc, visible.left, visible.top);  // a section without bits draws nothing
}

// Writes one palette index per pixel of part, worked out from its place in the full w x h picture.
// The DIB must already have the size of part, and the caller's size checks must have passed, since
// divisions here rest on them.
void CHtmlDrawManager::GenerateEffectPixels(int code, int w, int h, int granularity, const RECT& part)
{
    const int C = granularity;
    // Scales a random number to roughly 0 through 2 * C, so that noise lies around -C to C: with C
    // = 10, N is 1638 and 32767 / 1638 is 20. C = 0 needs its own divisor to avoid dividing by
    // zero.
    const int N = C == 0 ? kRandRange : kRandRange / (2 * C);
    const int F = 255 - 2 * C;
    const int I = 128 - C;
    auto noise = [&] { return HtmlEffectRand() / N - C; };
    // j and k are the picture's row (from the bottom) and column; the DIB holds the part only.
    auto put = [&](int j, int k, int value) { m_effectDib.row(j - part.top)[k - part.left] = uint8_t(value); };
    auto get = [&](int j, int k) { return int(m_effectDib.row(j - part.top)[k - part.left]); };
    auto vBump = [&](int k) { return Cube(int((int64_t(w) - k) * 255 / w) - 127); };
    auto hBump = [&](int j) { return Cube(int(int64_t(j) * 255 / h) - 127); };

    if (code == 15) {
        const int minSide = std::min(w, h);
        for (int streak = 0; streak < 200; ++streak) {
            // The divisor maps 32767 to about the picture's size: for w = 100 it is 327, so x0
            // runs from 0 to 100.
            const int x0 = HtmlEffectRand() / (kRandRange / w);
            const int y0 = HtmlEffectRand() / (kRandRange / h);
            const int length = HtmlEffectRand() / (kRandRange / minSide);
            const int brightness = HtmlEffectRand() / 819;
            auto setFromTop = [&](int column, int rowFromTop) {
                // A streak can leave the visible part and put does not check its indices, so the
                // bounds are tested here.
                const int j = h - 1 - rowFromTop;
                if (column >= part.left && column < part.right && j >= part.top && j < part.bottom)
                    put(j, column, brightness);
            };
            for (int t = 0; t < length / 2; ++t) {
                if (x0 - t > 0 && y0 + t < h)
                    setFromTop(x0 - t, y0 + t);
                if (x0 + t < w && y0 - t > 0)
                    setFromTop(w - x0 + t, y0 - t);
            }
        }
        // The ramps leave room for the streaks' 40. With C = 10, F is 235 and L2 is 97, so the sum
        // cannot pass 40 + 97 + 97 + 20 = 254.
        const int L2 = (F - 40) / 2;
        // Where no streak ran, get reads 0, because Create zeroes the block.
        for (int j = part.top; j < part.bottom; ++j)
            for (int k = part.left; k < part.right; ++k)
                put(j, k, get(j, k) + int(int64_t(j) * L2 / h) + int((int64_t(w) - k) * L2 / w) + HtmlEffectRand() / N);
        return;
    }
    for (int j = part.top; j < part.bottom; ++j) {
        for (int k = part.left; k < part.right; ++k) {
            int v = 0;
            switch (code) {
            case 7: v = 128 + noise(); break;
            case 8:
                v = int(int64_t(j) * (F / 2) / h) + int((int64_t(w) - k) * (F / 2) / w) + C + noise();
                break;
            case 9: v = int(int64_t(j) * F / h) + C + noise(); break;
            case 10: v = int((int64_t(w) - k) * F / w) + C + noise(); break;
            case 11: v = 128 + (hBump(j) * I) / 128 + noise(); break;
            case 12: v = 128 + (vBump(k) * I) / 128 + noise(); break;
            case 13:
                v = 128 + ((hBump(j) + vBump(k)) * I) / 128;
                // Two bumps together can leave the range, so the sum is limited before noise is
                // added: with C = 10 it is held to 10 through 245, and noise of up to 10 either
                // way stays within a byte.
                v = std::max(v, C);
                if (v > 255 - C)
                    v = 255 - C;
                v += noise();
                break;
            case 14: v = 128 + ((128 - 2 * C) * hBump(j)) / 128 + noise(); break;
            default: break;
            }
            put(j, k, v);
        }
    }
    if (code != 14)
        return;
    // A second pass lays a curved edge over both sides. The edge begins e columns from the centre:
    // w / 2 - r in the middle row, growing with the square of d to w / 2 at the bottom. With w =
    // 120 and h = 100, r is 16 and e goes from 44 to 60, so the left edge narrows from 16 columns
    // to none.
    const int r = std::min(w / 6, 16);
    const int64_t quarter = int64_t(h) * h / 4;
    for (int i = part.top; i < part.bottom; ++i) {
        const int64_t d = int64_t(i) - h / 2;
        const int64_t e = r * d * d / quarter + w / 2 - r;
        for (int k = part.left; k < part.right; ++k) {
            const int c = k - w / 2;
            int v = get(i, k);
            // The right edge falls toward C at the border and the left one starts at 255 - C
            // there; with r = 16 each column changes the index by 8.
            if (e < c)
                v = C + int((int64_t(w) - k) * 128 / r);
            if (e + c < 0)
                v = (255 - C) - int(int64_t(k) * 128 / r);
            put(i, k, v + noise());
        }
    }
}

// Repeats one source block on a grid that starts at (x, y). A width or height of 0 or less draws
// nothing, as the loops never start.
void CHtmlDrawManager::TileCopy(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                                int sourceY, int blockWidth, int blockHeight)
{
    if (blockWidth <= 0 || blockHeight <= 0)
        return;
    int64_t right = int64_t(x) + width, bottom = int64_t(y) + height;
    int64_t firstX = x, firstY = y;
    // Blocks the DC does not show are skipped, so a huge area costs no more than the surface.
    RECT clip{};
    const int clipKind = GetClipBox(destination, &clip);
    if (clipKind == NULLREGION)
        return;
    if (clipKind != ERROR) {
        right = std::min<int64_t>(right, clip.right);
        bottom = std::min<int64_t>(bottom, clip.bottom);
        // Skipping whole blocks keeps the pattern in place: with x = 0, blocks of 50 and a clip
        // starting at 120, the first block drawn is at 100.
        if (clip.left > x)
            firstX = x + (int64_t(clip.left) - x) / blockWidth * blockWidth;
        if (clip.top > y)
            firstY = y + (int64_t(clip.top) - y) / blockHeight * blockHeight;
    }
    // Blocks are cut at the area's own edge, not the clip's: a width of 120 with blocks of 50 ends
    // in one of 20.
    const int64_t fullRight = int64_t(x) + width, fullBottom = int64_t(y) + height;
    for (int64_t cx = firstX; cx < right; cx += blockWidth)
        for (int64_t cy = firstY; cy < bottom; cy += blockHeight)
            BitBlt(destination, int(cx), int(cy), int(std::min<int64_t>(blockWidth, fullRight - cx)),
                   int(std::min<int64_t>(blockHeight, fullBottom - cy)), source, sourceX, sourceY, SRCCOPY);
}

// Keeps running sums along the rows and then down the columns, so each step adds one value and
// drops one, however large the box. A row of 1 2 3 4 5 with a box 3 wide gives 6, 9, 12.
void CHtmlDrawManager::BoxFilterSums(std::vector<uint32_t>& values, int width, int height, int boxWidth,
                                     int boxHeight)
{
    // values holds (height + boxHeight - 1) rows of (width + boxWidth - 1); on return its first
    // width x height entries are the window sums, row by row.
    const int paddedWidth = width + boxWidth - 1, paddedHeight = height + boxHeight - 1;
    // A separate buffer is needed because the column pass overwrites values using a narrower row
    // layout.
    std::vector<uint32_t> rows(size_t(paddedHeight) * size_t(width));
    for (int j = 0; j < paddedHeight; ++j) {
        const uint32_t* in = &values[size_t(j) * size_t(paddedWidth)];
        uint32_t sum = 0;
        for (int k = 0; k < boxWidth; ++k)
            sum += in[k];
        uint32_t* out = &rows[size_t(j) * size_t(width)];
        for (int k = 0; k < width; ++k) {
            out[k] = sum;
            // The last step is skipped because in[k + boxWidth] would lie past the row. The
            // difference may wrap, but unsigned arithmetic still brings the sum out right.
            if (k + 1 < width)
                sum += in[k + boxWidth] - in[k];
        }
    }
    for (int k = 0; k < width; ++k) {
        uint32_t sum = 0;
        for (int j = 0; j < boxHeight; ++j)
            sum += rows[size_t(j) * size_t(width) + size_t(k)];
        for (int j = 0; j < height; ++j) {
            values[size_t(j) * size_t(width) + size_t(k)] = sum;
            if (j + 1 < height)
                sum += rows[size_t(j + boxHeight) * size_t(width) + size_t(k)] - rows[size_t(j) * size_t(width) + size_t(k)];
        }
    }
}

// Darkens the destination by the mask: white leaves a pixel alone and black makes it black. With
// blur, the mask is first shrunk inside a white border, which gives the soft edge room, and then
// averaged over a box around each pixel.
void CHtmlDrawManager::DrawMaskShadow(HDC destination, int x, int y, int width, int height, HBITMAP mask, int blur,
                                      int blurX, int blurY)
{
    // An odd size gives the box a centre pixel: 4 becomes 5, and 0 becomes 1.
    blurX = std::max(blurX, 1) | 1;
    blurY = std::max(blurY, 1) | 1;
    // A window as large as the mask would stretch it to nothing or mirror it: such shadows stay sharp.
    if (blur && (blurX >= width || blurY >= height))
        blur = 0;
    HtmlDibSection shade(destination, width, height), area(destination, width, height);
    HDC maskDc = shade.ok() && area.ok() ? CreateCompatibleDC(destination) : nullptr;
    if (!maskDc)
        return;
    HGDIOBJ old = SelectObject(maskDc, mask);
    if (blur) {
        PatBlt(shade.dc(), 0, 0, width, height, WHITENESS);
        StretchBlt(shade.dc(), blurX / 2, blurY / 2, width - blurX, height - blurY, maskDc, 0, 0, width, height, SRCCOPY);
    } else {
        BitBlt(shade.dc(), 0, 0, width, height, maskDc, 0, 0, SRCCOPY);
    }
    SelectObject(maskDc, old);
    DeleteDC(maskDc);
    BitBlt(area.dc(), 0, 0, width, height, destination, x, y, SRCCOPY);

    uint32_t* pixels = area.bits();
    const uint32_t* shadow = shade.bits();
    auto darken = [](uint32_t pixel, uint64_t numerator, uint64_t denominator) {
        auto scale = [&](int v) { return int(v * numerator / denominator); };
        return Rgb(scale(Red(pixel)), scale(Green(pixel)), scale(Blue(pixel)));
    };
    if (!blur) {
        for (size_t i = 0; i < area.count(); ++i)
            pixels[i] = darken(pixels[i], Blue(shadow[i]), 255);
    } else {
        // The padding of 255 counts as unshaded surroundings, so windows at the border need no
        // special case. With blurX = 5, padX is 2 and the window for column k covers k - 2 to k +
        // 2.
        const int padX = (blurX - 1) / 2, padY = (blurY - 1) / 2;
        const int paddedWidth = width + blurX - 1, paddedHeight = height + blurY - 1;
        std::vector<uint32_t> values(size_t(paddedWidth) * size_t(paddedHeight), 255);
        for (int j = 0; j < height; ++j)
            for (int k = 0; k < width; ++k)
                values[size_t(j + padY) * size_t(paddedWidth) + size_t(k + padX)] =
                    Blue(shadow[size_t(j) * size_t(width) + size_t(k)]);
        BoxFilterSums(values, width, height, blurX, blurY);
        // An all-white window sums to exactly this, 25 * 255 = 6375 for a box of 5 by 5, and so
        // leaves the pixel unchanged.
        const uint64_t denominator = uint64_t(blurX) * uint64_t(blurY) * 255;
        for (size_t i = 0; i < area.count(); ++i)
            pixels[i] = darken(pixels[i], values[i], denominator);
    }
    BitBlt(destination, x, y, width, height, area.dc(), 0, 0, SRCCOPY);
}

// Draws the left and top sides in the first colour, then the right and bottom in the second. Style
// 0 draws nothing, 2 to 5 choose broken lines, 6 adds an inner frame, and any other is one solid
// line.
void CHtmlDrawManager::DrawFrameEdges(HDC dc, int left, int top, int right, int bottom, COLORREF first,
                                      COLORREF second, int style, int penWidth)
{
    if (style == 0 || penWidth <= 0)
        return;
    const int penStyle = style == 2 ? PS_DASH : style == 3 ? PS_DOT : style == 4 ? PS_DASHDOT
                         : style == 5 ? PS_DASHDOTDOT : PS_SOLID;
    // GDI centres a wide pen on its path, so hw moves the line inside the rectangle. The offset d
    // leaves a gap one pen wide: a pen of 2 covers 0 to 2 and then 4 to 6 from the edge.
    const int hw = penWidth / 2, d = 2 * penWidth;
    HPEN pen = CreatePen(penStyle, penWidth, first);
    if (!pen)
        return;
    HGDIOBJ old = SelectObject(dc, pen);
    auto polyline = [dc](int x0, int y0, int x1, int y1, int x2, int y2) {
        MoveToEx(dc, x0, y0, nullptr);
        LineTo(dc, x1, y1);
        LineTo(dc, x2, y2);
    };
    polyline(left + hw, bottom - hw, left + hw, top + hw, right - hw, top + hw);
    if (style == 6)
        polyline(left + d + hw, bottom - hw - d, left + d + hw, top + hw + d, right - hw - d, top + hw + d);
    if (second != first) {
        HPEN secondPen = CreatePen(penStyle, penWidth, second);
        if (secondPen) {
            // The first pen can be deleted only once another has replaced it in the DC. If the
            // second cannot be made, the first draws the remaining sides too.
            SelectObject(dc, secondPen);
            DeleteObject(pen);
            pen = secondPen;
        }
    }
    polyline(right - hw, top + hw, right - hw, bottom - hw, left + hw, bottom - hw);
    if (style == 6)
        polyline(right - hw - d, top + hw + d, right - hw - d, bottom - hw - d, left + d + hw, bottom - hw - d);
    SelectObject(dc, old);
    DeleteObject(pen);
}
