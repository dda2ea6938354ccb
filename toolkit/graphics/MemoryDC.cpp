/*
 * Keeps a memory DC and replaces the bitmap selected into it as the size changes. SetSize makes
 * the DC on first use and keeps a bitmap whose size already fits. The destructor releases the
 * bitmap before the DC, because deselecting it needs the DC.
 */
#include "toolkit/graphics/MemoryDC.h"

#include "toolkit/core/DrawManager.h"

CMemoryDC::~CMemoryDC()
{
    ReleaseBitmap();
    if (m_dc != nullptr) DeleteDC(m_dc);
}

void CMemoryDC::ReleaseBitmap()
{
    if (m_bitmap == nullptr) return;
    // The bitmap is deleted only once it is no longer selected.
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    m_previous = nullptr;
    m_bits = nullptr;
}

void CMemoryDC::SetSize(const CSize& size)
{
    if (m_dc == nullptr) m_dc = CreateCompatibleDC(nullptr);
    if (m_dc == nullptr) return;
    if (m_bitmap != nullptr && (size.cx != m_size.cx || size.cy != m_size.cy)) ReleaseBitmap();
    m_size = size;
    if (m_bitmap == nullptr && size.cx > 0 && size.cy > 0) {
        LPVOID bits = nullptr;
        m_bitmap = CKTDrawManager::CreateDibSection32(size, &bits);
        if (m_bitmap != nullptr) {
            m_bits = static_cast<DWORD*>(bits);
            m_previous = SelectObject(m_dc, m_bitmap);
        }
    }
    // Also reached when the size was the same and the bitmap was kept.
    if (m_bitmap != nullptr) OnSizeChanged();
}
