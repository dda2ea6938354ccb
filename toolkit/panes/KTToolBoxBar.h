// The Outlook-style bar inside a toolbox: its pages are the toolbox's pages,
// and its scroll arrows scroll the active page by rows.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/panes/KTOutlookBar.h"

class CKTToolBox;

class CKTToolBoxBar : public CKTOutlookBar {
    DECLARE_SERIAL(CKTToolBoxBar)
public:
    CKTToolBoxBar() = default;
    // 0 up, 1 down: the active page scrolls one row.
    void ScrollActivePage(int direction) override;
    // The arrows follow the newly active page's rows.
    void OnPageActivated(int page) override;

protected:
    CKTToolBox* ParentToolBox() const;
    void OnContextMenu(CWnd* window, CPoint point);
    DECLARE_MESSAGE_MAP()
};
