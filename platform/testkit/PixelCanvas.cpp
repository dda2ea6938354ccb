/*
 * Gives tests a 32-bit image to draw on through a DC and then inspect as numbers. The constructor
 * selects a DIB section into a memory DC, so drawing lands in m_bits; pixel turns image rows into
 * stored rows, and the mask, count and bounds methods read through it.
 */
#include "platform/testkit/PixelCanvas.h"

#include <algorithm>

namespace marlevo::testkit {

PixelCanvas::PixelCanvas(int width, int height, uint32_t fill)
    : m_width(width), m_height(height < 0 ? -height : height), m_topDown(height < 0)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // The sign is passed on because it sets the row order; m_height keeps only the magnitude.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<uint32_t*>(bits);
    m_dc = CreateCompatibleDC(nullptr);
    m_oldBitmap = SelectObject(m_dc, m_bitmap);
    this->fill(fill);
}

PixelCanvas::~PixelCanvas()
{
    // A bitmap cannot be deleted while a DC holds it, so the old one goes back first.
    SelectObject(m_dc, m_oldBitmap);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
}

uint32_t PixelCanvas::pixel(int x, int y) const
{
    // In a bottom-up image 4 rows high, y 0 is stored row 3. Coordinates are not checked and must
    // lie inside the image.
    const int row = m_topDown ? y : m_height - 1 - y;
    return m_bits[size_t(row) * size_t(m_width) + size_t(x)];
}

void PixelCanvas::fill(uint32_t value)
{
    for (size_t i = 0; i < size_t(m_width) * size_t(m_height); ++i)
        m_bits[i] = value;
}

std::vector<std::string> PixelCanvas::mask(const std::function<bool(uint32_t)>& isSet) const
{
    std::vector<std::string> rows;
    for (int y = 0; y < m_height; ++y) {
        std::string row;
        for (int x = 0; x < m_width; ++x)
            row.push_back(isSet(pixel(x, y)) ? '#' : '.');
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> PixelCanvas::maskOfColor(uint32_t rgb) const
{
    // The top byte of rgb must be zero, or nothing matches.
    return mask([rgb](uint32_t p) { return (p & 0x00FFFFFFu) == rgb; });
}

bool PixelCanvas::rectIs(const RECT& rect, uint32_t rgb) const
{
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (this->rgb(x, y) != rgb)
                return false;
    return true;
}

int PixelCanvas::count(uint32_t rgb) const
{
    int n = 0;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            n += this->rgb(x, y) == rgb;
    return n;
}

RECT PixelCanvas::boundsExcept(uint32_t background) const
{
    // Starts inside out so the first hit sets all edges: a lone pixel at (3,2) gives (3,2)-(4,3).
    RECT r{m_width, m_height, 0, 0};
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (rgb(x, y) != background) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r;
}

}  // namespace marlevo::testkit
