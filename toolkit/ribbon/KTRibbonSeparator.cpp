/*
 * Draws a separator either as a short bar, for a placement other than 0, or as a line one pixel
 * thick through the middle of its rectangle. The current look does the painting in both cases.
 */
#include "toolkit/ribbon/KTRibbonSeparator.h"

#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageView.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonSeparator, CKTBaseRibbonElement)

CKTRibbonSeparator::CKTRibbonSeparator(BOOL horizontal, BOOL visible) : m_bHorizontal(horizontal)
{
    m_bVisible = visible;
}

// Square, so the size holds for both directions, which OnAddedToMenu may still change.
CSize CKTRibbonSeparator::GetRegularSize(CDC*) { return CSize(Scale(4), Scale(4)); }

void CKTRibbonSeparator::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTBaseRibbonElement::CopyFrom(other);
    if (const auto* separator = dynamic_cast<const CKTRibbonSeparator*>(&other))
        m_bHorizontal = separator->m_bHorizontal;
}

void CKTRibbonSeparator::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty() || !m_bVisible) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    if (m_nPlacement != 0) {
        CRect bar = m_rect;
        // At a scale of 1, a rectangle from 10 to 14 has its centre at 12 and gives a bar from 11
        // to 13.
        bar.left = m_rect.CenterPoint().x - 1;
        bar.right = bar.left + Scale(2);
        bar.DeflateRect(0, 3);
        look->DrawRibbonSeparator(dc, this, bar);
        return;
    }
    // An element on a popup is drawn for the popup's menu bar, not for the window that owns it.
    CWnd* host = m_pParentMenuBar != nullptr ? static_cast<CWnd*>(m_pParentMenuBar) : GetOwnerWindow();
    if (host == nullptr) return;
    CRect line = m_rect;
    if (m_bHorizontal) {
        line.top = line.CenterPoint().y;
        line.bottom = line.top + 1;
    } else {
        line.left = line.CenterPoint().x;
        line.right = line.left + 1;
        line.DeflateRect(0, 5);
    }
    // On the backstage view the line stops as far short of its right end as it starts from the left edge.
    if (dynamic_cast<CKTRibbonBackstageView*>(host) != nullptr) line.right -= line.left;
    look->DrawSeparator(dc, host, line, !m_bHorizontal);
}
