// The band above the tabs of a context category.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonContextCaption : public CKTRibbonButton {
public:
    // Colour index 1-7; anything else has no colour.
    int GetColor() const { return m_nColor; }
    // The x of the band's right edge, 0 when it has none.
    int GetRightTabX() const { return m_nRightTabX; }
    // The bar's category tab area.
    const CRect& GetTabsArea() const { return m_rectTabs; }

    int m_nColor = 0;
    int m_nRightTabX = 0;
    CRect m_rectTabs;
};
