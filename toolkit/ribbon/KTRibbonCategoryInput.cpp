// A ribbon category's painting and the mouse it gets from the bar: the
// scroll buttons and the panel under the pointer.
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/themes/KTVisualManager.h"

void CKTRibbonCategory::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    CRect background = m_rect;
    CKTVisualManager::Current()->FillRibbonCategoryBackground(dc, this, background);
    const BOOL scrolling = !m_scrollLeft.GetRect().IsRectEmpty() || !m_scrollRight.GetRect().IsRectEmpty();
    CRgn clip;
    if (scrolling) {
        CRect inner = m_rect;
        inner.DeflateRect(Margin(), 0, Margin(), VerticalMargin());
        if (!inner.IsRectEmpty()) {
            clip.CreateRectRgnIndirect(inner);
            dc->SelectClipRgn(&clip);
        }
    }
    for (CKTRibbonPanel* panel : m_panels) panel->OnDraw(dc);
    if (clip.GetSafeHandle() != nullptr) dc->SelectClipRgn(nullptr);
    m_scrollLeft.OnDraw(dc);
    m_scrollRight.OnDraw(dc);
}

CKTBaseRibbonElement* CKTRibbonCategory::HitTest(CPoint point, BOOL passThrough)
{
    for (CKTRibbonCategoryScroll* scroll : {&m_scrollLeft, &m_scrollRight})
        if (!scroll->GetRect().IsRectEmpty() && scroll->GetRect().PtInRect(point)) return scroll;
    CKTRibbonPanel* panel = HitTestPanel(point);
    return panel != nullptr ? panel->HitTest(point, passThrough) : nullptr;
}

CKTBaseRibbonElement* CKTRibbonCategory::OnLButtonDown(CPoint point)
{
    for (CKTRibbonCategoryScroll* scroll : {&m_scrollLeft, &m_scrollRight}) {
        if (scroll->GetRect().IsRectEmpty() || !scroll->GetRect().PtInRect(point)) continue;
        scroll->OnMouseMove(point);
        scroll->OnClick(point);
        // Held, the bar repeats the step while the button stays under the pointer.
        return !scroll->GetRect().IsRectEmpty() && scroll->GetRect().PtInRect(point) ? scroll : nullptr;
    }
    CKTRibbonPanel* panel = HitTestPanel(point);
    if (panel == nullptr) return nullptr;
    m_nMouseTracking = 1;
    return panel->OnLButtonDown(point);
}

void CKTRibbonCategory::OnLButtonUp(CPoint point)
{
    m_scrollLeft.m_bIsHighlighted = m_scrollRight.m_bIsHighlighted = FALSE;
    CKTRibbonPanel* panel = HitTestPanel(point);
    if (panel == nullptr) return;
    m_nMouseTracking = 0;
    panel->OnLButtonUp(point);
}

void CKTRibbonCategory::OnMouseMove(CPoint point)
{
    m_scrollLeft.OnMouseMove(point);
    m_scrollRight.OnMouseMove(point);
    CKTRibbonPanel* hot = nullptr;
    if (!m_scrollLeft.IsHighlighted() && !m_scrollRight.IsHighlighted()) hot = HitTestPanel(point);
    for (CKTRibbonPanel* panel : m_panels)
        if (panel != hot && panel->IsHighlighted()) panel->Highlight(FALSE, point);
    if (hot != nullptr) hot->Highlight(TRUE, point);
    if (CWnd* host = CWnd::FromHandle(GetHostHwnd()); host != nullptr && host->GetSafeHwnd() != nullptr)
        host->UpdateWindow();
}

void CKTRibbonCategory::CancelMouseTracking()
{
    m_nMouseTracking = 0;
    for (CKTRibbonPanel* panel : m_panels) panel->ClearHighlight();
}

CKTBaseRibbonElement* CKTRibbonCategory::GetDroppedDownElement() const
{
    for (CKTRibbonPanel* panel : m_panels) {
        CKTRibbonElementArray elements;
        panel->CollectAllElements(elements);
        for (CKTBaseRibbonElement* element : elements)
            if (CKTBaseRibbonElement* open = element->GetDroppedDown()) return open;
    }
    if (m_scrollRight.IsDroppedDown()) return const_cast<CKTRibbonCategoryScroll*>(&m_scrollRight);
    return nullptr;
}
