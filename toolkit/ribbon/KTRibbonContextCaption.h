// The band above the tabs of a context category: the context's name in the
// context's colour. Categories of one context share it.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonContextCaption : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonContextCaption)
public:
    CKTRibbonContextCaption() = default;
    CKTRibbonContextCaption(LPCSTR text, UINT contextId, int color);

    UINT GetContextID() const { return m_nContextID; }
    // Colour index 1-7; anything else has no colour.
    int GetColor() const { return m_nColor; }
    // The x of the band's right edge, 0 when it has none.
    int GetRightTabX() const { return m_nRightTabX; }
    // The bar's category tab area.
    const CRect& GetTabsArea() const { return m_rectTabs; }

    UINT m_nContextID = 0;
    int m_nColor = 0;
    int m_nRightTabX = 0;
    CRect m_rectTabs;
};
