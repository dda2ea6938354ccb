// Row access to the pixels of a device-independent bitmap, whatever its
// storage order: Row(0) is the top visual line of the area and Step() the
// signed distance to the line below it.
#pragma once

#include <windows.h>

class CKTBitmapBits {
public:
    CKTBitmapBits() { Reset(); }
    ~CKTBitmapBits() { Reset(); }
    CKTBitmapBits(const CKTBitmapBits&) = delete;
    CKTBitmapBits& operator=(const CKTBitmapBits&) = delete;

    void Reset();
    // The whole bitmap; FALSE without reachable bits of at least 8 bits per pixel.
    BOOL AttachBitmap(HBITMAP bitmap);

    BYTE* Row(int line) const { return m_firstRow + static_cast<ptrdiff_t>(line) * m_step; }
    BYTE* FirstRow() const { return m_firstRow; }
    BYTE* LastRow() const { return m_lastRow; }
    int Stride() const { return m_stride; }
    int Top() const { return m_top; }
    int Left() const { return m_left; }
    int Width() const { return m_bytesPerPixel != 0 ? m_rowBytes / m_bytesPerPixel : 0; }
    int Height() const { return m_height; }
    int RowBytes() const { return m_rowBytes; }
    int Step() const { return m_step; }
    int BytesPerPixel() const { return m_bytesPerPixel; }
    int BitmapHeight() const { return m_bitmapHeight; }

private:
    BYTE* m_firstRow;
    BYTE* m_lastRow;
    int m_stride;
    int m_top;
    int m_left;
    int m_height;
    int m_rowBytes;
    int m_step;
    BYTE m_bytesPerPixel;
    int m_bitmapHeight;
};
