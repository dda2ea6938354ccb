/*
 * Applies an update handler's decisions to a menu item or a window, and settles the state of items
 * for which no handler called Enable. DoUpdate clears m_bEnableChanged, routes the update through
 * the target and reads the flag back. The setters work on m_pMenu by position when it is set and
 * otherwise on m_pOther.
 */
#include "platform/afxwin/CCmdUI.h"

#include "platform/afxwin/CMenu.h"
#include "platform/afxwin/CWnd.h"

#ifndef DLGC_BUTTON
#define DLGC_BUTTON 0x2000u
#endif
#ifndef BM_SETCHECK
#define BM_SETCHECK 0x00F1u
#endif

namespace {

// The next visible, enabled tab stop among the window's siblings, wrapping.
HWND NextTabStop(HWND window)
{
    HWND sibling = window;
    for (int guard = 0; guard < 4096; ++guard) {
        sibling = ::GetWindow(sibling, GW_HWNDNEXT);
        // Past the last sibling the search restarts at the first: from C in A, B, C it tries A,
        // then B. Coming back to the start means there is no other candidate. The guard bounds the
        // walk if the list never leads back.
        if (!sibling)
            sibling = ::GetWindow(window, GW_HWNDFIRST);
        if (!sibling || sibling == window)
            return nullptr;
        const LONG style = ::GetWindowLongA(sibling, GWL_STYLE);
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED))
            return sibling;
    }
    return nullptr;
}

bool IsButton(HWND window)
{
    return (::SendMessageA(window, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) != 0;
}

}  // namespace

void CCmdUI::Enable(BOOL on)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;  // a sub-menu's item is left alone
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther && m_pOther->m_hWnd) {
        // Disabling the window that has the focus moves the focus on first.
        if (!on && ::GetFocus() == m_pOther->m_hWnd) {
            HWND next = NextTabStop(m_pOther->m_hWnd);
            ::SetFocus(next ? next : ::GetParent(m_pOther->m_hWnd));
        }
        m_pOther->EnableWindow(on);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther && m_pOther->m_hWnd && IsButton(m_pOther->m_hWnd)) {
        m_pOther->SendMessage(BM_SETCHECK, WPARAM(check));
    }
}

void CCmdUI::SetRadio(BOOL on)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        MENUITEMINFOA info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE;
        // The type is read first so that only the radio bit changes and the item's other type bits
        // survive.
        if (::GetMenuItemInfoA(m_pMenu->m_hMenu, m_nIndex, TRUE, &info)) {
            info.fType = on ? (info.fType | MFT_RADIOCHECK) : (info.fType & ~MFT_RADIOCHECK);
            ::SetMenuItemInfoA(m_pMenu->m_hMenu, m_nIndex, TRUE, &info);
        }
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_CHECKED : MF_UNCHECKED));
    } else {
        SetCheck(on ? 1 : 0);
    }
}

void CCmdUI::SetText(LPCSTR text)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        // ModifyMenu replaces the item's flags along with its text, so the grayed, disabled and
        // checked bits are read and passed back in.
        const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, text);
    } else if (m_pOther && m_pOther->m_hWnd) {
        CString current;
        m_pOther->GetWindowText(current);
        // Unchanged text is not set again, which spares a repaint on repeated updates.
        if (current != text)
            m_pOther->SetWindowText(text);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE;  // separators and invalid ids
    m_bEnableChanged = FALSE;
    const BOOL routed = target->OnCmdMsg(m_nID, int(CN_UPDATE_COMMAND_UI), this, nullptr);
    if (disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        // With a handler info passed, OnCmdMsg only looks for a command handler and runs nothing;
        // its answer becomes the enabled state.
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return routed;
}

void CTestCmdUI::Enable(BOOL on)
{
    m_bEnabled = on;
    // Tells DoUpdate that a handler has decided, so its fallback does not overwrite m_bEnabled.
    m_bEnableChanged = TRUE;
}
