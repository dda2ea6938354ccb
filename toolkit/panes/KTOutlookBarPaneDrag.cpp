// An Outlook bar pane dragged out of its bar and into another.
#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookBarPane.h"
#include "toolkit/panes/KTOutlookWnd.h"

namespace {

// The Outlook bar that holds the window, or null.
CKTOutlookBar* OutlookBarOf(CWnd* window)
{
    for (; window != nullptr; window = window->GetParent()) {
        if (auto* bar = dynamic_cast<CKTOutlookBar*>(window)) return bar;
        if ((window->GetStyle() & WS_CHILD) == 0) break;
    }
    return nullptr;
}

}  // namespace

int CKTOutlookBarPane::FindDockingSite(CPoint cursor, CKTBaseControlBar*& target)
{
    target = nullptr;
    CFrameWnd* site = GetDockSite();
    HWND under = ::WindowFromPoint(cursor);
    CKTOutlookBar* bar = under != nullptr ? OutlookBarOf(CWnd::FromHandlePermanent(under)) : nullptr;
    // Only the bars of the frame the pane belongs to take it.
    if (bar == nullptr || (site != nullptr && bar->GetTopLevelFrame() != site->GetTopLevelFrame())) return 0;
    target = bar;
    return 1;
}

BOOL CKTOutlookBarPane::OnBeforeFloat(CRect& /*rect*/, int method)
{
    if (method != kDockMouse) return TRUE;
    CWnd* parent = GetParent();
    if (parent == nullptr) return TRUE;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect home;
    parent->GetWindowRect(home);
    if (home.PtInRect(cursor)) return FALSE;
    // The bar the page comes from: its parent, or the bar around the page's
    // wrapper and tab window.
    CKTOutlookBar* bar = OutlookBarOf(parent);
    m_hwndDropTarget = bar != nullptr ? bar->GetSafeHwnd() : nullptr;
    return TRUE;
}

BOOL CKTOutlookBarPane::DockByMouse(CKTBaseControlBar* target)
{
    if (target == nullptr) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        if (FindDockingSite(cursor, target) == 0) return FALSE;
    }
    return DockPane(target, kDockMouse);
}

BOOL CKTOutlookBarPane::DockToRecentPlace()
{
    return DockPane(nullptr, kDockDoubleClick);
}

BOOL CKTOutlookBarPane::DockPane(CWnd* target, int method)
{
    CWnd* into = nullptr;
    if (method == kDockDoubleClick)
        into = m_hwndDropTarget != nullptr ? CWnd::FromHandlePermanent(m_hwndDropTarget) : nullptr;
    else if (method == kDockMouse)
        into = target;
    auto* bar = dynamic_cast<CKTOutlookBar*>(into);
    if (bar == nullptr || bar->GetOutlookWnd() == nullptr) return FALSE;
    CKTMiniFrameWnd* floating = GetParentMiniFrame();
    if (!bar->AddTab(this, TRUE, TRUE, TRUE)) return FALSE;
    if (floating != nullptr) floating->RemoveControlBar(this, TRUE);
    CKTOutlookWnd* tabs = bar->GetOutlookWnd();
    const int last = tabs->GetTabsNum() - 1;
    CString text;
    GetWindowText(text);
    tabs->SetTabLabel(last, text);
    tabs->ActivateTab(last);
    return TRUE;
}
