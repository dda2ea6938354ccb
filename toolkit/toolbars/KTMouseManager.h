// Commands the user assigns to the double click of each kind of view. Views
// are known by an id, a display name and an icon id; the assignments are
// stored in the registry value "Mouse" (the map's archive image: a 32-bit
// count, then each view id with its command). At most one manager exists:
// it publishes itself as g_pMouseManager while it lives, and the workspace
// then loads and saves it and asks it for a view's command.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/CString.h"
#include "platform/mfc/List.h"
#include "platform/mfc/Map.h"

class CKTMouseManager : public CObject {
    DECLARE_DYNAMIC(CKTMouseManager)
public:
    CKTMouseManager();
    ~CKTMouseManager() override;
    CKTMouseManager(const CKTMouseManager&) = delete;
    CKTMouseManager& operator=(const CKTMouseManager&) = delete;

    // Makes a view known by name, with its icon; a name given again takes
    // the new id.
    void AddView(int viewId, LPCSTR name, UINT iconId = 0);
    // 0 when none is assigned.
    UINT CommandForView(int viewId) const;
    // 0 when the view has no icon.
    UINT ViewIconId(int viewId) const;
    // -1 when the name is unknown.
    int ViewIdByName(LPCSTR name) const;
    // Empties the list and fills it with every view name.
    void GetViewNames(CStringList& names) const;
    // Command 0 removes the assignment.
    void SetCommandForView(int viewId, UINT command);

    // The section "RUDMouseManager" below the profile path (the path itself
    // when one is given). Restoring replaces every assignment; a missing or
    // damaged value answers FALSE (a damaged one keeps what was read).
    BOOL RestoreState(LPCSTR profile);
    BOOL StoreState(LPCSTR profile);

    // The command map: count, then the pairs. A negative count is damage.
    void Serialize(CArchive& archive) override;

private:
    CMap<CString, const CString&, int, int> m_viewsByName;
    CMap<int, int, UINT, UINT> m_commandsByView;
    CMap<int, int, UINT, UINT> m_iconsByView;
};

// The process's mouse manager, or null.
extern CKTMouseManager* g_pMouseManager;
