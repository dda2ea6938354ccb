// A ribbon button's menu: owned sub-items, a menu turned into sub-items (or
// kept as a handle), and the choice to keep the popup open after a command.
#include <algorithm>

#include "platform/afxwin/CWinApp.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/frames/KTFrameImpl.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/workspace/KTWinApp.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/elements/KTRibbonFloaty.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/ribbon/KTRibbonSeparator.h"
#include "toolkit/toolbars/KTDlgPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

// The MDI frame's window commands (arrange, cascade, tile, the window list).
constexpr UINT kFirstWindowCommand = 0xE130, kLastWindowCommand = 0xE13F;
// The longest menu text read.
constexpr int kMaxMenuText = 1024;

// Where a button's menu opens: the ribbon's popup owner; a frame other than the
// application's main window keeps its own menus; a window outside any frame
// gives them to its owner.
CWnd* MenuPopupParent(CWnd* owner, const CKTRibbonBar* bar)
{
    CWnd* frame = owner->GetParentFrame();
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr) {
        CWnd* toolbarOwner = owner->GetOwner();
        return toolbarOwner != nullptr ? toolbarOwner : owner->GetTopLevelParent();
    }
    if (frame != AfxGetMainWnd() || bar == nullptr) return frame;
    CWnd* popupOwner = bar->GetPopupOwner();
    return popupOwner != nullptr ? popupOwner : frame;
}

}  // namespace

void CKTRibbonButton::InsertSubItem(CKTBaseRibbonElement* item, int index)
{
    if (item == nullptr) return;
    if (m_pParentCategory != nullptr)
        item->SetParentCategory(m_pParentCategory);
    else
        item->SetParentWnd(m_pParentWnd);
    item->m_bMenuItemMode = !m_bMenuAsHandle && !(item->HasLargeImage() && !m_bSimplifiedMode);
    item->SetPadding(m_szPadding);
    if (index < 0 || index >= int(m_subItems.size()))
        m_subItems.push_back(item);
    else
        m_subItems.insert(m_subItems.begin() + index, item);
    if (m_bSmallToolbarMode) item->SetSmallToolbarMode(TRUE);
    item->OnAddedToMenu(m_pParentWnd);
}

void CKTRibbonButton::RemoveAllSubItems()
{
    std::vector<CKTBaseRibbonElement*> items;
    items.swap(m_subItems);
    for (CKTBaseRibbonElement* item : items) delete item;
    if (m_bDefaultCommand) {
        m_rectMenu.SetRectEmpty();
        m_rectCommand.SetRectEmpty();
    }
}

void CKTRibbonButton::SetMenu(HMENU menu, BOOL defaultCommand, BOOL menuOption, BOOL keepAsHandle)
{
    m_bHasWindowCommands = FALSE;
    m_nWindowItemCount = 0;
    m_bHasWorkspaceCommand = FALSE;
    // A menu owned before goes, and its handle with it: nothing is drawn
    // from it, copied or destroyed a second time.
    // The same owned handle given again stays owned: it is not destroyed under its new holder.
    const BOOL sameOwned = m_bOwnsMenu && menu != nullptr && menu == m_hMenu && keepAsHandle;
    if (!sameOwned) DestroyOwnedMenu();
    m_hMenu = nullptr;
    RemoveAllSubItems();
    m_bMenuAsHandle = keepAsHandle;
    m_bOwnsMenu = sameOwned;
    if (keepAsHandle) {
        m_hMenu = menu;
    } else if (menu != nullptr) {
        const int count = ::GetMenuItemCount(menu);
        for (int position = 0; position < count; ++position) {
            const UINT id = ::GetMenuItemID(menu, position);
            if (id >= kFirstWindowCommand && id <= kLastWindowCommand) m_bHasWindowCommands = TRUE;
            if (id != 0 && id == WorkspaceSpecialCommand()) m_bHasWorkspaceCommand = TRUE;
            InsertSubItem(CreateMenuItemElement(menu, position));
        }
    }
    m_bDefaultCommand = defaultCommand && m_nID != 0 && m_nID != UINT(-1) && menu != nullptr;
    if (!m_bDefaultCommand) {
        m_rectMenu.SetRectEmpty();
        m_rectCommand.SetRectEmpty();
    }
    InvalidateSize();
    m_nMenuOption = menuOption;
    m_bMenuFromResource = TRUE;
}

