// The MDI frame's lists of its windows: the window list a popup menu with
// window commands gets, the choice of one of its items, the documents the
// windows navigator lists; and tabbed documents, docking panes shown as
// MDI children and docked back.
#include <algorithm>

#include "platform/afxwin/AfxRegisterWndClass.h"
#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/core/KTToolkitString.h"
#include "toolkit/docking/KTDockingControlBar.h"
#include "toolkit/frames/KTWindowsNavigatorItem.h"
#include "toolkit/frames/mdi/KTMDIChildWnd.h"
#include "toolkit/frames/mdi/KTMDIFrameWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTPopupMenuBar.h"
#include "toolkit/toolbars/KTToolBar.h"
#include "toolkit/toolbars/KTToolBarClass.h"
#include "toolkit/toolbars/KTToolbarMenuButton.h"

namespace {

// Fills a popup that holds a window command with entries for the open MDI children, and activates
// a child when its entry is picked. AddWindowList either copies entries from the frame's own
// window menu or builds them from live child windows; the second way records each entry's window
// handle under its command ID. ChooseWindowListItem depends on that map, so the list must have
// been built first. The rest gives the navigator its items and turns a docking pane into an MDI
// child and back.
constexpr UINT kFirstWindowCommand = 0xE130;
constexpr UINT kLastWindowCommand = 0xE13F;
constexpr DWORD kCheckedButton = 0x10000;
// As an unsigned value this is 0xFFFFFF96. The menu item and the comparison with the returned
// choice use the same constant, so both sides see the same conversion.
constexpr UINT kTabbedDocumentCommand = static_cast<UINT>(-106);
constexpr UINT kTabbedDocumentText = 17088;
constexpr DWORD kTabbedDocumentFlag = 0x10;
constexpr DWORD kDocumentStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE;
// Leaves out WS_OVERLAPPEDWINDOW, so a child in a tabbed group gets no caption, sizing border or
// system buttons of its own.
constexpr DWORD kGroupDocumentStyle = WS_CHILD | WS_VISIBLE | FWS_ADDTOTITLE;

// A button of the popup's bar whose command passes the test.
template <class Test>
BOOL HoldsCommand(CKTPopupMenu& popup, Test test)
{
    // The bar is used without a null check, so callers must pass a popup whose menu bar exists.
    CKTPopupMenuBar* bar = popup.GetMenuBar();
    for (int i = 0; i < bar->GetCount(); ++i) {
        const CKTToolbarButton* button = bar->GetButton(i);
        if (button != nullptr && test(button->m_nID)) return TRUE;
    }
    return FALSE;
}

BOOL HoldsWindowCommand(CKTPopupMenu& popup)
{
    // Both ends count: 0xE130 and 0xE13F match, 0xE140 does not.
    return HoldsCommand(popup, [](UINT id) { return id >= kFirstWindowCommand && id <= kLastWindowCommand; });
}

}  // namespace

// Recognises what AddWindowList appends: the numbered entries, the "more windows" entry and the
// windows dialog command. The dialog ID is tested only when it is nonzero, since zero means that
// no such command is set.
BOOL CKTMDIFrameWnd::HoldsWindowList(CKTPopupMenu& popup) const
{
    return HoldsCommand(popup, [this](UINT id) {
        return (id >= kFirstWindowListId && id <= kMoreWindowsId) || (m_uiWindowsDlgMenuId != 0 && id == m_uiWindowsDlgMenuId);
    });
}

namespace {

void AppendMenuItem(CKTPopupMenu& popup, UINT id, const CString& text, BOOL checked)
{
    auto* item = new CKTToolbarMenuButton(id, nullptr, -1, text);
    if (checked) item->m_nStyle |= kCheckedButton;
    // A negative index means the bar did not take the button, so it is still owned here and must
    // be deleted.
    if (popup.GetMenuBar()->InsertButtonObject(item) < 0) delete item;
}

// The children a frame's window list may show, in z-order.
std::vector<CKTMDIChildWnd*> ListableChildren(CMDIFrameWnd& frame)
{
    std::vector<CKTMDIChildWnd*> children;
    for (HWND w = ::GetWindow(frame.m_hWndMDIClient, GW_CHILD); w != nullptr; w = ::GetWindow(w, GW_HWNDNEXT)) {
        auto* child = dynamic_cast<CKTMDIChildWnd*>(CWnd::FromHandlePermanent(w));
        if (child != nullptr && ::IsWindowVisible(w) && child->CanShowOnWindowsList()) children.push_back(child);
    }
    return children;
}

}  // namespace

