/*
 * Recolours bitmaps pixel by pixel, and builds new bitmaps by quarter turns or from icons. An
 * effect puts its arithmetic into a small function over blue, green and red and hands it to
 * ApplyToPixels, which falls back to a memory DC, or to ApplyToBits, which gives up when the bits
 * cannot be reached. Both use ChangeBits, which decides what pixels are touched. For a tint, the
 * caller fills the channel tables with the identity first, then colourises them, then applies
 * them, because colourising reads what the tables already hold.
 */
#include "toolkit/graphics/BitmapEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "toolkit/core/DrawManager.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/graphics/KTBitmapBits.h"
#include "toolkit/graphics/MemoryDC.h"

namespace {

constexpr int kTableSize = 256;
// Start offsets of the three tables inside one block of kChannelTableBytes. Code that fills or
// reads the block has to keep this order.
constexpr int kBlueTable = 0;
constexpr int kGreenTable = 256;
constexpr int kRedTable = 512;

using ChannelChange = std::function<void(BYTE& blue, BYTE& green, BYTE& red)>;
using ColorChange = std::function<COLORREF(COLORREF)>;

bool ReadBitmap(HBITMAP bitmap, BITMAP& description)
{
    // GetObject returns the number of bytes it stored, 0 on failure, so the description counts
    // only when it was filled completely.
    return bitmap != nullptr && GetObject(bitmap, sizeof description, &description) == int(sizeof description);
}

// The fraction is cut off, not rounded: 127.9 gives 127. Clamping first keeps the conversion to
// BYTE in range.
BYTE ClampByte(double value) { return BYTE(std::clamp(value, 0.0, 255.0)); }

// Changes the selected pixels of a 24- or 32-bit bitmap in place.
void ChangeBits(const CKTBitmapBits& bits, COLORREF transparent, bool premultiplied, const ChannelChange& change)
{
    const int bytesPerPixel = bits.BytesPerPixel();
    for (int line = 0; line < bits.Height(); ++line) {
        // In memory a pixel is blue, green, red and, at 32 bits, alpha, while the RGB macro takes
        // red first.
        BYTE* pixel = bits.Row(line);
        for (int x = 0; x < bits.Width(); ++x, pixel += bytesPerPixel) {
            if (bytesPerPixel == 4 && premultiplied) {
                if (pixel[3] == 0) continue;
                change(pixel[0], pixel[1], pixel[2]);
                // The change knows nothing of alpha and can lift a colour above it, which would
                // spoil later premultiplied blending.
                ClampPixelToLevel(pixel, pixel[3]);
            } else if (RGB(pixel[2], pixel[1], pixel[0]) != transparent) {
                change(pixel[0], pixel[1], pixel[2]);
            }
        }
    }
}

// Pixel by pixel through a memory DC, writing only pixels that change.
BOOL ChangeThroughDc(HBITMAP bitmap, const BITMAP& description, COLORREF transparent, const ColorChange& change)
{
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return FALSE;
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const int height = std::abs(description.bmHeight);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < description.bmWidth; ++x) {
            const COLORREF color = GetPixel(dc, x, y);
            // CLR_INVALID is GetPixel's failure answer, not a colour to be changed and written
            // back.
            if (color == CLR_INVALID || color == transparent) continue;
            const COLORREF changed = change(color);
            if (changed != color) SetPixel(dc, x, y, changed);
        }
    }
    // A bitmap can be selected into only one DC at a time, so it is released here for the caller's
    // further use.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return TRUE;
}

ColorChange AsColorChange(const ChannelChange& change)
{
    // The change is captured by copy, so the returned function does not depend on the argument's
    // lifetime.
    return [change](COLORREF color) {
        BYTE blue = GetBValue(color), green = GetGValue(color), red = GetRValue(color);
        change(blue, green, red);
        return RGB(red, green, blue);
    };
}

// The traversal every effect shares: the bits for 24 and 32 bits when they
// can be reached, the DC otherwise.
BOOL ApplyToPixels(HBITMAP bitmap, COLORREF transparent, BOOL opaque, int minimumBits, const ChannelChange& change,
                   const ColorChange& dcChange = nullptr)
{
    BITMAP description{};
    // The depth is checked before any pixel is touched, so a refusal leaves the bitmap as it was.
    if (!ReadBitmap(bitmap, description) || description.bmBitsPixel < minimumBits) return FALSE;
    CKTBitmapBits bits;
    // A 24- or 32-bit bitmap that cannot be attached joins the other depths on the DC path. There
    // the opaque flag plays no part and the transparent colour alone decides what is skipped.
    if ((description.bmBitsPixel == 24 || description.bmBitsPixel == 32) && bits.AttachBitmap(bitmap)) {
        ChangeBits(bits, transparent, !opaque, change);
        return TRUE;
    }
    return ChangeThroughDc(bitmap, description, transparent, dcChange ? dcChange : AsColorChange(change));
}

