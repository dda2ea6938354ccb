// A ribbon category (one page of the bar) as the look sees it.
#pragma once

#include "platform/afxwin/CWnd.h"
#include "platform/mfc/Object.h"
#include "toolkit/ribbon/KTRibbonBar.h"

class CKTRibbonCategory : public CObject {
public:
    CKTRibbonCategory() = default;

    const CRect& GetTabRect() const { return m_rectTab; }
    // Context colour index 1-7 of a context category, 0 for none.
    int GetContextColor() const { return m_nContextColor; }
    CKTRibbonBar* GetParentRibbonBar() const { return dynamic_cast<CKTRibbonBar*>(m_pParentWnd); }
    // The window the page is painted for: its bar, or for a while the popup
    // of a floating panel.
    CWnd* GetParentWnd() const { return m_pParentWnd; }
    void SetParentWnd(CWnd* window) { m_pParentWnd = window; }
    BOOL IsDroppedDown() const { return m_bDroppedDown; }

    CRect m_rectTab;
    int m_nContextColor = 0;
    CWnd* m_pParentWnd = nullptr;
    BOOL m_bDroppedDown = FALSE;
};
