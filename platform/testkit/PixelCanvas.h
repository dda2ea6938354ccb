// A memory DC over a 32-bit DIB section, for tests that paint and then read
// the pixels: the code under test draws on dc(), the test reads pixel(x, y)
// (0xAARRGGBB as stored) or renders a mask of the pixels that match.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

namespace marlevo::testkit {

class PixelCanvas {
public:
    // A negative height gives a top-down DIB, a positive one a bottom-up DIB.
    PixelCanvas(int width, int height, uint32_t fill = 0xFFFFFFFFu);
    ~PixelCanvas();
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    uint32_t* bits() const { return m_bits; }

    // Pixel of image row y (0 = top), whatever the storage order.
    uint32_t pixel(int x, int y) const;
    uint32_t rgb(int x, int y) const { return pixel(x, y) & 0x00FFFFFFu; }
    uint8_t alpha(int x, int y) const { return uint8_t(pixel(x, y) >> 24); }
    void fill(uint32_t value);

    // Rows of '#' where the predicate holds and '.' elsewhere, for readable mask tests.
    std::vector<std::string> mask(const std::function<bool(uint32_t)>& isSet) const;
    std::vector<std::string> maskOfColor(uint32_t rgb) const;
    // True when every pixel of [rect) has this RGB value (alpha ignored).
    bool rectIs(const RECT& rect, uint32_t rgb) const;
    // Number of pixels whose RGB value is rgb.
    int count(uint32_t rgb) const;
    // Bounding box of the pixels whose RGB differs from background; empty
    // (left >= right) when there are none.
    RECT boundsExcept(uint32_t background) const;

private:
    int m_width;
    int m_height;
    bool m_topDown;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    uint32_t* m_bits = nullptr;
};

// 0x00RRGGBB of a COLORREF, as DIB pixels hold it.
inline uint32_t PixelOf(COLORREF c)
{
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

}  // namespace marlevo::testkit
