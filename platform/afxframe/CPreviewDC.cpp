/*
 * Draws a page in the printer's own DC, then copies it scaled to the screen. The handle is
 * borrowed through SetAttribDC, which must come before BeginPage and PresentPage.
 */
#include "platform/afxframe/CPreviewDC.h"

CPreviewDC::~CPreviewDC()
{
    // Let go before the base destructor runs, which would delete a handle still attached.
    Detach();
    m_hAttribDC = nullptr;
}

void CPreviewDC::SetAttribDC(HDC printer)
{
    Detach();
    Attach(printer);
    m_hAttribDC = printer;
}

CSize CPreviewDC::GetPageSize() const
{
    return CSize(::GetDeviceCaps(m_hAttribDC, HORZRES), ::GetDeviceCaps(m_hAttribDC, VERTRES));
}

void CPreviewDC::BeginPage()
{
    // The clip is lifted so that white covers the whole page, and the saved state brings it back
    // afterwards.
    const CSize page = GetPageSize();
    ::SaveDC(m_hDC);
    ::SelectClipRgn(m_hDC, nullptr);
    ::PatBlt(m_hDC, 0, 0, page.cx, page.cy, WHITENESS);
    ::RestoreDC(m_hDC, -1);
}

void CPreviewDC::PresentPage(CDC* screen, const CRect& target)
{
    const CSize page = GetPageSize();
    m_sizeScale = target.Size();
    m_ptTopLeft = target.TopLeft();
    const int savedMode = ::SetStretchBltMode(screen->m_hDC, HALFTONE);
    ::StretchBlt(screen->m_hDC, target.left, target.top, target.Width(), target.Height(), m_hDC, 0, 0, page.cx, page.cy,
                 SRCCOPY);
    ::SetStretchBltMode(screen->m_hDC, savedMode);
}