void CKTRibbonButton::SetMenuFromResource(UINT resourceId, BOOL defaultCommand, BOOL menuOption, BOOL keepAsHandle)
{
    HMENU menu = resourceId != 0 ? ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(resourceId)) : nullptr;
    SetMenu(menu, defaultCommand, menuOption, keepAsHandle);
    if (menu == nullptr) return;
    if (keepAsHandle) {
        m_bOwnsMenu = TRUE;
        return;
    }
    // Its items are sub-items now: nothing else uses the loaded menu.
    ::DestroyMenu(menu);
}

CKTBaseRibbonElement* CKTRibbonButton::CreateMenuItemElement(HMENU menu, int position)
{
    const UINT id = ::GetMenuItemID(menu, position);
    if (id == 0) {
        auto* separator = new CKTRibbonSeparator(TRUE);
        separator->m_bMenuItemMode = TRUE;
        return separator;
    }
    char buffer[kMaxMenuText + 1] = {};
    ::GetMenuString(menu, UINT(position), buffer, kMaxMenuText, MF_BYPOSITION);
    CString text = buffer;
    const int tab = text.Find('\t');
    if (tab >= 0) text = text.Left(tab);
    auto* item = new CKTRibbonButton(id, text, -1, -1, FALSE, 1, FALSE);
    item->m_bMenuItemMode = TRUE;
    item->SetParentWnd(m_pParentWnd);
    item->m_bDontCloseParentPopup = m_bDontCloseParentPopup;
    if (id == UINT(-1)) {
        if (HMENU subMenu = ::GetSubMenu(menu, position)) item->SetMenu(subMenu, FALSE, FALSE, FALSE);
    }
    return item;
}

void CKTRibbonButton::SetDontCloseParentPopup(BOOL value, BOOL recursive)
{
    m_bDontCloseParentPopup = value;
    if (!recursive) return;
    for (CKTBaseRibbonElement* item : m_subItems)
        if (auto* button = dynamic_cast<CKTRibbonButton*>(item)) button->SetDontCloseParentPopup(value, TRUE);
}

