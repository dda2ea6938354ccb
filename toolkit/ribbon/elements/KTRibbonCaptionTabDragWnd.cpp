/*
 * Shows a dragged tab as a small popup that paints itself by lending the real tab its client
 * rectangle. Create measures the tab in the host window's font and makes the window, still hidden,
 * at the cursor; MoveToCursor then centres and shows it. The tab is only pointed at, so it must
 * outlive the window.
 */
#include "toolkit/ribbon/elements/KTRibbonCaptionTabDragWnd.h"

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITab.h"

BEGIN_MESSAGE_MAP(CKTRibbonCaptionTabDragWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

CFont* HostFont(const CKTRibbonCaptionMDITab& tab)
{
    CWnd* host = tab.GetHostWindow();
    return host != nullptr ? host->GetFont() : nullptr;
}

}  // namespace

BOOL CKTRibbonCaptionTabDragWnd::Create(CKTRibbonCaptionMDITab* tab)
{
    if (tab == nullptr) return FALSE;
    m_pTab = tab;
    CWnd* host = tab->GetHostWindow();
    CSize size(0, 0);
    {
        CWindowDC dc(host);
        CFont* old = HostFont(*tab) != nullptr ? dc.SelectObject(HostFont(*tab)) : nullptr;
        size = tab->GetIntermediateSize(&dc);
        if (old != nullptr) dc.SelectObject(old);
    }
    const int grow = globalUtils.ScaleIntForWindow(8, host != nullptr ? host->GetSafeHwnd() : nullptr);
    // The margin counts on both sides: unscaled, a tab of 80 by 22 gives a window of 96 by 38.
    size.cx += 2 * grow;
    size.cy += 2 * grow;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    const CString windowClass =
        AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // Being disabled, the popup takes no mouse input from the drag beneath it.
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, windowClass, "", WS_POPUP | WS_DISABLED,
                    CRect(cursor, size), nullptr, 0);
}

void CKTRibbonCaptionTabDragWnd::MoveToCursor()
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect rect;
    GetWindowRect(rect);
    SetWindowPos(nullptr, cursor.x - rect.Width() / 2, cursor.y - rect.Height() / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOZORDER);
    ShowWindow(SW_SHOWNOACTIVATE);
}

void CKTRibbonCaptionTabDragWnd::OnPaint()
{
    CPaintDC dc(this);
    if (m_pTab == nullptr) return;
    CRect client;
    GetClientRect(client);
    dc.SetBkMode(TRANSPARENT);
    dc.FillSolidRect(client, globalData.clrBarFace);
    CFont* old = HostFont(*m_pTab) != nullptr ? dc.SelectObject(HostFont(*m_pTab)) : nullptr;
    const CRect saved = m_pTab->GetRect();
    // The tab draws into whatever m_rect holds, so its place in the caption is swapped out for
    // this one call.
    m_pTab->m_rect = client;
    m_pTab->m_bInDragWindow = TRUE;
    m_pTab->OnDraw(&dc);
    m_pTab->m_bInDragWindow = FALSE;
    m_pTab->m_rect = saved;
    // Must follow the restored rectangle, so that the glyph is placed for the caption again.
    m_pTab->PlaceCloseGlyph();
    if (old != nullptr) dc.SelectObject(old);
    CBrush frame(::GetSysColor(COLOR_BTNSHADOW));
    dc.FrameRect(client, &frame);
}
