// Double-buffered painting: draw into dcMem while bMemDC is set (else into
// the target), and the destructor copies the buffer to the target, scaled
// when asked. The theme's buffered paint is used when the system offers it
// at scale 1.0; otherwise a compatible bitmap, whose origin sits at the
// rectangle's corner so both paths draw the same pixels.
// Thread contract: user-interface thread only.
#pragma once

#include "platform/afxgdi/Dc.h"
#include "platform/afxgdi/GdiObject.h"
#include "platform/afxgdi/Geometry.h"

class CKTMemDC {
public:
    static BOOL bUseBufferedPaint;  // allows the theme's buffered paint
    static BOOL bUseMemoryDC;       // allows the compatible-bitmap path

    // A scale of 0 or less is 1.0.
    CKTMemDC(CDC& target, const CRect& rect, BYTE alpha = 0, double scale = 1.0);
    // The window's client area, grown by its scroll positions.
    CKTMemDC(CDC& target, HWND window, BYTE alpha = 0, double scale = 1.0);
    virtual ~CKTMemDC();
    CKTMemDC(const CKTMemDC&) = delete;
    CKTMemDC& operator=(const CKTMemDC&) = delete;

    CDC& GetDC() { return bMemDC ? dcMem : m_target; }

    BOOL bMemDC = FALSE;
    HANDLE hBufferedPaint = nullptr;
    CDC dcMem;
    CBitmap bmp;
    CBitmap* pOldBmp = nullptr;
    CRect rect;
    BYTE nAlpha = 0;
    double dblScale = 1.0;

private:
    void Open();
    void CopyToTarget();

    CDC& m_target;
};

// Turns a window's redrawing back on when it goes out of scope, and redraws
// the window with the given RedrawWindow flags (0: none).
class CSetRedrawGuard {
public:
    CSetRedrawGuard() = default;
    ~CSetRedrawGuard();
    CSetRedrawGuard(const CSetRedrawGuard&) = delete;
    CSetRedrawGuard& operator=(const CSetRedrawGuard&) = delete;

    HWND hWnd = nullptr;
    BOOL bRedrawOff = FALSE;  // the user sent WM_SETREDRAW 0
    UINT nRedrawFlags = 0;
};

// Pushes a window on the painting-window stack for its lifetime, so that
// DPI questions that name no window are answered for it.
class CKTWindowDpiState {
public:
    explicit CKTWindowDpiState(HWND window);
    virtual ~CKTWindowDpiState();
    CKTWindowDpiState(const CKTWindowDpiState&) = delete;
    CKTWindowDpiState& operator=(const CKTWindowDpiState&) = delete;

private:
    HWND m_window;
};
