/*
 * Turns a borrowed system menu handle into a button with a popup. CreateMenu builds a new menu
 * from the handle's current items on each call, OnAfterCreatePopupMenu points the popup's messages
 * at the active child, and OnDblClk bypasses the menu and sends the close command itself. Both of
 * the latter look the child up at that moment and keep no pointer to it. Copies of the button
 * share the same menu and icon handles.
 */
#include "toolkit/toolbars/KTToolbarSystemMenuButton.h"

#include <algorithm>

#include "platform/afxframe/CMDIChildWnd.h"
#include "platform/gdi/Icon.h"
#include "platform/user/Menu.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/toolbars/KTActiveMdiChild.h"
#include "toolkit/toolbars/KTDowncast.h"
#include "toolkit/toolbars/KTPopupMenu.h"
#include "toolkit/toolbars/KTToolBarClass.h"

IMPLEMENT_SERIAL(CKTToolbarSystemMenuButton, CKTToolbarMenuButton, 1)

CKTToolbarSystemMenuButton::CKTToolbarSystemMenuButton(HMENU systemMenu, HICON icon)
    : m_icon(icon), m_systemMenu(systemMenu)
{
}

void CKTToolbarSystemMenuButton::CopyFrom(const CKTToolbarButton& other)
{
    CKTToolbarMenuButton::CopyFrom(other);
    if (const auto* system = dynamic_cast<const CKTToolbarSystemMenuButton*>(&other)) {
        m_icon = system->m_icon;
        m_systemMenu = system->m_systemMenu;
    }
}

void CKTToolbarSystemMenuButton::CreateFromMenu(HMENU menu)
{
    m_systemMenu = menu;
}

HMENU CKTToolbarSystemMenuButton::CreateMenu() const
{
    // The menu can be destroyed by its owner while the handle is still kept here, hence the IsMenu
    // test.
    if (m_systemMenu == nullptr || !::IsMenu(m_systemMenu)) return nullptr;
    HMENU menu = ::CreatePopupMenu();
    const int count = ::GetMenuItemCount(m_systemMenu);
    for (int position = 0; position < count; ++position) {
        const UINT state = ::GetMenuState(m_systemMenu, UINT(position), MF_BYPOSITION);
        if ((state & MF_SEPARATOR) != 0) {
            ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        // Room for 255 characters and the terminator; a longer item text is cut.
        char text[256] = {};
        ::GetMenuStringA(m_systemMenu, UINT(position), text, int(sizeof text), MF_BYPOSITION);
        const UINT id = ::GetMenuItemID(m_systemMenu, position);
        ::AppendMenuA(menu, MF_STRING | (state & (MF_CHECKED | MF_DISABLED | MF_GRAYED)), id, text);
    }
    return menu;
}

SIZE CKTToolbarSystemMenuButton::CalcSize(CDC* /*dc*/, const CSize& defaultSize, BOOL horizontal)
{
    m_bHorz = horizontal;
    const HWND window = m_pWndParent != nullptr ? m_pWndParent->GetSafeHwnd() : nullptr;
    return CSize(KTGetGlobalUtils().GetSystemMetricsForWindow(window, SM_CXMENUSIZE), defaultSize.cy);
}

void CKTToolbarSystemMenuButton::Paint(CDC* dc, const CRect& rect, CKTToolBarImages* images, BOOL horizontal,
                                       BOOL customizing, BOOL highlighted, BOOL drawBorder, BOOL grayDisabledButtons)
{
    if (m_icon == nullptr) {
        CKTToolbarMenuButton::Paint(dc, rect, images, horizontal, customizing, highlighted, drawBorder,
                                    grayDisabledButtons);
        return;
    }
    if (dc == nullptr) return;
    const HWND window = m_pWndParent != nullptr ? m_pWndParent->GetSafeHwnd() : nullptr;
    const CKTGlobalUtils& utils = KTGetGlobalUtils();
    // With a 16 pixel small icon and a 19 pixel menu button the smaller value, 16, is used; in a
    // 22 pixel high rectangle the icon then starts (22 - 16) / 2 = 3 pixels down.
    const CSize size(std::min(utils.GetSystemMetricsForWindow(window, SM_CXSMICON),
                              utils.GetSystemMetricsForWindow(window, SM_CXMENUSIZE)),
                     std::min(utils.GetSystemMetricsForWindow(window, SM_CYSMICON),
                              utils.GetSystemMetricsForWindow(window, SM_CYMENUSIZE)));
    ::DrawIconEx(dc->GetSafeHdc(), rect.left, rect.top + (rect.Height() - size.cy) / 2, m_icon, size.cx, size.cy, 0,
                 nullptr, DI_NORMAL);
}

void CKTToolbarSystemMenuButton::OnAfterCreatePopupMenu()
{
    CKTPopupMenu* popup = GetPopupMenu();
    CMDIChildWnd* child = ActiveChild();
    if (popup != nullptr && child != nullptr) popup->SetMessageWnd(child);
}

CMDIChildWnd* CKTToolbarSystemMenuButton::ActiveChild() const { return KTActiveMdiChild(m_pWndParent); }

void CKTToolbarSystemMenuButton::OnDblClk(CWnd* /*window*/)
{
    if (KTToolBarClass::IsCustomizeMode()) return;
    // The first click of the pair may have opened the popup, so it is closed before the child goes
    // away.
    if (CKTPopupMenu* popup = GetPopupMenu()) CKTPopupMenu::CloseMenu(popup, FALSE);
    CMDIChildWnd* child = ActiveChild();
    if (child == nullptr || child->GetSafeHwnd() == nullptr) return;
    HMENU childMenu = ::GetSystemMenu(child->GetSafeHwnd(), FALSE);
    if (childMenu != nullptr) {
        const UINT state = ::GetMenuState(childMenu, SC_CLOSE, MF_BYCOMMAND);
        // UINT(-1) means the menu has no close item. It has all bits set and would pass for
        // greyed, so it is ruled out first; the close is then still sent.
        if (state != UINT(-1) && (state & (MF_GRAYED | MF_DISABLED)) != 0) return;
    }
    // The call returns after the child has handled the command and perhaps been destroyed, so
    // child must not be used after it.
    child->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
}
