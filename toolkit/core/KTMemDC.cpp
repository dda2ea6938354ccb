/*
 * Paints off screen and puts the result on the target when the object is destroyed, so the target
 * must outlive it. Open picks the buffered-paint functions or a memory bitmap, and the CKTMemDC
 * destructor finishes whichever was opened. The other two classes are scope guards as well: one
 * turns redrawing back on, the other keeps a window pushed in globalData for its lifetime.
 */
#include "toolkit/core/KTMemDC.h"

#include <cmath>

#include "platform/user/Paint.h"
#include "platform/user/ScrollBar.h"
#include "platform/user/Window.h"
#include "platform/user/WindowPos.h"
#include "toolkit/core/KTBoundFunction.h"
#include "toolkit/core/KTGlobalData.h"

namespace {

constexpr int kTopDownBuffer = 2;  // BPBF_TOPDOWNDIB

using BeginBufferedPaintProc = HANDLE (*)(HDC, const RECT*, int, void*, HDC*);
using EndBufferedPaintProc = HRESULT (*)(HANDLE, BOOL);
using BufferedPaintSetAlphaProc = HRESULT (*)(HANDLE, const RECT*, BYTE);

// The client area widened by the scroll positions: a scrolled window paints
// its content from the origin, and the buffer holds all of it up to what shows.
CRect ScrolledClientRect(HWND window)
{
    CRect client(0, 0, 0, 0);
    if (window == nullptr || !GetClientRect(window, &client)) return client;
    // A 300 by 200 client area scrolled 50 down gives 300 by 250.
    client.right += GetScrollPos(window, SB_HORZ);
    client.bottom += GetScrollPos(window, SB_VERT);
    return client;
}

}  // namespace

BOOL CKTMemDC::bUseBufferedPaint = TRUE;
BOOL CKTMemDC::bUseMemoryDC = TRUE;

CKTMemDC::CKTMemDC(CDC& target, const CRect& area, BYTE alpha, double scale)
    : rect(area), nAlpha(alpha), dblScale(scale > 0.0 ? scale : 1.0), m_target(target)
{
    Open();
}

CKTMemDC::CKTMemDC(CDC& target, HWND window, BYTE alpha, double scale)
    : rect(ScrolledClientRect(window)), nAlpha(alpha), dblScale(scale > 0.0 ? scale : 1.0), m_target(target)
{
    Open();
}

void CKTMemDC::Open()
{
    auto begin = KTBoundFunction<BeginBufferedPaintProc>(globalData.pfnBeginBufferedPaint);
    // Any scale other than 1 needs the stretching copy of the bitmap path. The end function is
    // checked before beginning, since a buffer could not be finished without it.
    if (bUseBufferedPaint && dblScale == 1.0 && begin != nullptr && globalData.pfnEndBufferedPaint != nullptr &&
        !m_target.IsPrinting()) {
        HDC paintDc = nullptr;
        const HANDLE buffer = begin(m_target.GetSafeHdc(), &rect, kTopDownBuffer, nullptr, &paintDc);
        if (buffer != nullptr && paintDc != nullptr) {
            hBufferedPaint = buffer;
            dcMem.Attach(paintDc);
            bMemDC = TRUE;
        }
        return;
    }
    if (!bUseMemoryDC) return;
    if (!dcMem.CreateCompatibleDC(&m_target)) return;
    // Made compatible with the target because a new memory DC starts with a monochrome bitmap, and
    // a bitmap compatible with dcMem would be monochrome too.
    if (!bmp.CreateCompatibleBitmap(&m_target, rect.Width(), rect.Height())) {
        dcMem.DeleteDC();
        return;
    }
    pOldBmp = dcMem.SelectObject(&bmp);
    // Target coordinates in a bitmap as large as the rectangle: the
    // bitmap's origin is the rectangle's corner.
    dcMem.SetViewportOrg(-rect.left, -rect.top);
    bMemDC = TRUE;
}

CKTMemDC::~CKTMemDC()
{
    if (hBufferedPaint != nullptr) {
        // The DC belongs to the paint buffer, so dcMem must let go of it rather than delete it.
        dcMem.Detach();
        auto setAlpha = KTBoundFunction<BufferedPaintSetAlphaProc>(globalData.pfnBufferedPaintSetAlpha);
        // Has to come before the end call, which copies the buffer to the target; an alpha of 0
        // skips this step.
        if (nAlpha != 0 && setAlpha != nullptr) setAlpha(hBufferedPaint, nullptr, nAlpha);
        if (auto end = KTBoundFunction<EndBufferedPaintProc>(globalData.pfnEndBufferedPaint)) end(hBufferedPaint, TRUE);
        hBufferedPaint = nullptr;
        return;
    }
    if (bMemDC) {
        CopyToTarget();
        // GDI does not delete a bitmap that is still selected, so the old one goes back first.
        dcMem.SelectObject(pOldBmp);
    }
    bmp.DeleteObject();
    dcMem.DeleteDC();
}

void CKTMemDC::CopyToTarget()
{
    const int width = rect.Width();
    const int height = rect.Height();
    if (dblScale == 1.0) {
        CRect area;
        const int kind = m_target.GetClipBox(&area);
        if (kind == NULLREGION) return;
        // Only a single-rectangle clip narrows the copy; otherwise the whole rectangle is sent and
        // GDI clips it.
        if (kind != SIMPLEREGION) area = rect;
        m_target.BitBlt(area.left, area.top, area.Width(), area.Height(), &dcMem, area.left, area.top, SRCCOPY);
        return;
    }
    // Rounds to the nearest pixel: 101 at scale 0.5 is 50.5, and adding 0.5 gives 51.
    const int scaledWidth = static_cast<int>(std::trunc(width * dblScale + 0.5));
    const int scaledHeight = static_cast<int>(std::trunc(height * dblScale + 0.5));
    m_target.SetStretchBltMode(HALFTONE);
    if (dblScale < 1.0) {
        const HBRUSH window = static_cast<HBRUSH>(globalData.brWindow.GetSafeHandle());
        // A shrunk picture leaves two strips uncovered: at 0.5, a width of 200 fills 100 and this
        // strip covers the rest.
        const RECT right{rect.left + scaledWidth, rect.top, rect.right, rect.bottom};
        const RECT below{rect.left, rect.top + scaledHeight, rect.right, rect.bottom};
        FillRect(m_target.GetSafeHdc(), &right, window);
        FillRect(m_target.GetSafeHdc(), &below, window);
    }
    m_target.StretchBlt(rect.left, rect.top, scaledWidth, scaledHeight, &dcMem, rect.left, rect.top, width, height,
                        SRCCOPY);
}

CSetRedrawGuard::~CSetRedrawGuard()
{
    if (!bRedrawOff) return;
    // Redrawing must be on again before RedrawWindow, or the requested repaint of the window would
    // not happen.
    SendMessage(hWnd, WM_SETREDRAW, TRUE, 0);
    if (nRedrawFlags != 0) RedrawWindow(hWnd, nullptr, nullptr, nRedrawFlags);
    bRedrawOff = FALSE;
}

CKTWindowDpiState::CKTWindowDpiState(HWND window) : m_window(window)
{
    globalData.PushPaintingWindow(m_window);
}

CKTWindowDpiState::~CKTWindowDpiState()
{
    globalData.PopPaintingWindow(m_window);
}
