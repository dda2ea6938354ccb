// CKTAlphaDC: a memory DC over a private 32-bit buffer for one rectangle of a
// target DC. Paint code draws into it with ordinary GDI calls in the target's
// logical coordinates; when it is destroyed the drawn pixels are blended onto
// the target with a constant opacity. GDI leaves alpha 0 where it draws, so
// the buffer starts as opaque black and its alpha is inverted at the end: only
// drawn pixels show, untouched ones are transparent (unless KeepAlpha).
// Not thread-safe; one paint pass on one thread.
#pragma once

#include <afx.h>

#include "platform/afxgdi/Dc.h"

class CKTAlphaDC : public CDC {
public:
    // Opacity 0..1; values outside are clamped to the range.
    CKTAlphaDC(CDC& target, const CRect& rect, double opacity = 1.0);
    ~CKTAlphaDC() override;

    // Makes every pixel of the rectangle opaque, untouched black included.
    void KeepAlpha() { m_keepAlpha = TRUE; }

private:
    HDC m_target;
    CRect m_rect;
    HBITMAP m_buffer = nullptr;
    HGDIOBJ m_previousBitmap = nullptr;
    int m_opacity;
    BOOL m_keepAlpha = FALSE;
    DWORD* m_bits = nullptr;
    CSize m_bufferSize;
};
