// The window-position menu of a dockable bar: which of its five items are
// enabled and checked follows the bar's state; the chosen command runs only
// while the bar still exists (the modal menu may have destroyed it).
#include "toolkit/core/ToolkitResources.h"
#include "toolkit/docking/KTControlBar.h"
#include "toolkit/docking/KTDockingHooks.h"

namespace {

constexpr UINT kCommandFloating = static_cast<UINT>(-102);
constexpr UINT kCommandDocking = static_cast<UINT>(-103);
constexpr UINT kCommandAutoHide = static_cast<UINT>(-104);
constexpr UINT kCommandHide = static_cast<UINT>(-105);
constexpr UINT kCommandTabbedDocument = static_cast<UINT>(-106);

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
constexpr Item kItems[] = {{kCommandFloating, IDS_KT_POSITION_FLOATING},
                           {kCommandDocking, IDS_KT_POSITION_DOCKING},
                           {kCommandTabbedDocument, IDS_KT_POSITION_TABBED_DOCUMENT},
                           {kCommandAutoHide, IDS_KT_POSITION_AUTO_HIDE},
                           {kCommandHide, IDS_KT_POSITION_HIDE}};

}  // namespace

void CKTControlBar::LoadPositionMenuItemText(UINT stringId, CString& text)
{
    text.Empty();
    char buffer[128] = {};
    if (::LoadStringA(KTGetResourceModule(), stringId, buffer, sizeof buffer) > 0) text = buffer;
}

BOOL CKTControlBar::ShowPositionMenu(CPoint point)
{
    if (DockingHooks().trackPopupMenu == nullptr) return FALSE;
    const BOOL floating = IsFloating();
    const BOOL canDock = GetEnabledAlignment() >= kBarAlignLeft;
    if (!canDock && !CanFloat() && (!CanAutoHide() || floating)) return FALSE;

    CMenu menu;
    menu.CreatePopupMenu();
    for (const Item& item : kItems) {
        CString text;
        LoadPositionMenuItemText(item.stringId, text);
        menu.AppendMenu(MF_STRING, item.command, text);
    }
    auto disable = [&menu](UINT command) { menu.EnableMenuItem(command, MF_BYCOMMAND | MF_GRAYED); };
    auto check = [&menu](UINT command) { menu.CheckMenuItem(command, MF_BYCOMMAND | MF_CHECKED); };
    if (!CanFloat()) disable(kCommandFloating);
    if (!CanAutoHide() || floating) disable(kCommandAutoHide);
    if (IsAutoHideMode()) {
        disable(kCommandFloating);
        disable(kCommandDocking);
        disable(kCommandHide);
        check(kCommandAutoHide);
    }
    if (!CanBeTabbedDocument()) disable(kCommandTabbedDocument);
    if (IsMDITabbed()) {
        disable(kCommandFloating);
        disable(kCommandDocking);
        check(kCommandTabbedDocument);
    }
    if (!canDock) disable(kCommandDocking);
    if (!CanBeClosed()) disable(kCommandHide);
    if (floating)
        check(kCommandFloating);
    else if (!IsAutoHideMode() && !IsMDITabbed())
        check(kCommandDocking);
    if (!OnBeforeShowPositionMenu(&menu)) return FALSE;

    const HWND self = GetSafeHwnd();
    const UINT command = DockingHooks().trackPopupMenu(menu.GetSafeHmenu(), point, this);
    // The command may have destroyed the bar: it is looked up again by its window.
    if (!::IsWindow(self) || CWnd::FromHandlePermanent(self) != this) return TRUE;
    if (!OnBeforePositionMenuCommand(command)) return TRUE;
    switch (command) {
    case kCommandTabbedDocument:
        if (!IsMDITabbed()) OnTabbedDocumentCommand(TRUE);
        break;
    case kCommandHide:
        OnHideCommand();
        break;
    case kCommandAutoHide:
        OnAutoHideCommand();
        break;
    case kCommandFloating:
        FloatBar(m_recentDockInfo.m_rectRecentFloatingRect, kDockNone, TRUE);
        break;
    default:
        break;
    }
    return TRUE;
}