// The effects that work on reachable bits only.
BOOL ApplyToBits(HBITMAP bitmap, COLORREF transparent, const ChannelChange& change)
{
    BITMAP description{};
    if (!ReadBitmap(bitmap, description) || description.bmBitsPixel < 24) return FALSE;
    CKTBitmapBits bits;
    if (!bits.AttachBitmap(bitmap)) return FALSE;
    // With premultiplied set, 32-bit pixels are chosen by alpha, so the transparent colour matters
    // only at 24 bits.
    ChangeBits(bits, transparent, true, change);
    return TRUE;
}


}  // namespace

BYTE* InitIdentityChannelTables(BYTE* tables)
{
    if (tables == nullptr) return nullptr;
    for (int table = 0; table < 3; ++table)
        for (int i = 0; i < kTableSize; ++i) tables[table * kTableSize + i] = BYTE(i);
    // The same pointer comes back, so the call can be used directly as an argument.
    return tables;
}

void BuildColorizeChannelTables(BYTE* tables, COLORREF base, int strengthPercent)
{
    if (tables == nullptr || strengthPercent <= 0) return;
    double hue = 0.0, saturation = 0.0, lightness = 0.0;
    CKTDrawManager::RgbToHls(base, hue, saturation, lightness);
    // The strength acts on saturation alone: 0.8 at 50 % becomes 0.4, while the lightness curve
    // below stays the same.
    saturation = saturation * std::min(strengthPercent, 100) / 100.0;
    const double baseLuminance =
        (0.299 * GetRValue(base) + 0.587 * GetGValue(base) + 0.114 * GetBValue(base)) / 255.0;
    for (int i = 0; i < kTableSize; ++i) {
        // All three entries are read before they are overwritten, so earlier changes to the tables
        // carry through. Dividing by 127.5 gives a level from 0 to 2, with 1 at mid grey.
        const double level =
            (0.587 * tables[kGreenTable + i] + 0.299 * tables[kRedTable + i] + 0.114 * tables[kBlueTable + i]) / 127.5;
        // Two straight lines that meet at baseLuminance. With 0.4 and identity tables, entry 51
        // has level 0.4 and gets 0.16; entry 204 has level 1.6 and gets 0.6 * 0.6 + 0.4 = 0.76.
        const double entryLightness =
            level <= 1.0 ? level * baseLuminance : (level - 1.0) * (1.0 - baseLuminance) + baseLuminance;
        // Mind the order: lightness comes before saturation here, but after it in RgbToHls.
        const COLORREF color = CKTDrawManager::HlsToRgb(hue, entryLightness, saturation);
        tables[kBlueTable + i] = GetBValue(color);
        tables[kGreenTable + i] = GetGValue(color);
        tables[kRedTable + i] = GetRValue(color);
    }
}

void ClampPixelToLevel(BYTE* pixel, BYTE alpha)
{
    if (pixel == nullptr || alpha == 255) return;
    const BYTE largest = std::max({pixel[0], pixel[1], pixel[2]});
    // Past this test largest is at least 1, so the division below is never by zero, even for alpha
    // 0, which turns the pixel black.
    if (largest <= alpha) return;
    // One factor for all three channels keeps the hue: (200, 100, 50) at alpha 100 becomes (100,
    // 50, 25), where cutting off each channel would give (100, 100, 50).
    for (int c = 0; c < 3; ++c) pixel[c] = BYTE(std::min<unsigned>(unsigned(pixel[c]) * alpha / largest, alpha));
}

BOOL BitmapApplyChannelTables(HBITMAP bitmap, COLORREF transparent, BOOL opaque, const BYTE* tables, BOOL grey)
{
    if (tables == nullptr) return FALSE;
    return ApplyToPixels(bitmap, transparent, opaque, 16, [tables, grey](BYTE& blue, BYTE& green, BYTE& red) {
        // Computed before blue is overwritten, since the channels are references into the pixel.
        // The weights add up to 1000, so the index stays within 0 to 255: green 100, red 200 and
        // blue 50 give 124.
        const int greyIndex = (587 * green + 299 * red + 114 * blue) / 1000;
        // With grey set, one index goes into all three tables, so colourised tables tint the pixel
        // by its brightness alone. Without it each channel is mapped by itself.
        blue = tables[kBlueTable + (grey ? greyIndex : blue)];
        green = tables[kGreenTable + (grey ? greyIndex : green)];
        red = tables[kRedTable + (grey ? greyIndex : red)];
    });
}

