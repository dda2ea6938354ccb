// A ribbon panel's painting, hit testing and mouse tracking.
#include <algorithm>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

bool MeetsClip(CDC* dc, const CRect& rect)
{
    if (rect.IsRectEmpty()) return false;
    CRect clip;
    if (dc->GetClipBox(clip) == NULLREGION || clip.IsRectEmpty()) return true;
    CRect meet;
    return meet.IntersectRect(rect, clip) != FALSE;
}

}  // namespace

void CKTRibbonPanel::OnDraw(CDC* dc)
{
    if (dc == nullptr || !MeetsClip(dc, m_rect)) return;
    if (m_pOwnerElement != nullptr) {
        DrawGallery(dc);
        return;
    }
    CKTVisualManager* look = CKTVisualManager::Current();
    const COLORREF savedText = dc->GetTextColor();
    COLORREF text = globalData.clrBarText;
    if (m_pParentCategory != nullptr) {
        CRect rect = m_rect;
        text = look->DrawRibbonPanel(dc, this, rect);
    }
    if (MeetsClip(dc, m_rectCaption)) {
        CRect caption = m_rectCaption;
        look->DrawRibbonPanelCaption(dc, this, caption);
    }
    if (MeetsClip(dc, m_btnLaunch.GetRect())) m_btnLaunch.OnDraw(dc);
    if (text != COLORREF(-1)) dc->SetTextColor(text);
    if (IsCollapsed()) {
        if (MeetsClip(dc, m_btnDefault.GetRect())) m_btnDefault.OnDraw(dc);
        dc->SetTextColor(savedText);
        return;
    }
    for (CKTBaseRibbonElement* element : m_elements) {
        if (!MeetsClip(dc, element->GetRect())) continue;
        if (text != COLORREF(-1)) dc->SetTextColor(text);
        element->OnDraw(dc);
    }
    dc->SetTextColor(savedText);
}

CKTBaseRibbonElement* CKTRibbonPanel::HitTest(CPoint point, BOOL includeCaption)
{
    if (!m_btnDefault.GetRect().IsRectEmpty() && m_btnDefault.GetRect().PtInRect(point)) return &m_btnDefault;
    if (!m_btnLaunch.GetRect().IsRectEmpty() && m_btnLaunch.GetRect().PtInRect(point)) return &m_btnLaunch;
    for (CKTBaseRibbonElement* element : m_elements) {
        const CRect& rect = element->GetRect();
        CKTBaseRibbonElement* sub = element->GetDefaultSubItem();
        if ((!rect.IsRectEmpty() && rect.PtInRect(point)) ||
            (sub != nullptr && !sub->GetRect().IsRectEmpty() && sub->GetRect().PtInRect(point)))
            return element->HitTest(point);
    }
    if (includeCaption && m_rectCaption.PtInRect(point)) return &m_btnDefault;
    return nullptr;
}

int CKTRibbonPanel::HitTestIndex(CPoint point) const
{
    for (size_t i = 0; i < m_elements.size(); ++i) {
        const CRect& rect = m_elements[i]->GetRect();
        if (!rect.IsRectEmpty() && rect.PtInRect(point)) return int(i);
    }
    return -1;
}

void CKTRibbonPanel::Highlight(BOOL on, CPoint point)
{
    const BOOL redraw = m_bIsHighlighted != on;
    m_bIsHighlighted = on;
    CKTBaseRibbonElement* hit = nullptr;
    // An element the bar holds pressed keeps the mouse: no other element takes the highlight.
    CKTRibbonBar* bar = m_pParentCategory != nullptr ? m_pParentCategory->GetParentRibbonBar() : nullptr;
    CKTBaseRibbonElement* heldByBar = bar != nullptr ? bar->GetPressed() : nullptr;
    const int pressed = m_nMousePressed != 0 || heldByBar != nullptr ? 1 : 0;
    if (on) {
        hit = HitTest(point, FALSE);
        if (hit != nullptr && (pressed == 0 || hit->IsPressed() || m_bMenuLook)) hit->OnMouseMove(point);
    } else {
        m_nMousePressed = 0;
    }
    CWnd* host = GetHostWindow();
    const bool redrawPanel = redraw && m_pParentCategory != nullptr && host != nullptr && host->GetSafeHwnd() != nullptr;
    if (hit != m_pTrackedElement) {
        if (hit != nullptr && bar != nullptr) bar->PopToolTip();
        if (m_pTrackedElement != nullptr) {
            m_pTrackedElement->m_bIsHighlighted = FALSE;
            m_pTrackedElement->OnHighlight(FALSE);
            if (!redrawPanel) m_pTrackedElement->Redraw();
            m_pTrackedElement = nullptr;
        }
    }
    if (hit != nullptr && (m_bMenuLook || pressed == 0 || hit->IsPressed())) {
        m_pTrackedElement = hit;
        if (!hit->IsHighlighted()) {
            hit->m_bIsHighlighted = TRUE;
            hit->OnHighlight(TRUE);
            if (!redrawPanel) hit->Redraw();
        }
    }
    if (redrawPanel) host->RedrawWindow(m_rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

CKTBaseRibbonElement* CKTRibbonPanel::OnLButtonDown(CPoint point)
{
    m_nMousePressed = 1;
    CKTBaseRibbonElement* tracked = m_pTrackedElement;
    if (tracked == nullptr) return nullptr;
    auto* button = dynamic_cast<CKTRibbonButton*>(tracked);
    if (button == nullptr || (!tracked->HasMenu() && !tracked->HasDropDownArrow()) ||
        (!button->GetCommandRect().IsRectEmpty() && button->GetCommandRect().PtInRect(point))) {
        tracked->m_bIsPressed = TRUE;
        tracked->Redraw();
    }
    tracked->OnLButtonDown(point);
    if (!IsLive(this)) return nullptr;
    return m_pTrackedElement == tracked ? tracked : nullptr;
}

void CKTRibbonPanel::OnLButtonUp(CPoint point)
{
    m_nMousePressed = 0;
    CKTBaseRibbonElement* tracked = m_pTrackedElement;
    if (tracked == nullptr) return;
    CWnd* host = GetHostWindow();
    const HWND window = host != nullptr ? host->GetSafeHwnd() : nullptr;
    tracked->OnLButtonUp(point);
    // The command may have removed the element, the panel or the window.
    if (!IsLive(this) || window == nullptr || !::IsWindow(window) || m_pTrackedElement != tracked) return;
    if (tracked->IsPressed()) {
        tracked->m_bIsPressed = FALSE;
        tracked->Redraw();
    }
}

void CKTRibbonPanel::ClearHighlight()
{
    m_nMousePressed = 0;
    if (m_pTrackedElement != nullptr) {
        CKTBaseRibbonElement* tracked = m_pTrackedElement;
        m_pTrackedElement = nullptr;
        tracked->m_bIsHighlighted = tracked->m_bIsPressed = tracked->m_bIsFocused = FALSE;
        tracked->OnHighlight(FALSE);
        tracked->OnSetFocus(FALSE);
        tracked->Redraw();
    }
    if (m_bIsHighlighted) {
        m_bIsHighlighted = FALSE;
        if (CWnd* host = GetHostWindow(); host != nullptr && host->GetSafeHwnd() != nullptr)
            host->RedrawWindow(m_rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CKTRibbonPanel::ForgetElement(const CKTBaseRibbonElement* element)
{
    if (m_pTrackedElement == element) m_pTrackedElement = nullptr;
}
