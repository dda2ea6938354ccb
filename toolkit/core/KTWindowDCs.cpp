/*
 * Brackets the life of each DC with a push and a pop of its window handle. The base constructor
 * runs before the push, and the pop runs before the base destructor, so the handle is there for
 * both.
 */
#include "toolkit/core/KTWindowDCs.h"

#include "platform/afxwin/CWnd.h"
#include "toolkit/core/KTGlobalData.h"

CKTClientDC::CKTClientDC(CWnd* window) : CClientDC(window)
{
    globalData.PushPaintingWindow(m_hWnd);
}

CKTClientDC::~CKTClientDC()
{
    globalData.PopPaintingWindow(m_hWnd);
}

CKTPaintDC::CKTPaintDC(CWnd* window) : CPaintDC(window)
{
    globalData.PushPaintingWindow(m_hWnd);
}

CKTPaintDC::~CKTPaintDC()
{
    globalData.PopPaintingWindow(m_hWnd);
}

CKTWindowDC::CKTWindowDC(CWnd* window) : CWindowDC(window)
{
    globalData.PushPaintingWindow(m_hWnd);
}

CKTWindowDC::~CKTWindowDC()
{
    globalData.PopPaintingWindow(m_hWnd);
}

HWND KTWindowForDpi(const CWnd* window)
{
    if (window == nullptr) return nullptr;
    // Matched by address before the handle is read, because the sentinel's own handle names no
    // real window.
    if (window == &CWnd::wndTop) return KTPaintingWindow();
    return window->GetSafeHwnd();
}
