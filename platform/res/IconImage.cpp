/*
 * Decodes the bytes of one icon image, either PNG or a DIB with its mask, into an IconImage,
 * resizes it and builds an icon or cursor handle from it. Both decoders give the same layout:
 * top-down 32-bit pixels plus one mask entry per pixel, where 1 means transparent. hasAlpha tells
 * the later steps whether the pixels' top byte or the mask decides what shows, so ScaleIconImage
 * keeps the two consistent. MakeIconHandle packs the mask back into bits for GDI.
 */
#include "platform/res/IconImage.h"

#include <algorithm>
#include <cstring>

#include "platform/display/Png.h"
#include "platform/gdi/Gdi.h"

namespace marlevo::res {
namespace {

// Checked before the pixel buffers are sized, so one image holds at most 1024 * 1024 pixels, and
// the size sums in DecodeDib stay small.
constexpr int kMaxSide = 1024;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(const BYTE* data, size_t size)
{
    return size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0;
}

uint32_t Le32(const BYTE* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const BYTE* p) { return uint16_t(p[0] | (p[1] << 8)); }

// A PNG carries no separate mask, so fully transparent pixels are marked in one made here. The
// image counts as having alpha even when each pixel is opaque.
bool DecodePng(const BYTE* data, size_t size, IconImage* image)
{
    const auto surface = display::ReadPngBytes(data, size);
    if (!surface || surface->width() > kMaxSide || surface->height() > kMaxSide) return false;
    image->width = surface->width();
    image->height = surface->height();
    image->bitCount = 32;
    image->hasAlpha = true;
    image->pixels.resize(size_t(image->width) * size_t(image->height));
    image->mask.resize(image->pixels.size());
    for (int y = 0; y < image->height; ++y) {
        const uint32_t* row = surface->row32(y);
        for (int x = 0; x < image->width; ++x) {
            const size_t at = size_t(y) * size_t(image->width) + size_t(x);
            image->pixels[at] = row[x];
            image->mask[at] = (row[x] >> 24) == 0 ? 1 : 0;
        }
    }
    return true;
}

// Palette pixels are packed from the high bits down. With 4 bits, x = 2 gives byte 1 and shift 4,
// the high half; x = 3 gives shift 0, the low half. An index past the table reads as black instead
// of running into the pixel data. Only 32-bit pixels keep their top byte, which may be alpha.
uint32_t ColourAt(const BYTE* row, int x, int bits, const BYTE* table, size_t tableSize)
{
    if (bits == 32) return Le32(row + size_t(x) * 4);
    if (bits == 24) return uint32_t(row[x * 3]) | (uint32_t(row[x * 3 + 1]) << 8) | (uint32_t(row[x * 3 + 2]) << 16);
    const int perByte = 8 / bits;
    const int shift = 8 - bits * (x % perByte + 1);
    const size_t index = (row[x / perByte] >> shift) & ((1u << bits) - 1);
    return index < tableSize ? (Le32(table + index * 4) & 0x00FFFFFFu) : 0;
}

// The data lies as header, colour table, colour rows, then 1-bit mask rows. The header's height
// covers colour and mask together, so a stored 64 means an image 32 high. The output is left
// untouched until the checks have passed.
bool DecodeDib(const BYTE* data, size_t size, IconImage* image)
{
    if (size < 40) return false;
    const uint32_t headerSize = Le32(data);
    const auto width = int32_t(Le32(data + 4));
    const auto doubledHeight = int32_t(Le32(data + 8));
    const int bits = Le16(data + 14);
    const uint32_t compression = Le32(data + 16);
    const uint32_t used = Le32(data + 32);
    if (headerSize < 40 || headerSize > size || width <= 0 || width > kMaxSide || doubledHeight <= 0 ||
        doubledHeight > 2 * kMaxSide || compression != 0)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    const int height = doubledHeight / 2;
    if (height == 0) return false;
    // A count of 0, or one not below the full palette, means the full palette: at 4 bits, 10 gives
    // 10 entries and 0 gives 16.
    const size_t colours = bits <= 8 ? (used != 0 && used < (1u << bits) ? used : size_t{1} << bits) : 0;
    const size_t tableEnd = headerSize + colours * 4;
    // Rows are padded to 32 bits. A 20-pixel row at 4 bits is 80 bits and takes 12 bytes; its mask
    // row takes 4.
    const size_t colourStride = ((size_t(width) * size_t(bits) + 31) / 32) * 4;
    const size_t maskStride = ((size_t(width) + 31) / 32) * 4;
    const size_t maskStart = tableEnd + colourStride * size_t(height);
    // This must come before the mask test below, whose unsigned subtraction would wrap if
    // maskStart lay beyond size.
    if (tableEnd > size || maskStart > size) return false;
    const bool hasMask = size - maskStart >= maskStride * size_t(height);
    // Only 32-bit images may lack a mask, since their alpha can replace it.
    if (!hasMask && bits != 32) return false;

    image->width = width;
    image->height = height;
    image->bitCount = bits;
    image->pixels.assign(size_t(width) * size_t(height), 0);
    image->mask.assign(image->pixels.size(), 0);
    const BYTE* table = data + headerSize;
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up.
        const BYTE* colourRow = data + tableEnd + colourStride * size_t(height - 1 - y);
        const BYTE* maskRow = data + maskStart + maskStride * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const size_t at = size_t(y) * size_t(width) + size_t(x);
            const uint32_t pixel = ColourAt(colourRow, x, bits, table, colours);
            image->pixels[at] = pixel;
            anyAlpha = anyAlpha || (bits == 32 && (pixel >> 24) != 0);
            if (hasMask) image->mask[at] = (maskRow[x / 8] >> (7 - x % 8)) & 1;
        }
    }
    // If the top byte is zero in all pixels, it is taken as unused rather than as a fully
    // transparent image, and the mask alone decides. With real alpha, a stored mask is kept and a
    // missing one is derived from alpha.
    image->hasAlpha = anyAlpha;
    for (size_t i = 0; i < image->pixels.size(); ++i) {
        if (!anyAlpha) image->pixels[i] &= 0x00FFFFFFu;
        else if (!hasMask) image->mask[i] = (image->pixels[i] >> 24) == 0 ? 1 : 0;
    }
    return true;
}

