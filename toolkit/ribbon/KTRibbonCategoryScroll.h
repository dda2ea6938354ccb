// The scroll button at either end of a category page too narrow for its
// panels: held down it repeats its scroll; in the simplified ribbon the
// right one is the "More commands" button.
#pragma once

#include "toolkit/ribbon/KTRibbonButton.h"

class CKTRibbonCategoryScroll : public CKTRibbonButton {
    DECLARE_DYNCREATE(CKTRibbonCategoryScroll)
public:
    CKTRibbonCategoryScroll() = default;

    // Scrolls towards the start (left, or up for a vertical scroller).
    BOOL IsLeftScroll() const { return m_bIsLeft; }
    BOOL IsVertical() const { return m_bVertical; }

    // Repeats while held, outside the simplified ribbon.
    BOOL QueryAutoRepeat(int& delay) override;
    BOOL OnAutoRepeat() override;
    void OnClick(CPoint point) override;
    // The highlight follows the pointer over the rectangle.
    void OnMouseMove(CPoint point) override;
    void OnDraw(CDC* dc) override;
    void CopyFrom(const CKTBaseRibbonElement& other) override;
    void FillAccessibilityData(CWnd* host, CKTAccessibilityData& data) override;

    BOOL m_bIsLeft = TRUE;
    BOOL m_bVertical = FALSE;

protected:
    // One step of the category's scrolling; FALSE when nothing moved.
    BOOL Scroll();
};
