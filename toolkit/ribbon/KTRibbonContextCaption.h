// The band above the tabs of a context category: the context's name in the
// context's colour. Categories of one context share it.
#pragma once

#include <vector>

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonBar;
class CKTRibbonCategory;

class CKTRibbonContextCaption : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonContextCaption)
public:
    CKTRibbonContextCaption() = default;
    CKTRibbonContextCaption(LPCSTR text, UINT contextId, int color);

    UINT GetContextID() const { return m_nContextID; }
    // Activates the first category of the context, unless one of its
    // categories is active on an expanded ribbon.
    void OnClick(CPoint point) override;
    // The look's band and the name over it in the colour the look gives,
    // half a tab margin in (on glass under the composed caption); nothing
    // while the band has no room.
    void OnDraw(CDC* dc) override;

    // ---- accessibility: a push button whose children are its context's tabs ----
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;
    HRESULT get_accChildCount(long* count) override;
    HRESULT get_accChild(VARIANT child, IDispatch** object) override;
    // Between its tabs; past the first or last to the neighbouring caption,
    // the quick access toolbar, the application button or the tabs group.
    HRESULT accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT get_accParent(IDispatch** parent) override;
    // The tab of the k-th category (0: the first) does its default action.
    HRESULT accDoDefaultAction(VARIANT child) override;
    // The bar's categories of this context, in tab order.
    std::vector<CKTRibbonCategory*> ContextCategories() const;
    // Colour index 1-7; anything else has no colour.
    int GetColor() const { return m_nColor; }
    // The right edge of the context's last tab; -1 until laid out, or when that tab is cut.
    int GetRightTabX() const { return m_nRightTabX; }
    // The context's tabs below the band (set by the bar's layout).
    const CRect& GetTabsArea() const { return m_rectTabs; }

    UINT m_nContextID = 0;
    int m_nColor = 0;
    int m_nRightTabX = -1;
    CRect m_rectTabs;

protected:
    CKTRibbonBar* Bar() const;
    // The visible caption before (step -1) or after (step 1) this one; null at the ends.
    CKTRibbonContextCaption* Neighbour(int step) const;
};
