/*
 * Keeps a small floating frame in step with its owner through WM_FLOATSTATUS, whose flag bits
 * show, hide, enable, disable or activate it. Creation by rectangle passes through CreateEx and
 * adds the tool-window style. With MFS_SYNCACTIVE, OnFloatStatus draws the caption state and
 * OnNcActivate stands aside; without it the window manager's activation counts.
 */
#include "platform/afxframe/CMiniFrameWnd.h"

#include "platform/afxwin/AfxRegisterWndClass.h"

IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniFrameWnd, CFrameWnd)
    ON_WM_NCACTIVATE()
    ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
END_MESSAGE_MAP()

CMiniFrameWnd::CMiniFrameWnd() = default;

CMiniFrameWnd::~CMiniFrameWnd() = default;

BOOL CMiniFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // A caller's own class is kept. The + 1 is the Windows convention for a system colour as class
    // brush, so that colour 0 does not read as no brush.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    return TRUE;
}

BOOL CMiniFrameWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                           UINT id)
{
    return CreateEx(0, className, windowName, style, rect, parent, id);
}

BOOL CMiniFrameWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                             int width, int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    return CWnd::CreateEx(exStyle, className, windowName, style, x, y, width, height, parent, idOrMenu, param);
}

BOOL CMiniFrameWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                             CWnd* parent, UINT id)
{
    m_strTitle = windowName ? windowName : "";
    // The rectangle becomes a size: left 10, right 110 gives width 100. The id goes in only for
    // WS_CHILD windows, because otherwise Windows takes that argument as a menu handle.
    return CWnd::CreateEx(exStyle | WS_EX_TOOLWINDOW, className, windowName, style, rect.left, rect.top,
                          rect.right - rect.left, rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                          (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr);
}

BOOL CMiniFrameWnd::OnNcActivate(BOOL active)
{
    if (GetStyle() & MFS_SYNCACTIVE) {
        // The owner decides (through FS_ACTIVATE/FS_DEACTIVATE); the window manager's word is ignored.
        return TRUE;
    }
    m_bActive = active;
    return BOOL(DefWindowProc(WM_NCACTIVATE, active, 0));
}

LRESULT CMiniFrameWnd::OnFloatStatus(WPARAM wParam, LPARAM)
{
    if (wParam & (FS_SHOW | FS_HIDE))
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     ((wParam & FS_HIDE) ? SWP_HIDEWINDOW : SWP_SHOWWINDOW) | SWP_NOZORDER | SWP_NOMOVE |
                         SWP_NOSIZE | SWP_NOACTIVATE);
    if (wParam & (FS_ENABLE | FS_DISABLE))
        EnableWindow((wParam & FS_DISABLE) == 0);
    if ((wParam & (FS_ACTIVATE | FS_DEACTIVATE)) && (GetStyle() & MFS_SYNCACTIVE)) {
        m_bActive = (wParam & FS_ACTIVATE) != 0;
        // Straight to DefWindowProc: a WM_NCACTIVATE sent to the window would reach OnNcActivate,
        // which ignores it in this mode.
        DefWindowProc(WM_NCACTIVATE, m_bActive, 0);
    }
    return (GetStyle() & MFS_SYNCACTIVE) != 0;
}
