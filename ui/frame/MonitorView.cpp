/*
 * Fills the client area with one solid colour through a memory device context. OnEraseBkgnd
 * reports the erasing as done without drawing, which holds only as long as OnPaint covers the
 * whole client rectangle, so the two must change together.
 */
#include "ui/frame/MonitorView.h"

#include "controls/MemDC2.h"
#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/WindowDc.h"

BEGIN_MESSAGE_MAP(CMonitorView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CMonitorView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CWnd::PreCreateWindow(cs))
        return FALSE;
    // The sunken client edge takes the place of the thin border; with both the view would show a
    // double frame.
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    cs.style &= ~WS_BORDER;
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr);
    return TRUE;
}

int CMonitorView::OnCreate(LPCREATESTRUCT create)
{
    return CWnd::OnCreate(create);
}

void CMonitorView::OnDestroy()
{
    CWnd::OnDestroy();
}

BOOL CMonitorView::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CMonitorView::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(client);
    // Declared after paint, the memory context is destroyed before it, while the window's context
    // is still valid.
    CMemDC2 memory(&paint, &client);
    memory.FillSolidRect(client, kBackground);
}
