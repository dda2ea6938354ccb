// The empty, hidden bar of a dialog popup: it measures at least as wide as
// the dialog the popup shows.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTPopupMenuBar.h"

class CKTDlgPopupMenuBar : public CKTPopupMenuBar {
    DECLARE_DYNAMIC(CKTDlgPopupMenuBar)
public:
    CSize CalcSize() override;
    CSize GetEmptyMenuSize() const override { return CSize(0, 0); }

    int m_nContentWidth = 0;  // the dialog's width
};
