// The application's context menus, registered by name and resource id; the
// manager owns their menu handles (the first sub-menu of each is what is
// shown) and the flags that govern a tracked menu. At most one exists: it
// publishes itself as g_pContextMenuManager while it lives, and the
// workspace creates and deletes it through its hooks.
// Showing and modal tracking run through the popup menu window.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include <utility>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/mfc/List.h"
#include "platform/mfc/Map.h"

class CKTPopupMenu;
class CKTToolBar;
class CWnd;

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

    // Shows the menu at the screen point for the owner; the manager keeps
    // the handle. The commands go to the owner itself with ownMessage, else
    // to its top-level window. Null when no popup was made.
    virtual CKTPopupMenu* ShowPopupMenuHandle(HMENU menu, int x, int y, CWnd* owner, BOOL ownMessage = FALSE,
                                              BOOL autoDestroy = TRUE, BOOL rightAlign = FALSE);
    // The first sub-menu of a registered menu; (-1, -1) with an owner: its
    // client origin + (5, 5). FALSE for an unknown id or no popup.
    virtual BOOL ShowPopupMenu(UINT resourceId, int x, int y, CWnd* owner, BOOL ownMessage = FALSE,
                               BOOL rightAlign = FALSE);
    // Shows the menu and waits for the user's choice: the command, or 0.
    // WM_QUIT ends it like any other exit (the popup closed, the flags
    // cleared) and is posted again.
    virtual UINT TrackPopupMenu(HMENU menu, int x, int y, CWnd* owner, BOOL rightAlign = FALSE);

    // Customised context menus: each stored as a toolbar state (bar id 0,
    // second number the menu id) under the section path. Loading keeps each
    // customised menu in the menu hash, where popups of it find it; saving
    // writes only menus that were customised. FALSE at the first menu that
    // cannot be built or saved.
    virtual BOOL LoadState(LPCSTR profile = nullptr);
    virtual BOOL SaveState(LPCSTR profile = nullptr);
    // Every customisation is dropped (keys written before stay). TRUE.
    virtual BOOL ResetState();
    // Keeps copies of the bar's original items for the menu (none: forgets
    // them), and gives a bar copies of the kept ones.
    void StoreOriginalItems(UINT resourceId, const CKTToolBar& bar);
    void ApplyOriginalItems(UINT resourceId, CKTToolBar& bar) const;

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
    // Each registered menu's id and the sub-menu it shows.
    std::vector<std::pair<UINT, HMENU>> ShownMenus() const;
    void DeleteOriginalItems(UINT resourceId);
    void DeleteAllOriginalItems();

    CMap<UINT, UINT, HMENU, HMENU> m_menusById;
    CMap<CString, const CString&, HMENU, HMENU> m_menusByName;
    CMap<UINT, UINT, CObList*, CObList*> m_originalItems;
    UINT m_result = 0;
    BOOL m_tracking = FALSE;
    BOOL m_trackCreation = FALSE;
    BOOL m_keepActiveMenu = FALSE;
    BOOL m_closeOnRightPress = FALSE;
    BOOL m_watchOwner = FALSE;
    BOOL m_cancelRequested = FALSE;
    BOOL m_ownerImages = FALSE;
};
