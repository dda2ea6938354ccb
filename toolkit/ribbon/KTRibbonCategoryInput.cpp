// A ribbon category's painting and the mouse it gets from the bar: the
// scroll buttons and the panel under the pointer.
#include <algorithm>

#include "platform/user/WinEvent.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/themes/KTVisualManager.h"

void CKTRibbonCategory::OnDraw(CDC* dc)
{
    // An empty rectangle means the category has no place on screen, so nothing is painted, not
    // even the background.
    if (dc == nullptr || m_rect.IsRectEmpty()) return;
    CRect background = m_rect;
    CKTVisualManager::Current()->FillRibbonCategoryBackground(dc, this, background);
    // A scroll button is shown exactly while its rectangle is non-empty; the mouse and keyboard
    // code below uses the same test. One visible button is enough to clip the panels, so that a
    // scrolled panel can't paint into the side margins.
    const BOOL scrolling = !m_scrollLeft.GetRect().IsRectEmpty() || !m_scrollRight.GetRect().IsRectEmpty();
    CRgn clip;
    if (scrolling) {
        CRect inner = m_rect;
        inner.DeflateRect(Margin(), 0, Margin(), VerticalMargin());
        // When the margins eat up the whole rectangle no region is created, and the null handle
        // later tells that there is no clip to undo.
        if (!inner.IsRectEmpty()) {
            clip.CreateRectRgnIndirect(inner);
            dc->SelectClipRgn(&clip);
        }
    }
    for (CKTRibbonPanel* panel : m_panels) panel->OnDraw(dc);
    // The clip has to go before the scroll buttons are drawn, or it would cut off whatever part of
    // them lies in the margins.
    if (clip.GetSafeHandle() != nullptr) dc->SelectClipRgn(nullptr);
    m_scrollLeft.OnDraw(dc);
    m_scrollRight.OnDraw(dc);
}

CKTBaseRibbonElement* CKTRibbonCategory::HitTest(CPoint point, BOOL passThrough)
{
    // The buttons are asked before the panels, so a button wins where a scrolled panel lies
    // beneath it.
    for (CKTRibbonCategoryScroll* scroll : {&m_scrollLeft, &m_scrollRight})
        if (!scroll->GetRect().IsRectEmpty() && scroll->GetRect().PtInRect(point)) return scroll;
    CKTRibbonPanel* panel = HitTestPanel(point);
    return panel != nullptr ? panel->HitTest(point, passThrough) : nullptr;
}

CKTBaseRibbonElement* CKTRibbonCategory::OnLButtonDown(CPoint point)
{
    for (CKTRibbonCategoryScroll* scroll : {&m_scrollLeft, &m_scrollRight}) {
        if (scroll->GetRect().IsRectEmpty() || !scroll->GetRect().PtInRect(point)) continue;
        // The highlight is brought up to date first, then the click scrolls or opens the menu. The
        // click can change the button's rectangle, which is why the return tests it again instead
        // of relying on the test above.
        scroll->OnMouseMove(point);
        scroll->OnClick(point);
        // Held, the bar repeats the step while the button stays under the pointer.
        return !scroll->GetRect().IsRectEmpty() && scroll->GetRect().PtInRect(point) ? scroll : nullptr;
    }
    CKTRibbonPanel* panel = HitTestPanel(point);
    if (panel == nullptr) return nullptr;
    // Tracking starts only for a press that lands on a panel; a press on a scroll button returns
    // earlier and leaves the field alone.
    m_nMouseTracking = 1;
    return panel->OnLButtonDown(point);
}

