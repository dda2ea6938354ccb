// The themed tab row of a property sheet: tabs whose activation switches the
// sheet's pages (through a transition when the sheet has one). The sheet
// places the pages itself; the tab window neither sizes nor destroys them
// (the sheet turns those options of the tab window off).
// Thread contract: user-interface thread only.
#pragma once

#include <afx.h>

#include "toolkit/docking/KTTabWnd.h"

class CKTPropertySheet;

class CKTPropSheetTab : public CKTTabWnd {
    DECLARE_DYNAMIC(CKTPropSheetTab)

public:
    CKTPropSheetTab() = default;

    BOOL ActivateTab(int tab) override;
    // Activates the active tab again.
    void ReactivateActiveTab();

    CKTPropertySheet* m_pSheet = nullptr;  // null until the sheet makes the tab window
    BOOL m_bBottomButtons = FALSE;         // the buttons style sits at the bottom of the sheet
};
