/*
 * Ties a bitmap to a memory DC of its own and takes the pair apart on destruction. A constructor
 * that fails partway simply returns: ok() is then false and the destructor releases whatever was
 * made.
 */
#include "controls/html/HtmlDibSection.h"

HtmlDibSection::HtmlDibSection(HDC compatible, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB,
                                      DWORD(width) * DWORD(height), 0, 0, 0, 0};
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(compatible, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_owns = true;
    if (!m_bitmap || !bits)
        return;
    m_dc = CreateCompatibleDC(compatible);
    if (!m_dc)
        return;
    m_old = SelectObject(m_dc, m_bitmap);
    m_selected = m_old != nullptr;
    m_bits = static_cast<uint32_t*>(bits);
    m_count = size_t(width) * size_t(height);
}

HtmlDibSection::HtmlDibSection(HDC compatible, HBITMAP existing, bool owns)
    : m_bitmap(existing), m_owns(owns)
{
    if (!existing)
        return;
    m_dc = CreateCompatibleDC(compatible);
    if (!m_dc)
        return;
    m_old = SelectObject(m_dc, existing);
    m_selected = m_old != nullptr;
}

HtmlDibSection::~HtmlDibSection()
{
    // GDI does not delete a bitmap that is still selected, so this comes before both deletions.
    deselect();
    if (m_dc)
        DeleteDC(m_dc);
    if (m_bitmap && m_owns)
        DeleteObject(m_bitmap);
}

void HtmlDibSection::deselect()
{
    if (m_selected)
        SelectObject(m_dc, m_old);
    // Clearing the flag makes a second call do nothing, as when the destructor runs after release.
    m_selected = false;
}

HBITMAP HtmlDibSection::release()
{
    deselect();
    HBITMAP bitmap = m_bitmap;
    // With a null member the destructor no longer deletes the bitmap, even if m_owns is set.
    m_bitmap = nullptr;
    return bitmap;
}
