// The bar of a column filter popup: at least its minimum width, and no
// room at all when the popup has no menu items.
// Thread contract: user-interface thread only.
#pragma once

#include "toolkit/toolbars/KTPopupMenuBar.h"

class CKTGridFilterPopupMenuBar : public CKTPopupMenuBar {
public:
    CSize CalcSize() override;
    CSize GetEmptyMenuSize() const override { return CSize(0, 0); }
    int m_nMinWidth = 0;
};