void CKTRibbonCategory::OnLButtonUp(CPoint point)
{
    // Both highlights are dropped before the panel lookup, so this also happens when the button is
    // released away from the panels. No redraw is asked for here.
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
    // The scroll buttons have just updated their highlight, and a highlighted one keeps the panel
    // beneath it from becoming hot. The order of these steps matters for that reason.
    if (!m_scrollLeft.IsHighlighted() && !m_scrollRight.IsHighlighted()) hot = HitTestPanel(point);
    // The panels that lose the pointer are cleared before the hot one is highlighted, so two
    // panels are not highlighted at once. The hot panel is told of each move, even when it was hot
    // already, because it needs the new point.
    for (CKTRibbonPanel* panel : m_panels)
        if (panel != hot && panel->IsHighlighted()) panel->Highlight(FALSE, point);
    if (hot != nullptr) hot->Highlight(TRUE, point);
    // Paints the invalidated parts at once instead of waiting for the next paint message, so the
    // highlight keeps up with the pointer.
    if (CWnd* host = CWnd::FromHandle(GetHostHwnd()); host != nullptr && host->GetSafeHwnd() != nullptr)
        host->UpdateWindow();
}

void CKTRibbonCategory::CancelMouseTracking()
{
    m_nMouseTracking = 0;
    for (CKTRibbonPanel* panel : m_panels) panel->ClearHighlight();
}

// Returns the first open element found, asking the panels in array order. The right scroll button
// comes last: it belongs to no panel, yet ShowMoreCommandsMenu attaches its menu to it.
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

// ---- keyboard ----------------------------------------------------------------------------------------------------

namespace {

// Far enough to reach either end of any row.
constexpr int kScrollToEnd = 1 << 24;

// An element with an empty rectangle is not on display, so it is passed over even if it is
// focusable.
bool TakesFocus(const CKTBaseRibbonElement* element)
{
    return element->IsFocusable() && !element->GetRect().IsRectEmpty();
}

}  // namespace

CKTBaseRibbonElement* CKTRibbonCategory::GetFocused() const
{
    for (CKTRibbonPanel* panel : m_panels)
        if (CKTBaseRibbonElement* focused = panel->GetFocusedElement()) return focused;
    return nullptr;
}

// Fills the list with the panels' visible elements, not with the panels. The user's panel order
// counts only while the bar's navigating flag is set, as OnKey does around its call; otherwise the
// array order is used.
void CKTRibbonCategory::GetPanelsInOrder(CKTRibbonElementArray& out) const
{
    out.clear();
    const CKTRibbonBar* bar = GetParentRibbonBar();
    const BOOL customOrder = bar != nullptr && bar->m_bNavigating;
    for (CKTRibbonPanel* panel : customOrder ? GetPanelsInDisplayOrder() : m_panels) panel->CollectVisible(out);
}

CKTBaseRibbonElement* CKTRibbonCategory::GetFirstTabStop()
{
    // Scrolling comes before the search, because the search reads the rectangles as they stand
    // after the scroll.
    if (m_nScrollOffset > 0) ScrollHorizontal(TRUE, kScrollToEnd);
    return EdgeTabStop(FALSE);
}

CKTBaseRibbonElement* CKTRibbonCategory::GetLastTabStop()
{
    if (!m_scrollRight.GetRect().IsRectEmpty()) ScrollHorizontal(FALSE, kScrollToEnd);
    return EdgeTabStop(TRUE);
}

CKTBaseRibbonElement* CKTRibbonCategory::EdgeTabStop(BOOL last) const
{
    CKTRibbonElementArray elements;
    GetPanelsInOrder(elements);
    // The last stop is found as the first match in the reversed list, so both ends share one
    // search.
    if (last) std::reverse(elements.begin(), elements.end());
    for (CKTBaseRibbonElement* element : elements)
        if (TakesFocus(element)) return element;
    return nullptr;
}

