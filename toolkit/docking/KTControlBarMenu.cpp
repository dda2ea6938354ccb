// The window-position menu of a dockable bar: which of its five items are
// enabled and checked follows the bar's state; the chosen command runs only
// while the bar still exists (the modal menu may have destroyed it).
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/docking/KTBarsMenuRule.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTMiniFrameWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBar.h"

namespace {


// The items' texts in the toolkit's string table.
constexpr UINT IDS_KT_POSITION_FLOATING = 17039;
constexpr UINT IDS_KT_POSITION_DOCKING = 17040;
constexpr UINT IDS_KT_POSITION_AUTO_HIDE = 17041;
constexpr UINT IDS_KT_POSITION_HIDE = 17042;
constexpr UINT IDS_KT_POSITION_TABBED_DOCUMENT = 17088;

struct Item {
    UINT command;
    UINT stringId;
};
constexpr Item kItems[] = {{kPositionFloating, IDS_KT_POSITION_FLOATING},
                           {kPositionDocking, IDS_KT_POSITION_DOCKING},
                           {kPositionTabbedDocument, IDS_KT_POSITION_TABBED_DOCUMENT},
                           {kPositionAutoHide, IDS_KT_POSITION_AUTO_HIDE},
                           {kPositionHide, IDS_KT_POSITION_HIDE}};

}  // namespace

void CKTControlBar::LoadPositionMenuItemText(UINT stringId, CString& text)
{
    text.Empty();
    char buffer[128] = {};
    if (::LoadStringA(KTGetResourceModule(), stringId, buffer, sizeof buffer) > 0) text = buffer;
}

BOOL CKTControlBar::BuildPositionMenu(CMenu& menu)
{
    // The menu is tracked through the context-menu manager; without one there is none.
    if (g_pContextMenuManager == nullptr) return FALSE;
    const BOOL floating = IsFloating();
    const BOOL canDock = GetEnabledAlignment() >= kBarAlignLeft;
    if (!canDock && !CanFloat() && (!CanAutoHide() || floating)) return FALSE;

    menu.CreatePopupMenu();
    for (const Item& item : kItems) {
        CString text;
        LoadPositionMenuItemText(item.stringId, text);
        menu.AppendMenu(MF_STRING, item.command, text);
    }
    auto disable = [&menu](UINT command) { menu.EnableMenuItem(command, MF_BYCOMMAND | MF_GRAYED); };
    auto check = [&menu](UINT command) { menu.CheckMenuItem(command, MF_BYCOMMAND | MF_CHECKED); };
    if (!CanFloat()) disable(kPositionFloating);
    if (!CanAutoHide() || floating) disable(kPositionAutoHide);
    if (IsAutoHideMode()) {
        disable(kPositionFloating);
        disable(kPositionDocking);
        disable(kPositionHide);
        check(kPositionAutoHide);
    }
    if (!CanBeTabbedDocument()) disable(kPositionTabbedDocument);
    if (IsMDITabbed()) {
        disable(kPositionFloating);
        disable(kPositionDocking);
        check(kPositionTabbedDocument);
    }
    if (!canDock) disable(kPositionDocking);
    if (!CanBeClosed()) disable(kPositionHide);
    if (floating)
        check(kPositionFloating);
    else if (!IsAutoHideMode() && !IsMDITabbed())
        check(kPositionDocking);
    return OnBeforeShowPositionMenu(&menu);
}

BOOL CKTControlBar::ShowPositionMenu(CPoint point)
{
    CMenu menu;
    if (!BuildPositionMenu(menu)) return FALSE;
    const HWND self = GetSafeHwnd();
    const UINT command = g_pContextMenuManager->TrackPopupMenu(menu.GetSafeHmenu(), point.x, point.y, this);
    RunPositionCommand(self, command);  // this bar may be gone
    return TRUE;
}

BOOL CKTControlBar::CanBeTabbedDocument() const
{
    // Only an MDI frame hosts tabbed documents; it takes them all.
    return !IsAutoHideMode() && dynamic_cast<CKTMDIFrameWnd*>(GetDockSite()) != nullptr;
}

void CKTControlBar::RunPositionCommand(HWND self, UINT command)
{
    // The command may have destroyed the bar: it is looked up again by its window.
    auto* bar = ::IsWindow(self) ? dynamic_cast<CKTControlBar*>(CWnd::FromHandlePermanent(self)) : nullptr;
    if (bar != nullptr) bar->RunPositionCommand(command);
}

void CKTControlBar::RunPositionCommand(UINT command)
{
    if (!OnBeforePositionMenuCommand(command)) return;
    switch (command) {
    case kPositionTabbedDocument:
        if (!IsMDITabbed()) OnTabbedDocumentCommand(TRUE);
        break;
    case kPositionHide:
        OnHideCommand();
        break;
    case kPositionAutoHide:
        OnAutoHideCommand();
        break;
    case kPositionFloating:
        FloatBar(m_recentDockInfo.m_rectRecentFloatingRect, kDockNone, TRUE);
        break;
    case kPositionDocking:
        if (CKTMiniFrameWnd* frame = GetParentMiniFrame()) frame->DockToRecentPos();
        break;
    default:
        break;
    }
}

void CKTControlBar::OnContextMenu(CWnd*, CPoint point)
{
    if (CKTPopupMenu::GetActiveMenu() != nullptr || CKTToolBar::IsCustomizeMode() || ShowPositionMenu(point)) return;
    KTDocking::ShowRightClickBarsMenu(*this, point, TRUE);
}
