/*
 * Builds an 8-bit image in plain memory and copies it into a GDI section when it is drawn. Create
 * must succeed before row is used. The palette must be filled before the first Draw, because the
 * section takes its colour table when it is created and is then kept until Free.
 */
#include "controls/html/EffectDib.h"

#include <cstdlib>
#include <cstring>

CEffectDib::~CEffectDib()
{
    Free();
}

uint8_t* CEffectDib::Create(int width, int height)
{
    Free();
    if (width <= 0 || height <= 0)
        return nullptr;
    // Rows are padded to a multiple of 4 bytes: a width of 5 gives (40 + 31) / 32 * 4 = 8.
    m_stride = int((int64_t(width) * 8 + 31) / 32 * 4);
    m_header.biSize = sizeof(BITMAPINFOHEADER);
    m_header.biWidth = width;
    m_header.biHeight = height;
    m_header.biPlanes = 1;
    m_header.biBitCount = 8;
    m_header.biCompression = BI_RGB;
    m_header.biSizeImage = DWORD(int64_t(m_stride) * height);
    m_paletteEntries = 256;
    const size_t size = sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * m_paletteEntries + size_t(m_stride) * size_t(height);
    // Zeroed memory starts every pixel at palette index 0, so a caller can add to pixels it has
    // not written.
    m_block = static_cast<uint8_t*>(std::calloc(1, size));
    if (!m_block) {
        m_header = {};
        return nullptr;
    }
    std::memcpy(m_block, &m_header, sizeof(m_header));
    return m_block;
}

void CEffectDib::Free()
{
    // The bitmap has to leave the DC first, since GDI does not delete a selected bitmap.
    if (m_dc) {
        SelectObject(m_dc, m_oldBitmap);
        DeleteDC(m_dc);
    }
    if (m_section)
        DeleteObject(m_section);
    std::free(m_block);
    m_dc = nullptr;
    m_section = nullptr;
    m_bits = nullptr;
    m_oldBitmap = nullptr;
    m_block = nullptr;
    m_header = {};
    m_stride = 0;
}

RGBQUAD* CEffectDib::palette() const
{
    return m_block ? reinterpret_cast<RGBQUAD*>(m_block + m_header.biSize) : nullptr;
}

uint8_t* CEffectDib::row(int j) const
{
    return m_block + m_header.biSize + sizeof(RGBQUAD) * m_paletteEntries + size_t(m_stride) * size_t(j);
}

bool CEffectDib::Draw(HDC target, int x, int y)
{
    if (!m_block)
        return false;
    if (!m_section) {
        m_section = CreateDIBSection(target, reinterpret_cast<const BITMAPINFO*>(m_block), DIB_RGB_COLORS, &m_bits,
                                     nullptr, 0);
        if (m_section && !m_bits) {
            DeleteObject(m_section);
            m_section = nullptr;
        }
        if (!m_section)
            return false;
    }
    // The copy is repeated on each call, so pixels changed since the last Draw show up.
    std::memcpy(m_bits, row(0), size_t(m_header.biSizeImage));
    if (!m_dc) {
        m_dc = CreateCompatibleDC(target);
        if (!m_dc)
            return false;
        m_oldBitmap = SelectObject(m_dc, m_section);
    }
    return BitBlt(target, x, y, width(), height(), m_dc, 0, 0, SRCCOPY) != FALSE;
}
