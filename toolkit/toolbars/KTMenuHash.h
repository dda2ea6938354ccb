// Customised menu bars kept between the moments a popup shows them: one
// temporary file per menu handle (prefix "RUD" in the user's temporary
// folder, deleted by the system when its handle closes) holding the bar's
// archived buttons. One instance serves the process (TheMenuHash); the
// toolkit's clean-up closes every file.
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "platform/mfc/Map.h"

class CKTToolBar;

class CKTMenuHash : public CObject {
    DECLARE_DYNAMIC(CKTMenuHash)
public:
    CKTMenuHash() = default;
    ~CKTMenuHash() override;
    CKTMenuHash(const CKTMenuHash&) = delete;
    CKTMenuHash& operator=(const CKTMenuHash&) = delete;

    // Archives the bar into a new file kept for the menu. The new file is
    // complete before the old one closes: a failed save keeps the menu's
    // previous customisation. FALSE for a bar without buttons.
    BOOL SaveMenuBar(HMENU menu, CKTToolBar* bar);
    // The kept buttons of the menu replace the bar's; FALSE when none are
    // kept or they cannot be read.
    BOOL LoadMenuBar(HMENU menu, CKTToolBar* bar);
    // Forgets the menu's file (the system deletes it); FALSE when none.
    BOOL RemoveMenu(HMENU menu);
    void CloseAllHandles();

    BOOL IsSaved(HMENU menu) const;
    // Set while a bar is archived into or out of a file.
    BOOL IsInProgress() const { return m_inProgress; }

private:
    CMap<HMENU, HMENU, HANDLE, HANDLE> m_files;
    BOOL m_inProgress = FALSE;
};

CKTMenuHash& TheMenuHash();
