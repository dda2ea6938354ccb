/*
 * Walks a popup menu depth first and lets the command target update each command item; with a null
 * target or menu nothing happens.
 */
#include "ui/panes/PopupMenuState.h"

#include "platform/afxwin/CCmdUI.h"
#include "platform/afxwin/CMenu.h"

namespace {

constexpr int kMaxMenuDepth = 4;  // menus of the panes nest one level

void UpdateLevel(CCmdTarget* target, CMenu* popup, int depth)
{
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = static_cast<UINT>(popup->GetMenuItemCount());
    for (UINT index = 0; index < state.m_nIndexMax; ++index) {
        state.m_nIndex = index;
        state.m_nID = popup->GetMenuItemID(static_cast<int>(index));
        // GetMenuItemID gives -1 for an item that opens a sub-menu and 0 for a separator, which
        // neither branch touches.
        if (state.m_nID == UINT(-1)) {
            CMenu* sub = popup->GetSubMenu(static_cast<int>(index));
            if (sub != nullptr && depth < kMaxMenuDepth)
                UpdateLevel(target, sub, depth + 1);
        } else if (state.m_nID != 0) {
            // FALSE keeps an item that has no handler from being greyed.
            state.DoUpdate(target, FALSE);
        }
    }
}

}  // namespace

void UpdatePopupMenuState(CCmdTarget* target, CMenu* popup)
{
    if (target != nullptr && popup != nullptr)
        UpdateLevel(target, popup, 0);
}
