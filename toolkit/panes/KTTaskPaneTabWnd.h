// The tasks pane's tab strip: one tab per page, each tab's window the pane
// itself, so the strip only selects pages (selector mode).
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/docking/KTTabWnd.h"

class CKTTaskPaneTabWnd : public CKTTabWnd {
    DECLARE_DYNCREATE(CKTTaskPaneTabWnd)
public:
    CKTTaskPaneTabWnd();
    // One child per tab.
    HRESULT get_accChildCount(long* count) override;
};
