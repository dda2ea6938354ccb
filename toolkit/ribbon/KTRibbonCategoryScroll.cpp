/*
 * Turns a click or an auto-repeat on the button into one scroll step of the parent category, or
 * into its menu in the simplified ribbon. Clicks and repeats both go through Scroll, so they share
 * its checks. An empty rectangle means the button is hidden: it then neither scrolls, lights up
 * nor draws.
 */
#include "toolkit/ribbon/KTRibbonCategoryScroll.h"

#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonCategoryScroll, CKTRibbonButton)

BOOL CKTRibbonCategoryScroll::QueryAutoRepeat(int&) { return !m_bSimplifiedMode; }

BOOL CKTRibbonCategoryScroll::Scroll()
{
    if (m_rect.IsRectEmpty() || m_pParentCategory == nullptr) return FALSE;
    // In the simplified ribbon the right button opens the "More commands" menu.
    if (m_bSimplifiedMode) return m_pParentCategory->ShowMoreCommandsMenu(CPoint(m_rect.left, m_rect.bottom + 1));
    return m_bVertical ? m_pParentCategory->ScrollVertical(m_bIsLeft, 0)
                       : m_pParentCategory->ScrollHorizontal(m_bIsLeft, 0);
}

BOOL CKTRibbonCategoryScroll::OnAutoRepeat() { return Scroll(); }

void CKTRibbonCategoryScroll::OnClick(CPoint) { Scroll(); }

void CKTRibbonCategoryScroll::OnMouseMove(CPoint point)
{
    // A hidden button loses its highlight without a redraw, since it has no area to paint.
    if (m_rect.IsRectEmpty()) {
        m_bIsHighlighted = FALSE;
        return;
    }
    const BOOL inside = m_rect.PtInRect(point) ? TRUE : FALSE;
    // Redraws only when the pointer crosses the edge, not on each move inside.
    if (inside == m_bIsHighlighted) return;
    m_bIsHighlighted = inside;
    Redraw();
}

void CKTRibbonCategoryScroll::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    if (m_bSimplifiedMode)
        look->DrawRibbonCategoryMoreButton(dc, this);
    else
        look->DrawRibbonCategoryScroll(dc, this);
}

void CKTRibbonCategoryScroll::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTRibbonButton::CopyFrom(other);
    // Another kind of element passes on just the button's part; direction and orientation then
    // keep their values.
    if (const auto* scroll = dynamic_cast<const CKTRibbonCategoryScroll*>(&other)) {
        m_bIsLeft = scroll->m_bIsLeft;
        m_bVertical = scroll->m_bVertical;
    }
}

void CKTRibbonCategoryScroll::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    CKTRibbonButton::FillAccessibilityData(host, data);
    // A hidden button still fills in its data but is reported as invisible.
    if (m_rect.IsRectEmpty()) data.m_bAccState |= STATE_SYSTEM_INVISIBLE;
    // The right button's name keeps its leading space.
    data.m_strAccName = m_bSimplifiedMode ? "More commands" : m_bIsLeft ? "Scroll Left" : " Scroll Right";
}
