// The application's context menus, registered by name and resource id; the
// manager owns their menu handles (the first sub-menu of each is what is
// shown) and the flags that govern a tracked menu. At most one exists: it
// publishes itself as g_pContextMenuManager while it lives, and the
// workspace creates and deletes it through its hooks.
// Showing, tracking and the stored customisation come with the popup menu
// window.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/CString.h"
#include "platform/mfc/List.h"
#include "platform/mfc/Map.h"

class CKTContextMenuManager : public CObject {
    DECLARE_DYNAMIC(CKTContextMenuManager)
public:
    CKTContextMenuManager();
    ~CKTContextMenuManager() override;
    CKTContextMenuManager(const CKTContextMenuManager&) = delete;
    CKTContextMenuManager& operator=(const CKTContextMenuManager&) = delete;

    // Loads the menu resource and keeps its handle under both the name and
    // the id. FALSE, with nothing kept, when the resource does not load or
    // the name or id is already taken.
    BOOL AddMenu(LPCSTR name, UINT resourceId);
    // The same for a menu the caller built; the manager owns it on success.
    BOOL AddMenu(LPCSTR name, UINT resourceId, HMENU menu);

    // Null when unknown.
    HMENU GetMenuById(UINT resourceId) const;
    // Null when unknown; the id (when asked for) is 0 when no id maps to the
    // handle.
    HMENU GetMenuByName(LPCSTR name, UINT* resourceId = nullptr) const;
    // Empties the list and fills it with every registered name.
    void GetMenuNames(CStringList& names) const;

    // While a menu is tracked, asks the loop to close it.
    void SetPendingFlag();
    BOOL IsTracking() const { return m_tracking; }
    BOOL IsCancelRequested() const { return m_cancelRequested; }
    // The command chosen in the last tracked menu, 0 when none.
    UINT GetResult() const { return m_result; }

    // While set, showing a menu leaves the active popup open.
    void SetDontCloseActiveMenu(BOOL keep) { m_keepActiveMenu = keep; }
    BOOL GetDontCloseActiveMenu() const { return m_keepActiveMenu; }
    // A right press ends a tracked menu.
    void SetCloseOnRightPress(BOOL close) { m_closeOnRightPress = close; }
    BOOL GetCloseOnRightPress() const { return m_closeOnRightPress; }
    // A tracked menu ends when its owner window is destroyed.
    void SetWatchOwner(BOOL watch) { m_watchOwner = watch; }
    BOOL GetWatchOwner() const { return m_watchOwner; }
    // Menus shown for a breadcrumb use its image size.
    void SetUseOwnerImages(BOOL use) { m_ownerImages = use; }
    BOOL GetUseOwnerImages() const { return m_ownerImages; }

private:
    CMap<UINT, UINT, HMENU, HMENU> m_menusById;
    CMap<CString, const CString&, HMENU, HMENU> m_menusByName;
    CMap<UINT, UINT, CObList*, CObList*> m_originalItems;
    UINT m_result = 0;
    BOOL m_tracking = FALSE;
    BOOL m_keepActiveMenu = FALSE;
    BOOL m_closeOnRightPress = FALSE;
    BOOL m_watchOwner = FALSE;
    BOOL m_cancelRequested = FALSE;
    BOOL m_ownerImages = FALSE;
};