// Takes the number of entries so far and raises it by one. The first entry also brings the
// separator before the list. With count 0 the ID is kFirstWindowListId and the text starts "&1";
// with count 4 the ID is four higher and the text starts "&5".
void CKTMDIFrameWnd::AppendWindowItem(CKTPopupMenu& popup, int& count, CMDIChildWnd& child, BOOL checked)
{
    if (count == 0) popup.GetMenuBar()->InsertSeparatorAt();
    const UINT id = kFirstWindowListId + static_cast<UINT>(count);
    CString title;
    child.GetWindowText(title);
    CString text;
    text.Format("&%d %s", count + 1, static_cast<LPCSTR>(title));
    AppendMenuItem(popup, id, text, checked);
    s_windowListItems[id] = child.GetSafeHwnd();
    ++count;
}

// A popup shown again as its sub-menu closes keeps the list it has, and the
// items keep their windows: a new list (and map) only for a popup without one.
void CKTMDIFrameWnd::AddWindowList(CKTPopupMenu* popup)
{
    if (popup == nullptr || KTToolBarClass::IsCustomizeMode() || m_hmenuWindow == nullptr || !HoldsWindowCommand(*popup))
        return;
    if (HoldsWindowList(*popup)) return;
    // The standard branch below never refills the map, so its entries are not found by
    // ChooseWindowListItem, which then returns FALSE for them.
    s_windowListItems.clear();
    BOOL full = FALSE;
    if (m_bStandardWindowList) {
        BOOL first = TRUE;
        for (int i = 0; i < ::GetMenuItemCount(m_hmenuWindow); ++i) {
            const UINT id = ::GetMenuItemID(m_hmenuWindow, i);
            // GetMenuItemID gives -1 for an item that opens a submenu. As an unsigned value that
            // passes the lower bound, so it needs its own test.
            if (id < kFirstWindowListId || id == static_cast<UINT>(-1)) continue;
            // With a windows dialog command set, the menu's own "more windows" entry is not
            // copied; it just marks the list as full, and the dialog command is added at the end
            // instead.
            if (m_uiWindowsDlgMenuId != 0 && id == kMoreWindowsId) {
                full = TRUE;
                continue;
            }
            if (first) {
                popup->GetMenuBar()->InsertSeparatorAt();
                ::SendMessageA(m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
                first = FALSE;
            }
            char text[256] = {};
            ::GetMenuStringA(m_hmenuWindow, i, text, sizeof text, MF_BYPOSITION);
            AppendMenuItem(*popup, id, text, (::GetMenuState(m_hmenuWindow, i, MF_BYPOSITION) & MF_CHECKED) != 0);
        }
    } else {
        int count = 0;
        CMDIChildWnd* active = MDIGetActive();
        auto* toolkitActive = dynamic_cast<CKTMDIChildWnd*>(active);
        // The active child goes first and is the one entry shown checked; the loop below skips it
        // so that it is not listed twice.
        if (toolkitActive != nullptr && toolkitActive->IsWindowVisible() && toolkitActive->CanShowOnWindowsList())
            AppendWindowItem(*popup, count, *active, TRUE);
        // This frame leads, so its children take the low numbers before those of other MDI frames.
        std::vector<CKTMDIFrameWnd*> frames{this};
        for (CFrameWnd* frame : ToolkitFrameList()) {
            auto* mdi = dynamic_cast<CKTMDIFrameWnd*>(frame);
            if (mdi != nullptr && mdi != this && mdi->GetSafeHwnd() != nullptr) frames.push_back(mdi);
        }
        for (CKTMDIFrameWnd* frame : frames) {
            for (CKTMDIChildWnd* child : ListableChildren(*frame)) {
                if (count >= kMaxListedWindows) break;
                if (child != active) AppendWindowItem(*popup, count, *child, FALSE);
            }
        }
        // Reaching the limit counts as full, even when no window was left out.
        full = count >= kMaxListedWindows;
        if (full && m_uiWindowsDlgMenuId == 0) AppendMenuItem(*popup, kMoreWindowsId, m_strMoreWindows, FALSE);
    }
    if (m_uiWindowsDlgMenuId != 0 && (full || m_bShowWindowsDlgAlways)) {
        CKTToolBar::AddToCommandSet(m_uiWindowsDlgMenuId);
        AppendMenuItem(*popup, m_uiWindowsDlgMenuId, m_strWindowsDlgMenuText, FALSE);
    }
}

BOOL CKTMDIFrameWnd::ChooseWindowListItem(UINT id)
{
    const auto at = s_windowListItems.find(id);
    if (at == s_windowListItems.end()) return FALSE;
    const HWND window = at->second;
    // A child destroyed meanwhile: the command goes on as any other.
    if (!::IsWindow(window)) return FALSE;
    // The entry may belong to another frame, so the owner is found from the child itself: its
    // parent is the MDI client, and the client's parent is the frame.
    const HWND client = ::GetParent(window);
    auto* frame = dynamic_cast<CKTMDIFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(client)));
    if (frame == nullptr) return FALSE;
    if (frame->IsIconic()) frame->ShowWindow(SW_RESTORE);
    frame->SetActiveWindow();
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement needs the length set before the call.
    placement.length = sizeof placement;
    // Only a minimised child is restored; a maximised one keeps its state.
    if (::GetWindowPlacement(window, &placement) && placement.showCmd == SW_SHOWMINIMIZED) ::ShowWindow(window, SW_RESTORE);
    ::SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
    return TRUE;
}

