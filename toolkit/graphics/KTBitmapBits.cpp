/*
 * Works out row pointers and a signed step for a bitmap whose pixels lie in memory, so that
 * callers walk it from the top line down in either storage order.
 */
#include "toolkit/graphics/KTBitmapBits.h"

void CKTBitmapBits::Reset()
{
    m_firstRow = nullptr;
    m_lastRow = nullptr;
    m_stride = 0;
    m_top = 0;
    m_left = 0;
    m_height = 0;
    m_rowBytes = 0;
    m_step = 0;
    m_bytesPerPixel = 0;
    m_bitmapHeight = 0;
}

BOOL CKTBitmapBits::AttachBitmap(HBITMAP bitmap)
{
    Reset();
    if (bitmap == nullptr) return FALSE;
    BITMAP plain{};
    LONG signedHeight = 0;
    DIBSECTION section{};
    // A DIB section fills the larger structure, whose biHeight carries the sign that tells the
    // storage order.
    if (GetObject(bitmap, sizeof section, &section) == int(sizeof section) && section.dsBm.bmBits != nullptr &&
        section.dsBm.bmBitsPixel >= 8) {
        plain = section.dsBm;
        signedHeight = section.dsBmih.biHeight;
    } else if (GetObject(bitmap, sizeof plain, &plain) == int(sizeof plain) && plain.bmBits != nullptr &&
               plain.bmBitsPixel >= 8) {
        signedHeight = plain.bmHeight;
    } else {
        return FALSE;
    }
    if (plain.bmWidth <= 0 || signedHeight == 0) return FALSE;
    const bool bottomUp = signedHeight > 0;
    m_bytesPerPixel = BYTE(plain.bmBitsPixel / 8);
    m_rowBytes = plain.bmWidth * m_bytesPerPixel;
    // Rows are padded to 4 bytes: 5 pixels of 3 bytes take 15, so the stride is 16.
    m_stride = (m_rowBytes + 3) & ~3;
    m_bitmapHeight = bottomUp ? signedHeight : -signedHeight;
    m_height = m_bitmapHeight;
    m_step = bottomUp ? -m_stride : m_stride;
    auto* bits = static_cast<BYTE*>(plain.bmBits);
    auto memoryRow = [&](int line) { return bottomUp ? m_bitmapHeight - 1 - m_top - line : m_top + line; };
    m_firstRow = bits + static_cast<ptrdiff_t>(memoryRow(0)) * m_stride + m_left * m_bytesPerPixel;
    m_lastRow = bits + static_cast<ptrdiff_t>(memoryRow(m_height - 1)) * m_stride + m_left * m_bytesPerPixel;
    return TRUE;
}
