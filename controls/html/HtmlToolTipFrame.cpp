// One frame of the tip: background, text and border in the balloon, over the
// shadow that fades with the tip, as a premultiplied picture for the layered
// window. Nothing of the screen is read: what lies behind shows through.
#include "controls/html/HtmlToolTip.h"

#include <algorithm>

namespace {

// A top-down 32-bit section selected into a memory DC of its own.
class FrameSurface {
public:
    FrameSurface(int width, int height) : m_width(width), m_height(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // The negative height stores the top row first, so pixel (x, y) is bits()[y * width + x],
        // and the same index means the same pixel in surfaces of equal size.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<DWORD*>(bits);
        m_dc = ::CreateCompatibleDC(nullptr);
        // Without a section nothing is selected and m_old stays null, which tells the destructor
        // that there is nothing to put back.
        if (m_bitmap != nullptr)
            m_old = ::SelectObject(m_dc, m_bitmap);
    }
    ~FrameSurface()
    {
        // GDI does not delete a bitmap that is still selected, so the old object goes back first,
        // then the DC goes, then the bitmap.
        if (m_old != nullptr)
            ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
        if (m_bitmap != nullptr)
            ::DeleteObject(m_bitmap);
    }
    // A copy would make two destructors delete the same bitmap and DC.
    FrameSurface(const FrameSurface&) = delete;
    FrameSurface& operator=(const FrameSurface&) = delete;