BOOL BitmapAdjustBrightness(HBITMAP bitmap, COLORREF transparent, BOOL opaque, double factor)
{
    // A negative factor becomes 0, which gives 0 percent below and so leaves the channels
    // unchanged. Anything above 2 counts as 2.
    const double amount = factor < 0.0 ? 0.0 : std::min(factor, 2.0);
    const int percent = std::clamp(CKTDrawManager::RoundHalfUp((amount > 1.0 ? amount - 1.0 : amount) * 100.0), 0, 100);
    const int target = amount > 1.0 ? 255 : 0;
    return ApplyToPixels(bitmap, transparent, opaque, 16, [percent, target](BYTE& blue, BYTE& green, BYTE& red) {
        // An integer mix of channel and target: the factor 1.5 means 50 percent towards 255, so a
        // channel of 100 becomes (12750 + 5000) / 100 = 177.
        for (BYTE* channel : {&blue, &green, &red}) *channel = BYTE((percent * target + (100 - percent) * *channel) / 100);
    });
}

BOOL BitmapToGrayscale(HBITMAP bitmap, COLORREF transparent, BOOL opaque, double factor)
{
    const double amount = factor < 0.0 ? 0.0 : std::min(factor, 2.0);
    // The factor scales the weights and with them the grey: 0.5 halves it, 2 doubles it up to the
    // clamp at 255, and a negative factor counts as 0 and gives black.
    const double redWeight = 0.299 * amount, greenWeight = 0.587 * amount, blueWeight = 0.114 * amount;
    const ChannelChange toGrey = [=](BYTE& blue, BYTE& green, BYTE& red) {
        const BYTE grey = ClampByte(red * redWeight + green * greenWeight + blue * blueWeight);
        blue = green = red = grey;
    };
    BITMAP description{};
    // Read here as well as in ApplyToPixels, because the depth selects the function for the DC
    // path.
    if (!ReadBitmap(bitmap, description) || description.bmBitsPixel < 4) return FALSE;
    ColorChange dcChange = nullptr;
    if (description.bmBitsPixel <= 8) {
        // Few colours: four grey levels by lightness.
        dcChange = [amount](COLORREF color) {
            double hue = 0.0, saturation = 0.0, lightness = 0.0;
            CKTDrawManager::RgbToHls(color, hue, saturation, lightness);
            const double value = std::clamp(lightness * amount * 255.0, 0.0, 255.0);
            // At factor 1 a lightness of 0.5 gives level 127 and so grey 128. Levels 128 to 254
            // give 192, and white needs the full 255.
            const int level = int(value);
            if (level < 64) return RGB(0, 0, 0);
            if (level < 128) return RGB(128, 128, 128);
            if (level == 255) return RGB(255, 255, 255);
            return RGB(192, 192, 192);
        };
    }
    return ApplyToPixels(bitmap, transparent, opaque, 4, toGrey, dcChange);
}

BOOL BitmapInvertColors(HBITMAP bitmap, COLORREF transparent)
{
    return ApplyToBits(bitmap, transparent, [](BYTE& blue, BYTE& green, BYTE& red) {
        blue = BYTE(255 - blue);
        green = BYTE(255 - green);
        red = BYTE(255 - red);
    });
}

BOOL BitmapScaleLightness(HBITMAP bitmap, COLORREF transparent, double factor)
{
    // Answered without looking at the bitmap, so TRUE says nothing about the handle here.
    if (factor == 1.0) return TRUE;
    return ApplyToBits(bitmap, transparent, [factor](BYTE& blue, BYTE& green, BYTE& red) {
        const COLORREF color = RGB(red, green, blue);
        // LightenColor gets only the part above 1, so 1.25 passes 0.25; DarkenColor gets the
        // factor itself, so 0.8 passes 0.8.
        const COLORREF changed = factor > 1.0 ? CKTDrawManager::LightenColor(color, factor - 1.0, TRUE)
                                              : CKTDrawManager::DarkenColor(color, factor, TRUE);
        blue = GetBValue(changed);
        green = GetGValue(changed);
        red = GetRValue(changed);
    });
}

