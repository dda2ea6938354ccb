// The tab list menu and the busy animation of a tab window.
#include <map>

#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTContextMenuManager.h"
#include "toolkit/toolbars/KTMenuOptions.h"

namespace {

// Icons of the tab list menu's items, by command, while the menu is open.
std::map<UINT, HICON>& MenuIcons()
{
    // One map serves the whole process, so it holds the icons of a single open menu at a time.
    // ShowTabsListMenu fills it before the menu opens and empties it afterwards.
    static std::map<UINT, HICON> icons;
    return icons;
}

// The window's own small icon comes first, then the one of its window class. Null means that
// neither has one.
HICON IconOfWindow(CWnd* window)
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return nullptr;
    auto icon = reinterpret_cast<HICON>(window->SendMessage(WM_GETICON, ICON_SMALL, 0));
    if (icon == nullptr) icon = reinterpret_cast<HICON>(::GetClassLongPtrA(window->GetSafeHwnd(), GCLP_HICONSM));
    return icon;
}

}  // namespace

// Hidden tabs, new-tab placeholders and tabs not listed in menus are left out. The caller owns the
// returned menu and has to destroy it.
HMENU CKTTabWnd::CreateTabsListMenu() const
{
    HMENU menu = ::CreatePopupMenu();
    if (menu == nullptr) return nullptr;
    std::vector<CString> keys;  // upper-cased labels of the items, in menu order
    for (int tab = 0; tab < GetTabsNum(); ++tab) {
        const CKTTabInfo* info = m_tabs[tab];
        if (!info->m_visible || info->m_newTabPseudoTab || !IsTabListedInMenu(tab)) continue;
        const CString text = KTMenuOptions::MenuItemText(info->m_label);
        CString key = info->m_label;
        key.MakeUpper();
        // Insertion sort by upper-cased label. With keys A and C present, B stops at C and goes in
        // at position 1. The <= puts equal labels after each other in tab order.
        size_t position = 0;
        while (position < keys.size() && keys[position].Compare(key) <= 0) ++position;
        const UINT flags = MF_BYPOSITION | MF_STRING | (IsTabDisabledInMenu(tab) ? MF_DISABLED : 0);
        // Commands count down from kFirstMenuCommand, so tab 3 gets kFirstMenuCommand - 3. The
        // same subtraction turns a command back into its tab, whatever place sorting gave the
        // item.
        const UINT command = static_cast<UINT>(kFirstMenuCommand - tab);
        if (position == keys.size()) ::AppendMenu(menu, flags & ~MF_BYPOSITION, command, text);
        else ::InsertMenu(menu, static_cast<UINT>(position), flags, command, text);
        keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(position), key);
    }
    return menu;
}

void CKTTabWnd::ShowTabsListMenu(CPoint point)
{
    HMENU menu = CreateTabsListMenu();
    if (menu == nullptr) return;
    for (int item = 0; item < ::GetMenuItemCount(menu); ++item) {
        const UINT command = ::GetMenuItemID(menu, item);
        MenuIcons()[command] = IconOfWindow(GetTabWnd(kFirstMenuCommand - static_cast<int>(command)));
    }
    // Keep the handle in a local: messages handled while the menu is open can destroy this window,
    // and then no member may be read.
    const HWND self = GetSafeHwnd();
    int chosen = 0;
    if (g_pContextMenuManager != nullptr) {
        chosen = static_cast<int>(g_pContextMenuManager->TrackPopupMenu(menu, point.x, point.y, this));
    } else {
        chosen = ::TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, self, nullptr);
    }
    ::DestroyMenu(menu);
    // Emptied before the window check, so no icon handles stay behind when the window is gone.
    MenuIcons().clear();
    // The menu may have outlived the window.
    if (!::IsWindow(self)) return;
    // A dismissed menu gives 0, which maps to tab kFirstMenuCommand and is dropped by the count
    // check unless there are more tabs than that.
    const int tab = kFirstMenuCommand - chosen;
    if (chosen <= kFirstMenuCommand && tab < GetTabsNum()) ActivateTab(tab);
}

// Returns an icon handle, and null for an unknown command or while no menu is open.
HICON CKTTabWnd::WindowForTabsMenuItem(UINT command)
{
    const auto found = MenuIcons().find(command);
    return found != MenuIcons().end() ? found->second : nullptr;
}

// ---- busy animation ----

BOOL CKTTabWnd::StartTabAnimation(int tab, BOOL redraw)
{
    const int frames = m_imageList != nullptr ? ::ImageList_GetImageCount(m_imageList) : 0;
    if (frames <= 0 || !IsValidTab(tab) || m_tabs[tab]->m_animationFrame >= 0) return FALSE;
    m_tabs[tab]->m_animationFrame = 0;
    // One timer drives every animating tab. The count starts it with the first tab, and
    // StopTabAnimation kills it with the last.
    if (m_animatingTabs++ == 0) SetTimer(kAnimationTimer, m_animationPeriod, nullptr);
    if (redraw) InvalidateRect(&m_tabs[tab]->m_rect);
    return TRUE;
}

void CKTTabWnd::StopTabAnimation(int tab, BOOL redraw)
{
    if (!IsValidTab(tab) || m_tabs[tab]->m_animationFrame < 0) return;
    m_tabs[tab]->m_animationFrame = -1;
    if (--m_animatingTabs == 0) KillTimer(kAnimationTimer);
    if (redraw) InvalidateRect(&m_tabs[tab]->m_rect);
}

BOOL CKTTabWnd::IsTabAnimating(int tab) const { return IsValidTab(tab) && m_tabs[tab]->m_animationFrame >= 0; }

int CKTTabWnd::GetTabAnimationFrame(int tab) const { return IsValidTab(tab) ? m_tabs[tab]->m_animationFrame : -1; }

void CKTTabWnd::OnTimer(UINT_PTR id)
{
    if (id == kHighlightTimer) {
        OnHighlightTimer();
        return;
    }
    if (id != kAnimationTimer) {
        CKTBaseTabWnd::OnTimer(id);
        return;
    }
    const int frames = m_imageList != nullptr ? ::ImageList_GetImageCount(m_imageList) : 0;
    for (CKTTabInfo* info : m_tabs) {
        if (info->m_animationFrame < 0) continue;
        // The frame wraps around: with 4 images, 3 is followed by 0. If the image list has become
        // empty, frame 0 keeps the tab marked as animating without dividing by zero.
        info->m_animationFrame = frames > 0 ? (info->m_animationFrame + 1) % frames : 0;
        InvalidateRect(&info->m_rect);
    }
}
