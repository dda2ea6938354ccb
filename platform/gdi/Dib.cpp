#include "platform/gdi/Dib.h"

#include <cstring>

namespace marlevo::gdi {

namespace {
constexpr LONG kMaxDimension = 1 << 16;

uint32_t QuadToPixel(const RGBQUAD& q)
{
    return (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
}
}  // namespace

DibFormat ParseDibFormat(const BITMAPINFO* info, UINT usage)
{
    DibFormat f;
    if (!info || usage != DIB_RGB_COLORS)
        return f;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > kMaxDimension ||
        h.biHeight > kMaxDimension || h.biHeight < -kMaxDimension)
        return f;
    switch (h.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return f;
    }
    if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS)
        return f;
    if (h.biCompression == BI_BITFIELDS && h.biBitCount != 16 && h.biBitCount != 32)
        return f;
    f.width = h.biWidth;
    f.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    f.topDown = h.biHeight < 0;
    f.bitsPerPixel = h.biBitCount;
    f.stride = Surface::strideFor(f.width, f.bitsPerPixel);
    const uint8_t* after = reinterpret_cast<const uint8_t*>(info) + h.biSize;
    if (h.biCompression == BI_BITFIELDS) {
        // Masks follow a 40-byte header; later header versions carry them inside at offset 40.
        const uint8_t* masks = h.biSize == sizeof(BITMAPINFOHEADER) ? after
                                                                    : reinterpret_cast<const uint8_t*>(info) + 40;
        std::memcpy(f.masks, masks, sizeof f.masks);
        f.hasMasks = true;
        if (h.biSize == sizeof(BITMAPINFOHEADER))
            after += sizeof f.masks;
    }
    if (f.bitsPerPixel <= 8) {
        const unsigned maxColors = 1u << f.bitsPerPixel;
        const unsigned count = h.biClrUsed && h.biClrUsed < maxColors ? h.biClrUsed : maxColors;
        const RGBQUAD* quads = reinterpret_cast<const RGBQUAD*>(after);
        f.palette.resize(count);
        for (unsigned i = 0; i < count; ++i)
            f.palette[i] = QuadToPixel(quads[i]);
    }
    f.valid = true;
    return f;
}

void ApplyDibFormat(const DibFormat& format, Surface& surface)
{
    if (format.bitsPerPixel <= 8)
        surface.palette() = format.palette;
    if (format.hasMasks)
        surface.setMasks(format.masks[0], format.masks[1], format.masks[2]);
}

std::vector<uint32_t> DefaultPalette(int bitsPerPixel)
{
    if (bitsPerPixel == 1)
        return {0x000000, 0xFFFFFF};
    if (bitsPerPixel == 4)
        return {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    std::vector<uint32_t> p;
    p.reserve(256);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p.push_back((uint32_t(r * 51) << 16) | (uint32_t(g * 51) << 8) | uint32_t(b * 51));
    for (int i = 0; p.size() < 256; ++i) {
        const uint32_t v = uint32_t(8 + i * 6) & 0xFF;
        p.push_back((v << 16) | (v << 8) | v);
    }
    return p;
}

}  // namespace marlevo::gdi