LRESULT CKTRibbonButton::ShowPopupMenu()
{
    CWnd* host = GetHostWindow();
    CWnd* owner = GetOwnerWindow();
    if (host == nullptr || host->GetSafeHwnd() == nullptr || owner == nullptr || owner->GetSafeHwnd() == nullptr)
        return 0;
    CKTBaseRibbonElement::ShowPopupMenu();
    // A popup dialog comes before any menu.
    if (ShowPopupDialog(host)) return m_pPopupDialogWnd != nullptr ? 1 : 0;
    CWnd* parent = MenuPopupParent(owner, GetOwnerRibbonBar());
    if (parent == nullptr || parent->GetSafeHwnd() == nullptr) return 0;
    const BOOL rightToLeft = (owner->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    CRect screen = m_rect;
    host->ClientToScreen(&screen);
    if (m_bHasWorkspaceCommand) RebuildWorkspaceMenu();
    if (m_bHasWindowCommands) RebuildWindowList();
    if (m_subItems.empty()) {
        if (m_hMenu == nullptr) return 0;
    } else if (std::all_of(m_subItems.begin(), m_subItems.end(),
                           [](const CKTBaseRibbonElement* item) { return item->IsHidden(); })) {
        return 0;
    }
    // A popup of another chain goes first.
    CKTPopupMenu* active = CKTPopupMenu::GetActiveMenu();
    if (active != nullptr && ::IsWindow(active->GetSafeHwnd()) && active != host->GetParent()) {
        active->SendMessage(WM_CLOSE);
        if (!::IsWindow(host->GetSafeHwnd())) return 0;
    }
    if (m_subItems.empty()) {
        auto* popup = new CKTPopupMenu;
        popup->KeepMenuHandle();
        popup->m_bRightAlign = m_nMenuOption && !rightToLeft;
        const int x = m_nMenuOption || rightToLeft ? screen.right : screen.left;
        if (!popup->CreatePopup(parent, x, screen.bottom, m_hMenu)) {
            delete popup;
            return 0;
        }
        SetDroppedDownMenu(popup);
        return 1;
    }
    auto* popup = new CKTRibbonPanelMenu(GetOwnerRibbonBar(), m_subItems, 0, FALSE, m_bSimplifiedMode);
    CKTRibbonPanelMenuBar& bar = popup->GetPanelMenuBar();
    bar.m_bSubItemsMenu = TRUE;
    bar.m_bFromQATElement = !IsNotOnQAT();
    bar.m_bMenuImageColumn = AllowsMenuLook() && std::all_of(m_subItems.begin(), m_subItems.end(), [](const CKTBaseRibbonElement* item) {
                                 return item->m_bMenuItemMode;
                             });
    popup->SetParentRibbonElement(this);
    CPoint at(m_nMenuOption || rightToLeft ? screen.right : screen.left, screen.bottom);
    // On a menu-mode panel, and on a popup's menu, the menu opens beside the button (not on the whole
    // ribbon's popup, where the ribbon's buttons open below as on the bar).
    const BOOL onMenu = m_pParentMenuBar != nullptr && !m_pParentMenuBar->IsRibbonPopupBar();
    if (m_bOnMenuModePanel || onMenu) at = CPoint(rightToLeft ? screen.left : screen.right, screen.top);
    popup->m_bRightAlign = m_bMenuFromResource && m_nMenuOption && !rightToLeft && !m_bOnMenuModePanel;
    // A panel with an area for sub-menus (the application menu's recent files) gets them over it.
    CRect area;
    const CKTRibbonPanel* panel = GetParentPanel();
    if (panel != nullptr && panel->GetSubMenuArea(area)) {
        host->ClientToScreen(&area);
        at = CPoint(rightToLeft ? area.right : area.left, area.top);
        bar.SetMinWidth(area.Size());
        bar.m_bMenuImageColumn = FALSE;
        popup->m_bRightAlign = FALSE;
    }
    if (!popup->CreatePopup(parent, at.x, at.y, nullptr)) {
        delete popup;
        return 0;
    }
    SetDroppedDownMenu(popup);
    return 1;
}

// ---- the workspace application's dynamic menu ----------------------------------------------------------------

UINT CKTRibbonButton::WorkspaceSpecialCommand()
{
    const auto* app = dynamic_cast<const CKTWinApp*>(AfxGetApp());
    return app != nullptr ? app->GetSpecialCommandId() : 0;
}

void CKTRibbonButton::RebuildWorkspaceMenu()
{
    auto* app = dynamic_cast<CKTWinApp*>(AfxGetApp());
    const UINT special = WorkspaceSpecialCommand();
    if (app == nullptr || special == 0) return;
    int ownNumbers = 0;
    HMENU menu = app->GetAppMenuHandle(&ownNumbers);
    if (menu == nullptr) return;
    // The special command's item, or the items the last opening made, give their place to the menu's items.
    int place = -1;
    for (size_t i = 0; i < m_subItems.size();) {
        CKTBaseRibbonElement* item = m_subItems[i];
        if (item->GetID() != special && !item->m_bDynamicItem) {
            ++i;
            continue;
        }
        if (place < 0) place = int(i);
        delete item;
        m_subItems.erase(m_subItems.begin() + std::ptrdiff_t(i));
    }
    if (place < 0) return;
    const int count = ::GetMenuItemCount(menu);
    int number = 0;
    for (int position = 0; position < count; ++position) {
        CKTBaseRibbonElement* item = CreateMenuItemElement(menu, position);
        item->m_bDynamicItem = TRUE;
        // Numbered key tips, two digits for a menu of ten items or more, unless the workspace numbers them.
        if (ownNumbers == 0 && item->GetID() != 0) {
            CString keys;
            keys.Format(count >= 10 ? "%02d" : "%d", ++number);
            item->SetKeys(keys);
        }
        InsertSubItem(item, place++);
    }
}

// ---- the MDI window list ---------------------------------------------------------------------------------------

void CKTRibbonButton::RemoveWindowList()
{
    for (; m_nWindowItemCount > 0 && !m_subItems.empty(); --m_nWindowItemCount) {
        delete m_subItems.back();
        m_subItems.pop_back();
    }
    m_nWindowItemCount = 0;
}

void CKTRibbonButton::RebuildWindowList()
{
    RemoveWindowList();
    CWnd* owner = GetOwnerWindow();
    auto* frame = owner != nullptr ? dynamic_cast<CKTMDIFrameWnd*>(owner->GetTopLevelFrame()) : nullptr;
    if (frame == nullptr) return;
    // A frame whose children may live in frames of their own lists the
    // children of every toolkit MDI frame, frame by frame, up to the limit.
    std::vector<CKTMDIFrameWnd*> frames;
    if (frame->IsDetachingAllowed()) {
        for (CFrameWnd* each : ToolkitFrameList())
            if (auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(each); mdi != nullptr && mdi->GetSafeHwnd() != nullptr)
                frames.push_back(mdi);
    } else {
        frames.push_back(frame);
    }
    int listed = 0;
    for (CKTMDIFrameWnd* each : frames) {
        if (listed >= CKTMDIFrameWnd::kMaxListedWindows) break;
        AppendWindowItems(*each, listed);
    }
    // Nine windows listed (or the frame always asks): its windows dialog.
    if (frame->m_uiWindowsDlgMenuId != 0 && (listed >= CKTMDIFrameWnd::kMaxListedWindows || frame->m_bShowWindowsDlgAlways))
        AppendWindowListItem(new CKTRibbonButton(frame->m_uiWindowsDlgMenuId, frame->m_strWindowsDlgMenuText, -1, -1,
                                                 FALSE, 1, FALSE));
}

void CKTRibbonButton::AppendWindowListItem(CKTBaseRibbonElement* item)
{
    item->m_bMenuItemMode = TRUE;
    item->m_bTemporary = TRUE;
    InsertSubItem(item);
    ++m_nWindowItemCount;
}

namespace {

BOOL IsMDIFrameWindow(HWND window)
{
    return ::IsWindow(window) && dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(window)) != nullptr;
}

// The active child is marked unless the frame asks not to, or while a switch
// between frames is under way.
HWND MarkedWindowListChild(const CKTMDIFrameWnd& frame)
{
    if (frame.GetFrameFlag() || IsMDIFrameWindow(CKTMDIFrameWnd::GetSavedWindow()) ||
        IsMDIFrameWindow(CKTMDIFrameWnd::GetActiveDetachedFrame()))
        return nullptr;
    return reinterpret_cast<HWND>(::SendMessageA(frame.m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
}

}  // namespace

void CKTRibbonButton::AppendWindowItems(CKTMDIFrameWnd& frame, int& listed)
{
    if (frame.m_hWndMDIClient == nullptr) return;
    const HWND active = MarkedWindowListChild(frame);
    for (HWND w = ::GetWindow(frame.m_hWndMDIClient, GW_CHILD); w != nullptr && listed < CKTMDIFrameWnd::kMaxListedWindows;
         w = ::GetWindow(w, GW_HWNDNEXT)) {
        auto* child = dynamic_cast<CKTMDIChildWnd*>(CWnd::FromHandlePermanent(w));
        if (child == nullptr || !child->CanShowOnWindowsList()) continue;
        if (listed == 0 && (m_subItems.empty() || dynamic_cast<CKTRibbonSeparator*>(m_subItems.back()) == nullptr))
            AppendWindowListItem(new CKTRibbonSeparator(TRUE));
        CString title;
        child->GetWindowText(title);
        CString text;
        text.Format("&%d %s", ++listed, static_cast<LPCSTR>(title));
        auto* item = new CKTRibbonButton(kWindowListId, text, -1, -1, FALSE, 1, FALSE);
        item->m_dwData = reinterpret_cast<DWORD_PTR>(w);
        item->m_bIsChecked = w == active;
        AppendWindowListItem(item);
    }
}

// ---- the popup dialog -------------------------------------------------------------------------------------------

BOOL CKTRibbonButton::ShowPopupDialog(CWnd* host)
{
    if (m_nPopupDialogTemplate == 0) return FALSE;
    if (m_pPopupDialogWnd != nullptr) {
        ClosePopupDialog("", FALSE);
        return TRUE;
    }
    auto* popup = new CKTDlgPopupMenu(this, m_pPopupDialogClass, m_nPopupDialogTemplate);
    // The dialog's own size becomes the least size; any positive start does.
    if (m_nPopupOption1 != 0) popup->SetResizable(CSize(1, 1));
    popup->m_bRightAlign = m_nPopupOption2 != 0;
    // Under the whole button, as its menus open (under a large button's
    // command part the dialog would cover the button's own menu part).
    CRect anchor = m_rect;
    host->ClientToScreen(&anchor);
    CWnd* child = GetChildControl();
    CWnd* parent = child != nullptr && child->GetSafeHwnd() != nullptr ? child : host;
    const int x = m_nPopupOption2 != 0 ? anchor.right - 1 : anchor.left;
    if (!popup->CreatePopup(parent, x, anchor.bottom, nullptr)) {
        // A popup that failed is not a window: nothing else deletes it.
        if (popup->GetSafeHwnd() == nullptr) delete popup;
        m_bPopupNotified = FALSE;
        return TRUE;
    }
    m_pPopupDialogWnd = popup->GetDialog();
    m_hwndPopupDialogFrame = popup->GetSafeHwnd();
    OnPopupDialogCreated(m_pPopupDialogWnd);
    Redraw();
    return TRUE;
}

void CKTRibbonButton::OnPopupDialogClosed()
{
    m_pPopupDialogWnd = nullptr;
    m_hwndPopupDialogFrame = nullptr;
    m_bIsHighlighted = m_bIsPressed = FALSE;
    m_bPopupNotified = FALSE;
    Redraw();
}

void CKTRibbonButton::ClosePopupDialog(LPCSTR value, BOOL apply)
{
    if (m_pPopupDialogWnd != nullptr && m_pPopupDialogWnd->GetSafeHwnd() != nullptr) {
        CWnd* frame = m_pPopupDialogWnd->GetParent();
        (frame != nullptr ? frame : m_pPopupDialogWnd)->PostMessage(WM_CLOSE);
    }
    m_pPopupDialogWnd = nullptr;
    if (apply && value != nullptr) SetEditText(value);
    ClosePopupAndExecute(apply);
    Redraw();
}

void CKTRibbonButton::ClosePopupAndExecute(BOOL execute)
{
    const BOOL executed = execute && ExecuteCommand(TRUE);
    if (m_pParentMenuBar == nullptr || m_pParentMenuBar->GetSafeHwnd() == nullptr) {
        Redraw();
        return;
    }
    if (!executed || m_pParentMenuBar->IsFloaty()) {
        // A command from a mini toolbar shown with a context menu lets it fade from now on.
        if (auto* floaty = dynamic_cast<CKTRibbonFloaty*>(m_pParentMenuBar->GetParent()); floaty != nullptr && executed)
            floaty->LeaveContextMenuMode();
        m_bIsHighlighted = FALSE;
        Redraw();
        return;
    }
    if (CWnd* frame = m_pParentMenuBar->GetParent()) frame->PostMessage(WM_CLOSE);
}
