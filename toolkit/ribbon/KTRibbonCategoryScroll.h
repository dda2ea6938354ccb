// The scroll button at either end of a category page too narrow for its panels.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonCategoryScroll : public CKTRibbonButton {
public:
    // Scrolls towards the start (left, or up for a vertical scroller).
    BOOL IsLeftScroll() const { return m_bIsLeft; }
    BOOL IsVertical() const { return m_bVertical; }

    BOOL m_bIsLeft = TRUE;
    BOOL m_bVertical = FALSE;
};
