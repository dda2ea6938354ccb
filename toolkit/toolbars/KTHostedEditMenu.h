// The context menu an edit hosted in a toolbar button shows on a right
// click when its button names a menu resource: the resource's first
// sub-menu, through the context menu manager when there is one.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <map>
#include <utility>

#include "platform/afxwin/CWnd.h"
#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/toolbars/KTContextMenuManager.h"

// The menu of the resource in the current resource module; loaded once and
// kept, as a popup shown from it may outlive the right click.
inline HMENU KTHostedEditMenuResource(UINT menuId)
{
    static std::map<std::pair<HINSTANCE, UINT>, HMENU> loaded;
    const auto key = std::make_pair(AfxGetResourceHandle(), menuId);
    auto found = loaded.find(key);
    if (found != loaded.end() && ::IsMenu(found->second)) return found->second;
    HMENU menu = ::LoadMenuA(key.first, MAKEINTRESOURCEA(menuId));
    if (menu != nullptr) loaded[key] = menu;
    return menu;
}

// Shows the menu for a WM_CONTEXTMENU of the edit (lParam the screen point,
// (-1, -1) from the keyboard); FALSE when the button names no menu or the
// menu cannot be loaded, and the edit's own menu is then the one to show.
inline BOOL KTShowHostedEditMenu(CWnd& edit, UINT menuId, LPARAM point)
{
    if (menuId == 0 || edit.GetSafeHwnd() == nullptr) return FALSE;
    HMENU menu = KTHostedEditMenuResource(menuId);
    HMENU sub = menu != nullptr ? ::GetSubMenu(menu, 0) : nullptr;
    if (sub == nullptr) return FALSE;
    CPoint at(short(LOWORD(point)), short(HIWORD(point)));
    if (at == CPoint(-1, -1)) {
        CRect window;
        edit.GetWindowRect(window);
        at = window.TopLeft();
    }
    CWnd* owner = edit.GetParent() != nullptr ? edit.GetParent() : &edit;
    // The button's menu is the one shown, whatever becomes of it: never the edit's own as well.
    if (g_pContextMenuManager != nullptr)
        g_pContextMenuManager->ShowPopupMenuHandle(sub, at.x, at.y, owner);
    else
        ::TrackPopupMenu(sub, TPM_CENTERALIGN, at.x, at.y, 0, owner->GetSafeHwnd(), nullptr);
    return TRUE;
}