// The items are allocated here and not freed, so whoever holds the list must delete them.
void CKTMDIFrameWnd::GetDocumentWindows(CList<CKTWindowsNavigatorItem*, CKTWindowsNavigatorItem*>& list)
{
    for (CKTMDIChildWnd* child : ListableChildren(*this)) {
        auto* item = new CKTWindowsNavigatorItem;
        item->hWnd = child->GetSafeHwnd();
        int flags = 0;
        child->GetDocumentInfo(item->label, item->path, item->icon, flags);
        list.AddTail(item);
    }
}

// ---- tabbed documents -------------------------------------------------------------------------------------

CKTMDIChildWnd* CKTMDIFrameWnd::CreateTabbedDocument(CKTDockingControlBar* pane)
{
    if (pane == nullptr || pane->GetSafeHwnd() == nullptr) return nullptr;
    CKTMDIChildWnd* child = pane->CreateTabbedDocumentFrame();
    if (child == nullptr) return nullptr;
    CString text;
    pane->GetWindowText(text);
    const HICON icon = reinterpret_cast<HICON>(pane->SendMessage(WM_GETICON, ICON_SMALL, 0));
    // The pane's icon is part of the window class, so the class is registered after asking the
    // pane for it.
    LPCSTR className = AfxRegisterWndClass(CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), icon);
    const DWORD style = IsMDITabbedGroup() ? kGroupDocumentStyle : kDocumentStyle;
    // A child that cannot be made deletes itself; the pane stays where it was.
    if (!child->Create(className, text, style, CFrameWnd::rectDefault, this)) return nullptr;
    child->SetTitle(text);
    child->SetWindowText(text);
    // The pane moves in last, once the child window exists and has its title.
    child->HostPane(pane);
    return child;
}

BOOL CKTMDIFrameWnd::RestoreTabbedDocument(CKTMDIChildWnd* child)
{
    CKTDockingControlBar* pane = child != nullptr ? child->GetHostedPane() : nullptr;
    if (pane == nullptr) return FALSE;
    // The pane must leave before the close: WM_CLOSE is sent, not posted, and would otherwise
    // reach a child still hosting it.
    pane->DockBackFromTabbedDocument();
    child->SendMessage(WM_CLOSE);
    return TRUE;
}

BOOL CKTMDIFrameWnd::OnShowMDITabContextMenu(CPoint point, DWORD flags, BOOL)
{
    if ((flags & kTabbedDocumentFlag) == 0 || g_pContextMenuManager == nullptr) return FALSE;
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuA(menu, MF_STRING | MF_CHECKED, kTabbedDocumentCommand, KTLoadToolkitString(kTabbedDocumentText));
    // The frame may be destroyed while the menu is open, so it is tracked weakly and checked
    // before any member is used again.
    const CWeakWnd self(this);
    const UINT chosen = g_pContextMenuManager->TrackPopupMenu(menu, point.x, point.y, this);
    ::DestroyMenu(menu);
    if (chosen == kTabbedDocumentCommand && self.IsAlive())
        RestoreTabbedDocument(dynamic_cast<CKTMDIChildWnd*>(MDIGetActive()));
    // The request counts as handled even if the menu was dismissed without a choice.
    return TRUE;
}