// Returns TRUE when the key was used up. Return and Space activate the focused element; Tab and
// the arrows move the focus; other keys are refused.
BOOL CKTRibbonCategory::OnKey(UINT key)
{
    CKTRibbonBar* bar = GetParentRibbonBar();
    if (key == VK_RETURN || key == VK_SPACE) {
        CKTBaseRibbonElement* focused = GetFocused();
        if (focused == nullptr) return FALSE;
        focused->OnKeyTip(FALSE);
        return TRUE;
    }
    if (key != VK_TAB && key != VK_LEFT && key != VK_RIGHT && key != VK_UP && key != VK_DOWN) return FALSE;
    CKTRibbonElementArray elements;
    // The flag makes GetPanelsInOrder follow the order the user sees. It is cleared right after
    // the call, before any of the returns below.
    if (bar != nullptr) bar->m_bNavigating = TRUE;
    GetPanelsInOrder(elements);
    if (bar != nullptr) bar->m_bNavigating = FALSE;
    if (elements.empty()) return FALSE;
    CKTBaseRibbonElement* focused = GetFocused();
    CKTBaseRibbonElement* next = nullptr;
    // With nothing focused yet, each of the five navigation keys does the same: it enters the
    // category at the first element that can take the focus.
    if (focused == nullptr) {
        const auto first = std::find_if(elements.begin(), elements.end(), TakesFocus);
        next = first != elements.end() ? *first : nullptr;
    } else {
        // In the simplified ribbon the right button opens a menu instead of scrolling, so the
        // search is told that neither button is shown.
        const BOOL scrolling = !m_bSimplified;
        const BOOL leftShown = scrolling && !m_scrollLeft.GetRect().IsRectEmpty();
        const BOOL rightShown = scrolling && !m_scrollRight.GetRect().IsRectEmpty();
        int code = CKTRibbonBar::kNavNone;
        // The search answers with an element or through the code, which asks for a jump to either
        // end or for a scroll step.
        next = CKTRibbonBar::FindNextFocusElement(int(key), elements, m_rect, focused, leftShown, rightShown, code,
                                                  FALSE);
        switch (code) {
        case CKTRibbonBar::kNavFirst: next = GetFirstTabStop(); break;
        case CKTRibbonBar::kNavLast: next = GetLastTabStop(); break;
        case CKTRibbonBar::kNavScrollLeft:
        case CKTRibbonBar::kNavScrollRight:
            if (ScrollHorizontal(code == CKTRibbonBar::kNavScrollLeft))
                if (CWnd* host = CWnd::FromHandle(GetHostHwnd())) host->InvalidateRect(m_rect);
            // A scroll step moves the row but not the focus, and the key counts as unused even
            // when the row did scroll.
            return FALSE;
        default: break;
        }
    }
    if (next == nullptr) return FALSE;
    // The focus stays where it is, so the key is used up without a redraw or a focus event.
    if (next == focused) return TRUE;
    MoveKeyboardFocus(focused, next, elements);
    return TRUE;
}

void CKTRibbonCategory::MoveKeyboardFocus(CKTBaseRibbonElement* from, CKTBaseRibbonElement* to,
                                          const CKTRibbonElementArray& navigable)
{
    // The old element gives up its focus before the new one gets it, so two elements are never
    // marked focused here. A null old element is allowed, for the first key press; the new one
    // must not be null.
    if (CKTRibbonBar* bar = GetParentRibbonBar()) bar->ExitKeyTipMode(FALSE);
    if (from != nullptr) {
        from->m_bIsPressed = from->m_bIsFocused = FALSE;
        from->OnSetFocus(FALSE);
        from->Redraw();
    }
    to->m_bIsFocused = TRUE;
    to->OnSetFocus(TRUE);
    to->Redraw();
    CWnd* popup = m_pPopupMenuBar;
    // The rest is for a category shown in a popup. Without a live popup window the function ends
    // here, so no accessibility event is sent either.
    if (popup == nullptr || popup->GetSafeHwnd() == nullptr) return;
    if (from != nullptr) popup->RedrawWindow(from->GetRect(), nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    popup->RedrawWindow(to->GetRect(), nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    if (globalData.bAccessibility) {
        // The event's child number is the position in the navigable list plus one, because 0
        // stands for the window object itself: the third element, at index 2, is reported as 3.
        const auto at = std::find(navigable.begin(), navigable.end(), to);
        ::NotifyWinEvent(EVENT_OBJECT_FOCUS, popup->GetSafeHwnd(), OBJID_CLIENT, LONG(at - navigable.begin()) + 1);
    }
}