HBITMAP RotateBitmap90(HBITMAP bitmap, BOOL clockwise)
{
    BITMAP description{};
    if (!ReadBitmap(bitmap, description)) return nullptr;
    const int width = description.bmWidth;
    const int height = std::abs(description.bmHeight);
    // Where source pixel (x, y) lands, in display coordinates.
    auto turned = [=](int x, int y) { return clockwise ? POINT{height - 1 - y, x} : POINT{y, width - 1 - x}; };

    CKTBitmapBits source;
    const int bitsPerPixel = description.bmBitsPixel;
    if ((bitsPerPixel == 24 || bitsPerPixel == 32) && source.AttachBitmap(bitmap)) {
        // Width and height change places. A bitmap 3 wide and 2 high becomes 2 wide and 3 high;
        // clockwise, pixel (0, 0) lands on (1, 0) and (2, 1) on (0, 2).
        const CSize size(height, width);
        HBITMAP result = bitsPerPixel == 32 ? CKTDrawManager::CreateDibSection32(size, nullptr)
                                            : CKTDrawManager::CreateDibSection24(size, nullptr);
        CKTBitmapBits target;
        if (result == nullptr || !target.AttachBitmap(result)) {
            if (result != nullptr) DeleteObject(result);
            return nullptr;
        }
        const int bytes = source.BytesPerPixel();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const POINT to = turned(x, y);
                // Source and target have the same depth, so whole pixels are copied, at 32 bits
                // with their alpha.
                std::memcpy(target.Row(to.y) + to.x * bytes, source.Row(y) + x * bytes, size_t(bytes));
            }
        return result;
    }

    HDC sourceDc = CreateCompatibleDC(nullptr);
    HDC targetDc = CreateCompatibleDC(nullptr);
    HGDIOBJ sourcePrevious = sourceDc != nullptr ? SelectObject(sourceDc, bitmap) : nullptr;
    // The source bitmap must be selected by now: the new bitmap takes its colour format from the
    // DC, and a fresh memory DC holds a monochrome one.
    HBITMAP result = sourceDc != nullptr ? CreateCompatibleBitmap(sourceDc, height, width) : nullptr;
    HGDIOBJ targetPrevious = (result != nullptr && targetDc != nullptr) ? SelectObject(targetDc, result) : nullptr;
    // Null here stands for a missing DC, a missing bitmap or a refused selection, so one test
    // covers these failures.
    if (targetPrevious == nullptr) {
        if (result != nullptr) DeleteObject(result);
        result = nullptr;
    } else {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const POINT to = turned(x, y);
                SetPixel(targetDc, to.x, to.y, GetPixel(sourceDc, x, y));
            }
        // The result has to leave the DC before it is handed out, or the caller could not select
        // it elsewhere.
        SelectObject(targetDc, targetPrevious);
    }
    if (sourceDc != nullptr) {
        SelectObject(sourceDc, sourcePrevious);
        DeleteDC(sourceDc);
    }
    if (targetDc != nullptr) DeleteDC(targetDc);
    return result;
}

HBITMAP IconToPremultipliedBitmap(HICON icon)
{
    if (icon == nullptr) return nullptr;
    const CSize size = CKTGlobalUtils::GetIconSize(icon);
    if (size.cx <= 0 || size.cy <= 0) return nullptr;
    CMemoryDC colour;
    colour.SetSize(CSize(size.cx, size.cy));
    if (colour.GetBits() == nullptr) return nullptr;
    DrawIconEx(colour.GetSafeHdc(), 0, 0, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
    DWORD* pixels = colour.GetBits();
    const size_t count = size_t(size.cx) * size_t(size.cy);
    // One pixel with a non-zero alpha is enough for the icon's own alpha to be kept as drawn.
    if (std::all_of(pixels, pixels + count, [](DWORD pixel) { return (pixel >> 24) == 0; })) {
        // No alpha in the icon: the mask says what is transparent.
        CMemoryDC mask;
        mask.SetSize(CSize(size.cx, size.cy));
        if (mask.GetBits() == nullptr) return nullptr;
        DrawIconEx(mask.GetSafeHdc(), 0, 0, icon, size.cx, size.cy, 0, nullptr, DI_MASK);
        for (size_t i = 0; i < count; ++i) {
            auto* pixel = reinterpret_cast<BYTE*>(pixels + i);
            // The mask is white where the icon is transparent and black where it is opaque, so 255
            // becomes alpha 0 and 0 becomes alpha 255.
            const BYTE alpha = BYTE(255 - ((mask.GetBits()[i] >> 16) & 0xFFu));
            // Premultiplies the colour, which also clears whatever lies under the transparent
            // parts.
            for (int c = 0; c < 3; ++c) pixel[c] = BYTE(pixel[c] * alpha / 255);
            pixel[3] = alpha;
        }
    }
    LPVOID bits = nullptr;
    HBITMAP result = CKTDrawManager::CreateDibSection32(CSize(size.cx, size.cy), &bits);
    if (result == nullptr || bits == nullptr) {
        if (result != nullptr) DeleteObject(result);
        return nullptr;
    }
    // Rows of 32-bit pixels need no padding, so one block copy is enough; the row order is taken
    // over as it is.
    std::memcpy(bits, pixels, count * sizeof(DWORD));
    return result;
}
