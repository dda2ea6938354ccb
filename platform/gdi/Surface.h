// A rectangle of pixels in one of the device-independent layouts: 1, 4, 8,
// 16, 24 or 32 bits per pixel, rows padded to 32 bits, stored bottom-up or
// top-down. 32-bit pixels are B, G, R, A in memory (0xAARRGGBB as a word),
// which is also the layout of the window surfaces, so DIB bits and surfaces
// share one buffer without copying.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/base/Types.h"

namespace marlevo::gdi {

class Surface {
public:
    // Allocates zeroed memory. Returns null for sizes that do not fit in memory limits.
    static std::shared_ptr<Surface> create(int width, int height, int bitsPerPixel, bool topDown);

    // A view of memory the caller owns (a packed DIB handed to StretchDIBits); it must outlive the view.
    static std::shared_ptr<Surface> wrap(uint8_t* bits, int width, int height, int bitsPerPixel, bool topDown);

    // Bytes of pixels that surfaces own now (pooled spare buffers not counted), for leak checks.
    static size_t liveBytes();

    static int strideFor(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    int bitsPerPixel() const { return m_bpp; }
    int stride() const { return m_stride; }
    bool topDown() const { return m_topDown; }
    uint8_t* bits() { return m_bits; }
    const uint8_t* bits() const { return m_bits; }
    size_t byteSize() const { return size_t(m_stride) * size_t(m_height); }

    // Image row y (0 = top of the picture), whatever the storage order.
    uint8_t* row(int y) { return m_bits + size_t(m_topDown ? y : m_height - 1 - y) * size_t(m_stride); }
    const uint8_t* row(int y) const { return m_bits + size_t(m_topDown ? y : m_height - 1 - y) * size_t(m_stride); }
    uint32_t* row32(int y) { return reinterpret_cast<uint32_t*>(row(y)); }
    const uint32_t* row32(int y) const { return reinterpret_cast<const uint32_t*>(row(y)); }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Colour table (0x00RRGGBB entries) for 1, 4 and 8 bits per pixel.
    std::vector<uint32_t>& palette() { return m_palette; }
    const std::vector<uint32_t>& palette() const { return m_palette; }
    // Channel masks of 16- and 32-bit layouts (BI_BITFIELDS); 5-5-5 by default for 16 bits.
    void setMasks(uint32_t red, uint32_t green, uint32_t blue);
    uint32_t redMask() const { return m_masks[0]; }
    uint32_t greenMask() const { return m_masks[1]; }
    uint32_t blueMask() const { return m_masks[2]; }
    // True for CreateBitmap-style one-bit bitmaps, whose bits map to the DC's text and
    // background colours in blits rather than to their colour table.
    bool isMonochromeDdb() const { return m_monoDdb; }
    void markMonochromeDdb() { m_monoDdb = true; }

    // Pixel as 0xAARRGGBB; alpha is the stored byte for 32 bits, 0 otherwise.
    uint32_t getPixel(int x, int y) const;
    // Stores 0xAARRGGBB; lower depths keep the nearest colour (or index for palettes).
    void setPixel(int x, int y, uint32_t argb);
    // Raw palette index of a 1/4/8-bit pixel.
    unsigned getIndex(int x, int y) const;
    void setIndex(int x, int y, unsigned index);
    unsigned nearestIndex(uint32_t rgb) const;

private:
    Surface() = default;
    int m_width = 0;
    int m_height = 0;
    int m_bpp = 32;
    int m_stride = 0;
    bool m_topDown = true;
    bool m_monoDdb = false;
    // Hands the pixels back: buffers of a common size wait for the next surface of that size.
    struct FreeBits {
        size_t bytes;
        void operator()(uint8_t* bits) const;
    };
    std::unique_ptr<uint8_t, FreeBits> m_owned{nullptr, FreeBits{0}};  // zeroed: large surfaces take zeroed pages as they come
    uint8_t* m_bits = nullptr;
    std::vector<uint32_t> m_palette;
    uint32_t m_masks[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
};

// COLORREF (0x00BBGGRR) to a pixel word 0x00RRGGBB (alpha 0, as GDI writes it) and back.
inline uint32_t ColorRefToPixel(COLORREF c)
{
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF PixelToColorRef(uint32_t p)
{
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

}  // namespace marlevo::gdi
