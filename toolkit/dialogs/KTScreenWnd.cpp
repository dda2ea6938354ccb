#include "toolkit/dialogs/KTScreenWnd.h"

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/user/Layered.h"
#include "toolkit/dialogs/KTColorDialog.h"

IMPLEMENT_DYNAMIC(CKTScreenWnd, CWnd)

BOOL CKTScreenWnd::Create(CKTColorDialog* dialog, HCURSOR cursor)
{
    m_pDialog = dialog;
    LPCSTR windowClass = AfxRegisterWndClass(CS_SAVEBITS, cursor, ::GetSysColorBrush(COLOR_BTNFACE));
    CRect desktop;
    ::GetWindowRect(::GetDesktopWindow(), desktop);
    // Each window here is composed from its own picture: one that never
    // paints would cover the screen with a blank picture. A fully
    // transparent layer shows the screen through, as a window that erases
    // nothing does.
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_LAYERED, windowClass, "", WS_POPUP, desktop, nullptr, 0)) return FALSE;
    ::SetLayeredWindowAttributes(GetSafeHwnd(), 0, 0, LWA_ALPHA);
    ShowWindow(SW_SHOWNA);
    return TRUE;
}

LRESULT CKTScreenWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
        if (m_pDialog != nullptr && m_pDialog->GetSafeHwnd() != nullptr) {
            CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            MapWindowPoints(m_pDialog, &point, 1);
            return m_pDialog->SendMessage(message, wParam, MAKELPARAM(point.x, point.y));
        }
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
