// An Outlook bar pane dragged out of its bar and into another, and toolbar
// buttons dragged over it while the bars are customised.
#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxole/COleDataObject.h"

#include <memory>

#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookBarPane.h"
#include "toolkit/panes/KTOutlookButton.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/toolbars/KTButtonMenuCommands.h"
#include "toolkit/toolbars/KTToolBarClass.h"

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

// ---- toolbar buttons dragged while the bars are customised ----

BOOL CKTOutlookBarPane::ScrollButtonHolds(CKTButton& button, CPoint point) const
{
    if (button.GetSafeHwnd() == nullptr || !button.IsWindowVisible()) return FALSE;
    CRect rect;
    button.GetWindowRect(rect);
    ScreenToClient(rect);
    return rect.PtInRect(point);
}

DWORD CKTOutlookBarPane::OnDragOver(COleDataObject* data, DWORD /*keyState*/, CPoint point)
{
    if (data == nullptr) return DROPEFFECT_NONE;
    std::unique_ptr<CKTToolbarButton> button(CKTToolbarButton::CreateFromOleData(*data));
    if (dynamic_cast<CKTOutlookButton*>(button.get()) == nullptr) return DROPEFFECT_NONE;
    if (ScrollButtonHolds(m_btnUp, point))
        ScrollBackStep();
    else if (ScrollButtonHolds(m_btnDown, point))
        ScrollForwardStep();
    // Elsewhere: the pane is locked and takes no button.
    return DROPEFFECT_NONE;
}

CKTToolbarButton* CKTOutlookBarPane::CreateDroppedButton(COleDataObject& data)
{
    std::unique_ptr<CKTToolbarButton> button(CKTToolbarButton::CreateFromOleData(data));
    if (dynamic_cast<CKTOutlookButton*>(button.get()) == nullptr) return nullptr;
    return button.release();
}

BOOL CKTOutlookBarPane::PrepareButtonContextMenu(CKTToolbarButton* /*button*/, CMenu* menu)
{
    if (menu == nullptr || !KTToolBarClass::IsCustomizeMode()) return TRUE;
    for (UINT command : {KTButtonMenu::kImage, KTButtonMenu::kText, KTButtonMenu::kImageAndText,
                         KTButtonMenu::kButtonAppearance, KTButtonMenu::kStartGroup, KTButtonMenu::kResetToDefault,
                         KTButtonMenu::kCopyButtonImage})
        menu->EnableMenuItem(command, MF_BYCOMMAND | MF_GRAYED);
    return TRUE;
}
