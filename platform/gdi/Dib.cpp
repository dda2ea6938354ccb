/*
 * Turns a bitmap header into a DibFormat, unpacks run-length pixels and supplies palettes.
 * ParseDibFormat comes first and sets valid as its last step; DibPixels refuses a format without
 * it. DibPixels returns the caller's own bits or, for run-length data, the storage buffer filled
 * by RleExpander, so its result lives no longer than the one it points into. ApplyDibFormat hands
 * the palette and channel masks to a Surface.
 */
#include "platform/gdi/Dib.h"

#include <cstring>
#include <iterator>

namespace marlevo::gdi {

namespace {
constexpr LONG kMaxDimension = 1 << 16;

// Gives 0x00RRGGBB, the layout of the palette tables here; the reserved byte is dropped.
uint32_t QuadToPixel(const RGBQUAD& q)
{
    return (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
}

// The default logical palette: the 20 static colours.
constexpr uint32_t kDefaultPalette[20] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
    0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Expands run-length scans (8 or 4 bits per pixel) into a bottom-up buffer.
class RleExpander {
public:
    RleExpander(const DibFormat& f, const uint8_t* in, size_t size, std::vector<uint8_t>& out)
        : m_f(f), m_in(in), m_size(size), m_out(out)
    {
        // Zeroed because pixels that the data skips must read as index 0, and because put() ORs
        // 4-bit pixels into place.
        m_out.assign(size_t(f.stride) * size_t(f.height), 0);
    }

    bool run()
    {
        const bool four = m_f.bitsPerPixel == 4;
        // Running out of data or filling the last row ends the loop without an error; rows not
        // reached stay 0.
        while (m_pos + 2 <= m_size && m_y < m_f.height) {
            const uint8_t count = m_in[m_pos], value = m_in[m_pos + 1];
            m_pos += 2;
            if (count) {
                // In 4-bit data the two halves of the value alternate, high one first: count 5
                // with value 0x12 gives 1 2 1 2 1.
                for (int i = 0; i < count; ++i)
                    put(four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
                continue;
            }
            if (value == 0) {  // end of line
                m_x = 0;
                ++m_y;
            } else if (value == 1) {  // end of bitmap
                return true;
            } else if (value == 2) {  // delta
                if (m_pos + 2 > m_size)
                    return false;
                // The offsets are unsigned and relative to the current position, so a delta cannot
                // move back.
                m_x += m_in[m_pos];
                m_y += m_in[m_pos + 1];
                m_pos += 2;
            } else if (!absolute(value, four)) {
                return false;
            }
        }
        // m_pos can pass the end when the last absolute run lacks its padding byte; such input is
        // refused.
        return m_pos <= m_size;
    }

private:
    // Copies literal pixels. Values 0 to 2 are escapes, so pixels is 3 to 255 here. Five 4-bit
    // pixels take 3 bytes, and m_pos then moves on by 4.
    bool absolute(int pixels, bool four)
    {
        const size_t bytes = four ? size_t(pixels + 1) / 2 : size_t(pixels);
        if (m_pos + bytes > m_size)
            return false;
        for (int i = 0; i < pixels; ++i) {
            const uint8_t b = m_in[m_pos + (four ? size_t(i / 2) : size_t(i))];
            put(four ? ((i & 1) ? b & 0x0F : b >> 4) : b);
        }
        m_pos += (bytes + 1) & ~size_t(1);  // runs end on a 16-bit boundary
        return true;
    }

    void put(uint8_t index)
    {
        // Pixels past the right edge are dropped while m_x keeps counting, so a long run does not
        // spill into the next row.
        if (m_x < m_f.width && m_y < m_f.height) {
            uint8_t* row = m_out.data() + size_t(m_y) * size_t(m_f.stride);
            if (m_f.bitsPerPixel == 8)
                row[m_x] = index;
            else
                row[m_x / 2] |= uint8_t((m_x & 1) ? index : index << 4);
        }
        ++m_x;
    }

    const DibFormat& m_f;
    const uint8_t* m_in;
    size_t m_size;
    std::vector<uint8_t>& m_out;
    size_t m_pos = 0;
    int m_x = 0;
    int m_y = 0;
};
}  // namespace

const uint8_t* DibPixels(const DibFormat& format, const void* bits, std::vector<uint8_t>& storage)
{
    if (!bits || !format.valid)
        return nullptr;
    if (format.compression != BI_RLE8 && format.compression != BI_RLE4)
        return static_cast<const uint8_t*>(bits);
    // The expander bounds its reads by compressedSize, which comes from biSizeImage, so bits must
    // hold at least that many bytes.
    RleExpander expander(format, static_cast<const uint8_t*>(bits), format.compressedSize, storage);
    if (!expander.run())
        return nullptr;
    return storage.data();
}

// The masks or colour table must follow the header in memory, as they are read from there. On an
// early return some fields may already be set, so callers have to test valid.
DibFormat ParseDibFormat(const BITMAPINFO* info, UINT usage)
{
    DibFormat f;
    if (!info || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
        return f;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // The lower bound on biHeight also keeps the negation further down from overflowing.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biWidth > kMaxDimension ||
        h.biHeight > kMaxDimension || h.biHeight < -kMaxDimension)
        return f;
    switch (h.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return f;
    }
    // Run-length compression has to match its own depth: BI_RLE8 with 4 bits is rejected.
    const bool rle = (h.biCompression == BI_RLE8 && h.biBitCount == 8) || (h.biCompression == BI_RLE4 && h.biBitCount == 4);
    if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS && !rle)
        return f;
    if (rle && (h.biHeight < 0 || h.biSizeImage == 0))
        return f;  // run-length bitmaps are bottom-up and state their size
    f.compression = h.biCompression;
    f.compressedSize = rle ? h.biSizeImage : 0;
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
        // Zero or an oversized biClrUsed means the full table: at 4 bits, 0 and 300 give 16, while
        // 10 gives 10. With a short table, a pixel index can lie past the palette's end.
        const unsigned count = h.biClrUsed && h.biClrUsed < maxColors ? h.biClrUsed : maxColors;
        f.palette.resize(count);
        if (usage == DIB_PAL_COLORS) {
            const auto* indices = reinterpret_cast<const uint16_t*>(after);
            // The table holds 16-bit palette indices instead of colours. The remainder keeps them
            // inside the 20 entries: 25 picks entry 5.
            for (unsigned i = 0; i < count; ++i)
                f.palette[i] = kDefaultPalette[indices[i] % 20];
        } else {
            const RGBQUAD* quads = reinterpret_cast<const RGBQUAD*>(after);
            for (unsigned i = 0; i < count; ++i)
                f.palette[i] = QuadToPixel(quads[i]);
        }
    }
    f.valid = true;
    return f;
}

// Does not test valid. Above 8 bits the surface's palette is left as it was, and without masks so
// are its masks.
void ApplyDibFormat(const DibFormat& format, Surface& surface)
{
    if (format.bitsPerPixel <= 8)
        surface.palette() = format.palette;
    if (format.hasMasks)
        surface.setMasks(format.masks[0], format.masks[1], format.masks[2]);
}

std::vector<uint32_t> StaticColors()
{
    return std::vector<uint32_t>(std::begin(kDefaultPalette), std::end(kDefaultPalette));
}

std::vector<uint32_t> DefaultPalette(int bitsPerPixel)
{
    if (bitsPerPixel == 1)
        return {0x000000, 0xFFFFFF};
    if (bitsPerPixel == 4)
        return {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    // Every depth other than 1 and 4 gets 256 entries. The 6x6x6 cube comes first, at index r * 36
    // + g * 6 + b, so pure red is entry 180.
    std::vector<uint32_t> p;
    p.reserve(256);
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p.push_back((uint32_t(r * 51) << 16) | (uint32_t(g * 51) << 8) | uint32_t(b * 51));
    // The 216 cube colours leave 40 greys, from 8 up to 8 + 39 * 6 = 242.
    for (int i = 0; p.size() < 256; ++i) {
        const uint32_t v = uint32_t(8 + i * 6) & 0xFF;
        p.push_back((v << 16) | (v << 8) | v);
    }
    return p;
}

}  // namespace marlevo::gdi