// A masked pixel with a non-black colour inverts the screen beneath it. Averaging would destroy
// that pairing of mask and colour, so ScaleIconImage picks single pixels for such images.
bool Inverts(const IconImage& image)
{
    if (image.hasAlpha) return false;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        if (image.mask[i] != 0 && (image.pixels[i] & 0x00FFFFFFu) != 0) return true;
    }
    return false;
}

// Source span [first, last) of destination index i when n pixels map onto m.
void Span(int i, int n, int m, int* first, int* last)
{
    *first = int(int64_t(i) * n / m);
    *last = std::max(*first + 1, int(int64_t(i + 1) * n / m));
}

}  // namespace

bool DecodeIconImage(const BYTE* data, size_t size, IconImage* image)
{
    if (data == nullptr || image == nullptr) return false;
    return IsPng(data, size) ? DecodePng(data, size, image) : DecodeDib(data, size, image);
}

// Reads the depth without decoding or validating the image; 0 means there were too few bytes to
// tell.
int StoredBitCount(const BYTE* data, size_t size)
{
    if (data == nullptr) return 0;
    if (IsPng(data, size)) return 32;
    return size >= 16 ? Le16(data + 14) : 0;
}

IconImage ScaleIconImage(const IconImage& image, int cx, int cy)
{
    if (cx == image.width && cy == image.height) return image;
    IconImage out;
    out.width = cx;
    out.height = cy;
    out.bitCount = image.bitCount;
    out.hasAlpha = image.hasAlpha;
    out.pixels.resize(size_t(cx) * size_t(cy));
    out.mask.resize(out.pixels.size());
    const bool sample = Inverts(image);
    for (int y = 0; y < cy; ++y) {
        int y0, y1;
        // Shrinking 32 rows to 16 maps row 3 to source rows 6 and 7. Enlarging 16 to 32 maps row 4
        // to row 2 alone, as a span is never empty.
        Span(y, image.height, cy, &y0, &y1);
        for (int x = 0; x < cx; ++x) {
            int x0, x1;
            Span(x, image.width, cx, &x0, &x1);
            const size_t at = size_t(y) * size_t(cx) + size_t(x);
            if (sample) {
                // Takes the middle of the span, the lower one when it is even: 4 to 8 gives 5.
                const size_t from = size_t((y0 + y1 - 1) / 2) * size_t(image.width) + size_t((x0 + x1 - 1) / 2);
                out.pixels[at] = image.pixels[from];
                out.mask[at] = image.mask[from];
                continue;
            }
            // Average weighted by coverage, so transparent pixels add no colour.
            uint64_t alpha = 0, red = 0, green = 0, blue = 0, count = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const size_t from = size_t(sy) * size_t(image.width) + size_t(sx);
                    const uint32_t p = image.pixels[from];
                    const uint32_t a = image.hasAlpha ? p >> 24 : (image.mask[from] ? 0u : 255u);
                    alpha += a;
                    red += uint64_t((p >> 16) & 0xFF) * a;
                    green += uint64_t((p >> 8) & 0xFF) * a;
                    blue += uint64_t(p & 0xFF) * a;
                    ++count;
                }
            }
            // Coverage is averaged over all source pixels, but colour only over the visible
            // weight. Two pure red opaque pixels and two transparent ones give alpha 127 and still
            // full red 255, not a darkened edge.
            const uint32_t a = uint32_t(alpha / count);
            uint32_t colour = 0;
            if (alpha != 0)
                colour = (uint32_t(red / alpha) << 16) | (uint32_t(green / alpha) << 8) | uint32_t(blue / alpha);
            if (image.hasAlpha) {
                out.pixels[at] = colour | (a << 24);
                out.mask[at] = a == 0 ? 1 : 0;
            } else {
                // Without alpha the result must be all or nothing: half coverage gives 127 and
                // turns transparent, three quarters gives 191 and stays opaque. Transparent pixels
                // are set to black so that they don't invert the screen.
                out.mask[at] = a < 128 ? 1 : 0;
                out.pixels[at] = out.mask[at] ? 0 : colour;
            }
        }
    }
    return out;
}