    bool ok() const { return m_bits != nullptr; }
    HDC dc() const { return m_dc; }
    DWORD* bits() const { return m_bits; }
    size_t count() const { return size_t(m_width) * size_t(m_height); }
    void Fill(COLORREF colour) const
    {
        RECT all{0, 0, m_width, m_height};
        HBRUSH brush = ::CreateSolidBrush(colour);
        ::FillRect(m_dc, &all, brush);
        ::DeleteObject(brush);
    }

private:
    int m_width;
    int m_height;
    HBITMAP m_bitmap = nullptr;
    DWORD* m_bits = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

void FillRegion(HDC dc, HRGN region, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRgn(dc, region, brush);
    ::DeleteObject(brush);
}

// Lays a tip pixel at alpha over black at shadowAlpha. Black adds nothing to the colours, so the
// shadow only raises the alpha. With alpha 127 and shadowAlpha 100, a red of 200 becomes 200 * 127
// / 255 = 99 and the alpha 127 + 100 * 128 / 255 = 177. No colour exceeds the resulting alpha, as
// premultiplied data requires.
DWORD Premultiplied(DWORD colour, int alpha, int shadowAlpha)
{
    // A section pixel keeps red in bits 16 to 23, the reverse of a COLORREF, where red is the low
    // byte.
    const int r = int((colour >> 16) & 0xFF) * alpha / 255;
    const int g = int((colour >> 8) & 0xFF) * alpha / 255;
    const int b = int(colour & 0xFF) * alpha / 255;
    const int a = alpha + shadowAlpha * (255 - alpha) / 255;
    return DWORD(a) << 24 | DWORD(r) << 16 | DWORD(g) << 8 | DWORD(b);
}

}  // namespace

// Transparency is a percentage, 0 for opaque and 100 for gone. The picture, the map of balloon and
// shadow pixels and the shadow's darkness are drawn on separate surfaces of equal size and merged
// pixel by pixel at the end.
std::vector<DWORD> CHtmlToolTip::ComposeFrame(int transparency)
{
    const int t = std::clamp(transparency, 0, 100);
    const int w = m_windowRect.right;
    const int h = m_windowRect.bottom;
    if (w <= 0 || h <= 0 || m_balloon == nullptr)
        return {};
    const int bw = w - m_shadowDx;
    const int bh = h - m_shadowDy;

    // The tip itself: background, text, border.
    FrameSurface tip(w, h);
    FrameSurface mask(w, h);
    if (!tip.ok() || !mask.ok())
        return {};
    if (m_background != nullptr) {
        HDC source = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(source, m_background);
        ::BitBlt(tip.dc(), 0, 0, bw, bh, source, 0, 0, SRCCOPY);
        ::SelectObject(source, old);
        ::DeleteDC(source);
    }
    if (!m_drawer->preparedText().empty())
        m_drawer->DrawPreparedOutput(tip.dc(), m_textRect);
    if (m_borderBrush != nullptr && m_frameWidth != 0 && m_frameHeight != 0)
        OnDrawBorder(tip.dc(), m_balloon);

    // Where the balloon is (red) and where its shadow copy lies (blue).
    mask.Fill(RGB(0, 0, 0));
    // CombineRgn needs an existing destination region, hence the empty one. The shift is done on a
    // copy because m_balloon itself is filled unshifted below.
    HRGN shadowRegion = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(shadowRegion, m_balloon, nullptr, RGN_COPY);
    ::OffsetRgn(shadowRegion, m_shadowDx, m_shadowDy);
    FillRegion(mask.dc(), shadowRegion, RGB(0, 0, 255));
    ::DeleteObject(shadowRegion);
    // Filled after the shadow copy, so a pixel in both regions ends up red and counts as balloon.
    FillRegion(mask.dc(), m_balloon, RGB(255, 0, 0));

    // The shadow as darkening of white: 255 minus what is left is its alpha.
    FrameSurface shadow(w, h);
    if (!shadow.ok())
        return {};
    shadow.Fill(RGB(255, 255, 255));
    if ((m_shadowDx != 0 || m_shadowDy != 0) && bw > 0 && bh > 0) {
        // With darkness 50, m is 128. The grey is then 128 at t = 0, 191 at t = 50 and 255 (white,
        // no shadow) at t = 100, so the shadow fades together with the tip.
        const int m = ::MulDiv(255, 100 - m_shadowDarkness, 100);
        const int grey = m + (255 - m) * t / 100;
        HDC screen = ::GetDC(nullptr);
        // Made from the screen DC for a colour bitmap; one made from a fresh memory DC would be
        // monochrome and lose the grey.
        HBITMAP maskBitmap = ::CreateCompatibleBitmap(screen, bw, bh);
        ::ReleaseDC(nullptr, screen);
        HDC maskDc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(maskDc, maskBitmap);
        RECT all{0, 0, bw, bh};
        HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
        ::FillRect(maskDc, &all, white);
        ::DeleteObject(white);
        FillRegion(maskDc, m_balloon, RGB(grey, grey, grey));
        ::SelectObject(maskDc, old);
        ::DeleteDC(maskDc);
        // The mask has left its DC by now, since GDI lets a bitmap be selected into only one DC at
        // a time.
        m_drawer->drawManager().DrawMaskShadow(shadow.dc(), m_shadowDx, m_shadowDy, bw, bh, maskBitmap, m_shadowBlur,
                                               m_shadowBlurWidth, m_shadowBlurHeight);
        ::DeleteObject(maskBitmap);
    }

    const int opacity = (100 - t) * 255 / 100;
    std::vector<DWORD> frame(tip.count());
    for (size_t i = 0; i < frame.size(); ++i) {
        const DWORD where = mask.bits()[i];
        const bool inBalloon = (where & 0xFF0000u) != 0;
        const bool inShadow = (where & 0xFFu) != 0;
        // Darkening outside both regions is dropped, so a blur cannot spill past the balloon and
        // its shifted copy.
        const int shadowAlpha = (inBalloon || inShadow) ? 255 - int((shadow.bits()[i] >> 16) & 0xFF) : 0;
        frame[i] = inBalloon ? Premultiplied(tip.bits()[i], opacity, shadowAlpha) : DWORD(shadowAlpha) << 24;
    }
    return frame;
}

void CHtmlToolTip::DrawTip(int transparency)
{
    if (m_hWnd == nullptr)
        return;
    std::vector<DWORD> frame = ComposeFrame(transparency);
    // With no frame to show, the window keeps the picture it had.
    if (frame.empty())
        return;
    const int w = m_windowRect.right;
    const int h = m_windowRect.bottom;
    FrameSurface picture(w, h);
    if (!picture.ok())
        return;
    std::copy(frame.begin(), frame.end(), picture.bits());
    POINT source{0, 0};
    SIZE size{w, h};
    // The constant alpha stays at 255 because the fade is already in each pixel; a lower value
    // would apply it twice.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::UpdateLayeredWindow(m_hWnd, nullptr, nullptr, &size, picture.dc(), &source, 0, &blend, ULW_ALPHA);
}
