// A bitmap selected into a memory DC for the length of a drawing call: a new
// bottom-up 32-bit DIB section, or an existing bitmap (owned or not).
#pragma once

#include <cstddef>
#include <cstdint>

#include <windows.h>

class HtmlDibSection {
public:
    HtmlDibSection(HDC compatible, int width, int height);
    HtmlDibSection(HDC compatible, HBITMAP existing, bool owns);
    ~HtmlDibSection();
    HtmlDibSection(const HtmlDibSection&) = delete;
    HtmlDibSection& operator=(const HtmlDibSection&) = delete;

    bool ok() const { return m_dc && m_selected; }
    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    uint32_t* bits() const { return m_bits; }  // new sections only
    size_t count() const { return m_count; }
    // Takes the bitmap out of the DC (so another DC may select it); it stays owned.
    void deselect();
    // Hands the bitmap to the caller, out of the DC.
    HBITMAP release();

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    bool m_owns = false;
    bool m_selected = false;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
    size_t m_count = 0;
};