HICON MakeIconHandle(const IconImage& image, bool icon, POINT hotspot)
{
    if (image.width <= 0 || image.height <= 0) return nullptr;
    BITMAPINFO colourInfo{};
    colourInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    colourInfo.bmiHeader.biWidth = image.width;
    // A negative height makes the section top-down like IconImage's rows. As 32-bit rows need no
    // padding, one memcpy can fill it.
    colourInfo.bmiHeader.biHeight = -image.height;
    colourInfo.bmiHeader.biPlanes = 1;
    colourInfo.bmiHeader.biBitCount = 32;
    void* colourBits = nullptr;
    HBITMAP colour = CreateDIBSection(nullptr, &colourInfo, DIB_RGB_COLORS, &colourBits, nullptr, 0);

    // A 1-bit section with a black and white table: set bits read as white.
    std::vector<uint32_t> maskInfoStorage((sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD) + 3) / 4, 0);
    // BITMAPINFO declares a single colour entry, so the larger buffer supplies room for the
    // second. Its zero fill already makes entry 0 black.
    auto* maskInfo = reinterpret_cast<BITMAPINFO*>(maskInfoStorage.data());
    maskInfo->bmiHeader = colourInfo.bmiHeader;
    maskInfo->bmiHeader.biBitCount = 1;
    maskInfo->bmiHeader.biClrUsed = 2;
    RGBQUAD* table = maskInfo->bmiColors;
    table[1] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
    void* maskBits = nullptr;
    HBITMAP mask = CreateDIBSection(nullptr, maskInfo, DIB_RGB_COLORS, &maskBits, nullptr, 0);

    HICON handle = nullptr;
    if (colour != nullptr && mask != nullptr && colourBits != nullptr && maskBits != nullptr) {
        std::memcpy(colourBits, image.pixels.data(), image.pixels.size() * 4);
        const size_t stride = ((size_t(image.width) + 31) / 32) * 4;
        auto* rows = static_cast<BYTE*>(maskBits);
        // The loop only sets bits, so the rows must start clear. Pixel x = 10 sets 0x20 in byte 1.
        std::memset(rows, 0, stride * size_t(image.height));
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (image.mask[size_t(y) * size_t(image.width) + size_t(x)] != 0)
                    rows[stride * size_t(y) + size_t(x / 8)] |= BYTE(0x80 >> (x % 8));
            }
        }
        ICONINFO info{icon ? TRUE : FALSE, DWORD(hotspot.x), DWORD(hotspot.y), mask, colour};
        handle = CreateIconIndirect(&info);
    }
    // CreateIconIndirect makes its own copies of both bitmaps, so these are released whether or
    // not it succeeded.
    if (colour != nullptr) DeleteObject(colour);
    if (mask != nullptr) DeleteObject(mask);
    return handle;
}

}  // namespace marlevo::res
