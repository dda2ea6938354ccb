// An 8-bit palettised DIB in one memory block (header, 256 palette entries,
// pixel rows), for the background effects that compute one byte per pixel.
#pragma once

#include <cstdint>

#include <windows.h>

class CEffectDib {
public:
    CEffectDib() = default;
    virtual ~CEffectDib();
    CEffectDib(const CEffectDib&) = delete;
    CEffectDib& operator=(const CEffectDib&) = delete;

    // Frees what it held, then sets up a block of width x height; null when it cannot be allocated.
    uint8_t* Create(int width, int height);
    void Free();

    int width() const { return int(m_header.biWidth); }
    int height() const { return int(m_header.biHeight); }
    int stride() const { return m_stride; }
    RGBQUAD* palette() const;
    // Row j as stored (row 0 is the bottom row of the picture).
    uint8_t* row(int j) const;
    // Copies the block into a DIB section (made on first use) and blits it to (x, y) at its own size.
    bool Draw(HDC target, int x, int y);

private:
    uint8_t* m_block = nullptr;
    BITMAPINFOHEADER m_header{};
    int m_stride = 0;
    uint16_t m_paletteEntries = 256;
    HBITMAP m_section = nullptr;
    HDC m_dc = nullptr;
    void* m_bits = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
};
