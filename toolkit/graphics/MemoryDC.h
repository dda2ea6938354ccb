// A memory DC that owns the 32-bit bottom-up DIB section selected into it,
// remade whenever the size changes (its bits start at 0, transparent black).
#pragma once

#include <windows.h>

#include "platform/afxgdi/Geometry.h"

class CMemoryDC {
public:
    CMemoryDC() = default;
    virtual ~CMemoryDC();
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    virtual void SetSize(const CSize& size);

    HDC GetSafeHdc() const { return m_dc; }
    HBITMAP GetBitmap() const { return m_bitmap; }
    const CSize& GetSize() const { return m_size; }
    // The DIB's pixels (bottom-up rows); null before the first size.
    DWORD* GetBits() const { return m_bits; }

protected:
    // Called after every size change that left a bitmap.
    virtual void OnSizeChanged() {}

private:
    void ReleaseBitmap();

    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;  // selected into m_dc before m_bitmap
    DWORD* m_bits = nullptr;
    CSize m_size{0, 0};
};
