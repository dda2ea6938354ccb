/*
 * Shows an element's key tip in a small topmost popup window. Show lets the element measure
 * itself, fits the result to the monitor and creates the window on first need; later calls move it
 * or just show it again. Painting goes back to the element, with the font picked by the same
 * ChooseFont. The rectangle recorded at creation tells RedrawPopupShadows which part of the open
 * menus' shadows to repaint.
 */
#include "toolkit/ribbon/KTRibbonKeyTip.h"

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/WindowEnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTMemDC.h"
#include "toolkit/core/KTWindowDCs.h"
#include "toolkit/ribbon/KTBaseRibbonElement.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTShadowWnd.h"

namespace {

// The alpha of a disabled element's tip under a look that makes it translucent.
constexpr BYTE kDisabledTipAlpha = 128;

CRect KeyTipWorkArea(CPoint point)
{
    MONITORINFO info{};
    // GetMonitorInfo fails unless the size is filled in first. On failure the primary monitor's
    // work area is used.
    info.cbSize = sizeof(info);
    HMONITOR monitor = ::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    if (monitor != nullptr && ::GetMonitorInfo(monitor, &info)) return info.rcWork;
    CRect work;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

}  // namespace

BEGIN_MESSAGE_MAP(CKTRibbonKeyTip, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEACTIVATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKTRibbonKeyTip::CKTRibbonKeyTip(CKTBaseRibbonElement* element, BOOL forMenu)
    : m_pElement(element), m_bForMenu(forMenu)
{
    m_rectScreen.SetRectEmpty();
}

CKTRibbonKeyTip::~CKTRibbonKeyTip()
{
    // Done in this destructor, while the object is still a CKTRibbonKeyTip and its own handlers
    // can run.
    AfxDestroyWindowInDestructor(this);
}

CString CKTRibbonKeyTip::GetKeyText() const
{
    if (m_pElement == nullptr) return CString();
    return m_pElement->GetKeyTipText(m_bForMenu);
}

CFont* CKTRibbonKeyTip::ChooseFont()
{
    CWnd* owner = m_pElement != nullptr ? m_pElement->GetOwnerWindow() : nullptr;
    if (owner != nullptr && owner->GetSafeHwnd() != nullptr) {
        if (CFont* font = owner->GetFont()) return font;
    }
    return &globalUtils.GetRegularFont(GetSafeHwnd());
}

CRect CKTRibbonKeyTip::FitIntoWorkArea(CRect rect, const CRect& work)
{
    // One edge per axis is corrected. With a work area from 0 to 1000, a tip from 980 to 1010
    // moves to 970 to 1000. A tip wider than the area that crosses the right edge ends flush right
    // and sticks out at the left.
    if (rect.right > work.right)
        rect.OffsetRect(work.right - rect.right, 0);
    else if (rect.left < work.left)
        rect.OffsetRect(work.left - rect.left, 0);
    if (rect.bottom > work.bottom)
        rect.OffsetRect(0, work.bottom - rect.bottom);
    else if (rect.top < work.top)
        rect.OffsetRect(0, work.top - rect.top);
    return rect;
}

BOOL CKTRibbonKeyTip::Show(BOOL relayout)
{
    // The quick path neither measures nor moves the window; a changed text or position needs
    // relayout.
    if (GetSafeHwnd() != nullptr && !relayout) {
        ShowWindow(SW_SHOWNOACTIVATE);
        return TRUE;
    }
    CWnd* host = m_pElement != nullptr ? m_pElement->GetHostWindow() : nullptr;
    if (host == nullptr || host->GetSafeHwnd() == nullptr) return FALSE;
    CRect rect;
    {
        // Measures on a screen DC, since the tip may have no window yet. The block releases the DC
        // before the window is placed.
        CKTClientDC dc(nullptr);
        CFont* old = dc.SelectObject(ChooseFont());
        rect = m_pElement->GetKeyTipRect(&dc, m_bForMenu);
        dc.SelectObject(old);
    }
    if (rect.IsRectEmpty()) return FALSE;
    // The element answers in its host's client coordinates, but a popup window is placed in screen
    // coordinates.
    host->ClientToScreen(&rect);
    rect = FitIntoWorkArea(rect, KeyTipWorkArea(rect.TopLeft()));
    if (m_pElement->IsOutsideParent()) {
        if (GetSafeHwnd() != nullptr) ShowWindow(SW_HIDE);
        RedrawPopupShadows();
        return TRUE;
    }
    // An existing window only moves and keeps the size it was created with.
    if (GetSafeHwnd() != nullptr)
        SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else if (!Create(rect))
        return FALSE;
    ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

// Needs an element: Show has already returned when there is none, as it then finds no host.
BOOL CKTRibbonKeyTip::Create(const CRect& screen)
{
    LPCSTR windowClass = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW),
                                             ::GetSysColorBrush(COLOR_BTNFACE), nullptr);
    DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    CKTVisualManager* look = CKTVisualManager::Current();
    const BOOL translucent = m_pElement->IsDisabled() && look != nullptr && look->IsKeyTipOfDisabledTranslucent();
    // The layered style goes in at creation, but the alpha needs a window handle and so follows
    // it; 128 of 255 is about half opaque.
    if (translucent) exStyle |= WS_EX_LAYERED;
    if (!CreateEx(exStyle, windowClass, "", WS_POPUP, screen, nullptr, 0)) return FALSE;
    // Recorded only on success, so after a failed creation RedrawPopupShadows still finds an empty
    // rectangle and does nothing.
    m_rectScreen = screen;
    if (translucent) globalData.SetLayeredWindowAttributes(GetSafeHwnd(), 0, kDisabledTipAlpha, LWA_ALPHA);
    return TRUE;
}

void CKTRibbonKeyTip::Hide(CKTRibbonKeyTip* tip)
{
    if (tip == nullptr || tip->GetSafeHwnd() == nullptr || !tip->IsWindowVisible()) return;
    // The window is hidden, not destroyed, so Show can bring it back without measuring.
    tip->ShowWindow(SW_HIDE);
    tip->RedrawPopupShadows();
}

void CKTRibbonKeyTip::RedrawPopupShadows()
{
    if (m_rectScreen.IsRectEmpty()) return;
    // Walks from the innermost open menu up through its parents, as the tip may lie over the
    // shadow of more than one.
    for (CKTPopupMenu* popup = CKTPopupMenu::GetActiveMenu(); popup != nullptr && ::IsWindow(popup->GetSafeHwnd());
         popup = CKTPopupMenu::GetParentPopupMenu(popup)) {
        CKTShadowWnd* shadow = popup->GetShadowWindow();
        if (shadow == nullptr || shadow->GetSafeHwnd() == nullptr) continue;
        // A fresh copy for each shadow, because ScreenToClient overwrites it.
        CRect under = m_rectScreen;
        shadow->ScreenToClient(&under);
        shadow->RedrawWindow(&under, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

void CKTRibbonKeyTip::OnPaint()
{
    CKTPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Drawn off screen first, so the tip does not flicker.
    CKTMemDC memory(paint, client, 0, 1.0);
    CDC& dc = memory.GetDC();
    CFont* old = dc.SelectObject(ChooseFont());
    dc.SetBkMode(TRANSPARENT);
    if (m_pElement != nullptr) m_pElement->DrawKeyTip(&dc, client, m_bForMenu);
    dc.SelectObject(old);
}

// Claims the background as erased, because OnPaint covers the whole client area.
BOOL CKTRibbonKeyTip::OnEraseBkgnd(CDC*) { return TRUE; }

// A click on the tip must not take the activation from the ribbon.
int CKTRibbonKeyTip::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

void CKTRibbonKeyTip::OnDestroy()
{
    // A tip destroyed while visible is hidden first, so that the shadows are repainted with it
    // already gone.
    if (IsWindowVisible()) {
        ShowWindow(SW_HIDE);
        RedrawPopupShadows();
    }
    CWnd::OnDestroy();
}
