// The ribbon's keyboard navigation: the next element for Tab and the
// arrow keys, found in the order of the elements or by their places.
#include <algorithm>

#include "toolkit/frames/workspace/KTWorkspace.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPaletteButton.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonTab.h"
#include "toolkit/ribbon/elements/KTRibbonCaptionMDITabs.h"
#include "toolkit/toolbars/KTContextMenuManager.h"

namespace {

// The step of both geometric searches: sideways it is the width of the strip and its stride,
// vertically the distance between the points tried.
constexpr int kProbe = 5;
// A scroll step past either end of any row.
constexpr int kScrollToEnd = 1 << 24;

// The high bit of GetAsyncKeyState says the key is down at the moment of the call, so Shift and
// Ctrl are read here, not passed in by the caller.
bool KeyDown(int key) { return (::GetAsyncKeyState(key) & 0x8000) != 0; }

bool IsTab(const CKTBaseRibbonElement* element) { return dynamic_cast<const CKTRibbonTab*>(element) != nullptr; }

// An element with an empty rectangle has no place on screen, so it is passed over even when it
// could hold the focus.
bool Takes(const CKTBaseRibbonElement* element) { return element->IsFocusable() && !element->GetRect().IsRectEmpty(); }

// Walks the list from the current index, backwards while Shift is down, until an element can take
// the focus. At an end of the list a scrollable row takes precedence over wrapping: code is set
// and null returned, so the caller scrolls. The list must not be empty and current must be a valid
// index into it.
CKTBaseRibbonElement* NextByTab(const CKTRibbonElementArray& elements, int current, BOOL leftScroll,
                                BOOL rightScroll, int& code, BOOL wrap)
{
    const int count = int(elements.size());
    const bool backwards = KeyDown(VK_SHIFT);
    const bool fromTab = IsTab(elements[size_t(current)]);
    int index = current;
    for (;;) {
        index += backwards ? -1 : 1;
        if (index >= count) {
            // Past the last element, the row first scrolls further right. If it is already at its
            // right end but can scroll left, the caller is asked for the first element, which may
            // be out of view.
            if (rightScroll) code = CKTRibbonBar::kNavScrollRight;
            else if (leftScroll) code = CKTRibbonBar::kNavFirst;
            if (code != 0 || !wrap) return nullptr;
            // With four elements and the last one current, index goes from 3 to 4 and wraps here
            // to 0.
            index = 0;
        } else if (index < 0) {
            if (leftScroll) code = CKTRibbonBar::kNavScrollLeft;
            else if (rightScroll) code = CKTRibbonBar::kNavLast;
            if (code != 0 || !wrap) return nullptr;
            index = count - 1;
        }
        // A full turn has found nothing else. Without this test a list with no other candidate
        // would loop for ever once it wraps.
        if (index == current) return nullptr;
        CKTBaseRibbonElement* element = elements[size_t(index)];
        // The row of tabs counts as one stop for the Tab key: starting from a tab, the other tabs
        // are skipped, and Left and Right move between them.
        if (fromTab && IsTab(element)) continue;
        if (Takes(element)) return element;
    }
}

// Takes the first match in list order, not the nearest on screen. A null panel matches the
// elements that belong to no panel.
CKTBaseRibbonElement* FirstOfPanel(const CKTRibbonElementArray& elements, const CKTRibbonPanel* panel)
{
    for (CKTBaseRibbonElement* element : elements)
        if (element->GetParentPanel() == panel && Takes(element)) return element;
    return nullptr;
}

// Slides a strip as high as the current element to the left or right, and takes the first listed
// element that it touches. With byPanel, elements of the current panel are ignored and the hit
// only names the panel whose first element gets the focus. Unlike the Tab search, this one wraps
// whatever the caller's wrap argument says.
CKTBaseRibbonElement* NextSideways(const CKTRibbonElementArray& elements, const CRect& area,
                                   CKTBaseRibbonElement* current, bool right, bool byPanel, BOOL leftScroll,
                                   BOOL rightScroll, int& code)
{
    const CRect& from = current->GetRect();
    int top = from.top, bottom = from.bottom;
    // A large button spans several rows, so only its middle third is searched: from top 0 to
    // bottom 66 the strip runs from 22 to 44. At full height it could touch a neighbour in the top
    // row first.
    if (current->IsLargeButton()) {
        top += from.Height() / 3;
        bottom -= from.Height() / 3;
    }
    const CKTRibbonPanel* ownPanel = current->GetParentPanel();
    // The first strip lies one pixel clear of the current element, or the overlap test below would
    // end the search at once. For an element from 100 to 120 it covers 121 to 126 going right, or
    // 94 to 99 going left.
    int x = right ? from.right + 1 : from.left - kProbe - 1;
    bool wrapped = false;
    for (;;) {
        if (right && x > area.right) {
            if (rightScroll) code = CKTRibbonBar::kNavScrollRight;
            else if (leftScroll) code = CKTRibbonBar::kNavFirst;
            // One full pass over the area is all: an element outside it never ends the scan otherwise.
            if (code != 0 || wrapped) return nullptr;
            wrapped = true;
            x = area.left;
        } else if (!right && x + kProbe < area.left) {
            if (leftScroll) code = CKTRibbonBar::kNavScrollLeft;
            else if (rightScroll) code = CKTRibbonBar::kNavLast;
            if (code != 0 || wrapped) return nullptr;
            wrapped = true;
            x = area.right - kProbe;
        }
        const CRect strip(x, top, x + kProbe, bottom);
        CRect meet;
        // Touching the current element again means the strip has wrapped and come full circle, so
        // there is no other element in this row.
        if (meet.IntersectRect(strip, from)) return nullptr;
        for (CKTBaseRibbonElement* element : elements) {
            if (element == current || !Takes(element) || !meet.IntersectRect(strip, element->GetRect())) continue;
            if (!byPanel) return element;
            const CKTRibbonPanel* panel = element->GetParentPanel();
            if (panel == ownPanel) continue;
            return FirstOfPanel(elements, panel);
        }
        x += right ? kProbe : -kProbe;
    }
}

// Tries columns of points above or below the current element, starting at its centre and spreading
// 5 pixels to both sides each round. With the centre at 50, the third round tries x = 40 and x =
// 60. A column is followed to the edge of the area before the next is tried, so an element
// straight below wins over a nearer one off to the side.
CKTBaseRibbonElement* NextVertically(const CKTRibbonElementArray& elements, const CRect& area,
                                     CKTBaseRibbonElement* current, bool down)
{
    const CRect& from = current->GetRect();
    const int centre = from.CenterPoint().x;
    for (int spread = 0;; spread += kProbe) {
        const CPoint leftStart(centre - spread, 0), rightStart(centre + spread, 0);
        // The search ends only when both columns have left the area; near one edge the other side
        // is still worth trying.
        if (leftStart.x < area.left && rightStart.x > area.right) return nullptr;
        for (int y = down ? from.bottom + 1 : from.top - 1; down ? y <= area.bottom : y >= area.top;
             y += down ? kProbe : -kProbe) {
            for (const CPoint point : {CPoint(leftStart.x, y), CPoint(rightStart.x, y)}) {
                if (!area.PtInRect(point)) continue;
                for (CKTBaseRibbonElement* element : elements) {
                    if (element == current || element->GetRect().IsRectEmpty() || !element->GetRect().PtInRect(point))
                        continue;
                    // An element that can't take the focus does not block the column; the search
                    // goes on behind it.
                    if (element->IsFocusable()) return element;
                }
            }
        }
    }
}

}  // namespace

// Picks the search that fits the key. A null result with code left at kNavNone means there is
// nowhere to go; with another code the caller has to scroll or jump to an end of the category.
// Only the Tab search uses wrap, and the vertical search never sets code.
CKTBaseRibbonElement* CKTRibbonBar::FindNextFocusElement(int key, const CKTRibbonElementArray& elements, CRect area,
                                                         CKTBaseRibbonElement* current, BOOL leftScroll,
                                                         BOOL rightScroll, int& code, BOOL wrap)
{
    code = kNavNone;
    const auto at = std::find(elements.begin(), elements.end(), current);
    if (current == nullptr || at == elements.end()) return nullptr;
    if (key == VK_TAB)
        return NextByTab(elements, int(at - elements.begin()), leftScroll, rightScroll, code, wrap);
    const bool byPanel = KeyDown(VK_CONTROL) && (key == VK_LEFT || key == VK_RIGHT);
    // An element that uses the arrow keys itself keeps them, except Ctrl+Left and Ctrl+Right,
    // which still jump between panels.
    if (current->HandlesArrowKeys() && !byPanel) return nullptr;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        return NextSideways(elements, area, current, key == VK_RIGHT, byPanel, leftScroll, rightScroll, code);
    case VK_UP:
    case VK_DOWN: return NextVertically(elements, area, current, key == VK_DOWN);
    default: return nullptr;
    }
}

// ---- the bar's keyboard ------------------------------------------------------------------------------------------

void CKTRibbonBar::GetVisibleElements(CKTRibbonElementArray& out)
{
    // The order built here is the order of the Tab key, and NotifyAccFocus derives its child
    // numbers from it, so moving a line changes both. Panels are left out while the bar is
    // minimized.
    out.clear();
    if (m_pMainButton != nullptr) m_pMainButton->CollectVisible(out);
    m_QAToolbar.CollectVisible(out);
    for (CKTRibbonCategory* category : CategoriesInTabOrder())
        if (!category->GetTabRect().IsRectEmpty()) category->GetTab()->CollectVisible(out);
    m_TabElements.CollectVisible(out);
    if (m_pSearchBox != nullptr) m_pSearchBox->CollectVisible(out);
    if (m_pActiveCategory != nullptr && !IsMinimized())
        for (CKTRibbonPanel* panel : m_pActiveCategory->GetPanelsInDisplayOrder()) panel->CollectVisible(out);
    for (CKTBaseRibbonElement* element : m_captionElements) element->CollectVisible(out);
    if (m_pCaptionMDITabs != nullptr) m_pCaptionMDITabs->CollectVisible(out);
}

CKTBaseRibbonElement* CKTRibbonBar::GetFocusedElement()
{
    if (m_pMainButton != nullptr && m_pMainButton->IsFocused()) return m_pMainButton;
    for (CKTBaseRibbonElement* element : m_captionElements)
        if (CKTBaseRibbonElement* focused = element->GetFocusedElement()) return focused;
    // The caption tabs are in the Tab order; a focused one must be found again for the next key.
    if (m_pCaptionMDITabs != nullptr)
        if (CKTBaseRibbonElement* focused = m_pCaptionMDITabs->GetFocusedElement()) return focused;
    if (CKTBaseRibbonElement* focused = m_QAToolbar.GetFocusedElement()) return focused;
    if (CKTBaseRibbonElement* focused = m_TabElements.GetFocusedElement()) return focused;
    if (m_pSearchBox != nullptr && m_pSearchBox->IsFocused()) return m_pSearchBox;
    if (m_pActiveCategory != nullptr) {
        if (m_pActiveCategory->GetTab()->IsFocused()) return m_pActiveCategory->GetTab();
        if (!IsMinimized())
            for (int i = 0; i < m_pActiveCategory->GetPanelCount(); ++i)
                if (CKTBaseRibbonElement* focused = m_pActiveCategory->GetPanel(i)->GetFocusedElement()) return focused;
    }
    // The focus can also sit on the tab of a category that is not active, so the remaining tabs
    // are searched last.
    for (CKTRibbonCategory* category : m_categories)
        if (category->GetTab()->IsFocused()) return category->GetTab();
    return nullptr;
}

// Reports the focus to accessibility clients under the element's place in the visible list, and
// returns that child number, or -1 if the element is null or not listed.
int CKTRibbonBar::NotifyAccFocus(CKTBaseRibbonElement* element)
{
    CKTRibbonElementArray visible;
    GetVisibleElements(visible);
    if (element == nullptr) return -1;
    // An in-ribbon gallery is visited through its last icon, its scroll or menu button.
    const auto* palette = dynamic_cast<const CKTRibbonPaletteButton*>(element);
    CKTBaseRibbonElement* lastIcon = palette != nullptr ? palette->GetLastIcon() : nullptr;
    const auto at = std::find_if(visible.begin(), visible.end(), [&](const CKTBaseRibbonElement* candidate) {
        return candidate == element || (lastIcon != nullptr && candidate == lastIcon);
    });
    if (at == visible.end()) return -1;
    (*at)->FillAccessibilityData(this, m_AccData);
    // Child numbers start at 1. The third visible element is 3 on a status bar host and 500003
    // otherwise.
    const int child = int(at - visible.begin()) + 1 + (IsStatusBarHost() ? 0 : 500000);
    if (GetSafeHwnd() != nullptr) globalData.NotifyWinEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), OBJID_CLIENT, child);
    // A status bar host gets -1 although the event has been sent with the real number.
    return IsStatusBarHost() ? -1 : child;
}

// The old element is cleared and told before the new one is set, so the two are never marked at
// once. With a null target the old element still loses the focus; with from equal to to, only the
// setting half runs.
void CKTRibbonBar::MoveFocus(CKTBaseRibbonElement* from, CKTBaseRibbonElement* to)
{
    if (from != nullptr && from != to) {
        from->m_bIsHighlighted = from->m_bIsFocused = FALSE;
        from->OnSetFocus(FALSE);
        from->Redraw();
    }
    if (to == nullptr) return;
    to->m_bIsFocused = TRUE;
    to->m_bIsHighlighted = TRUE;
    to->OnSetFocus(TRUE);
    to->Redraw();
}

// Scrolls the active category fully to one end, then collects its elements, so the list reflects
// the scrolled layout. Only panel elements are considered, and null is returned if none can take
// the focus.
CKTBaseRibbonElement* CKTRibbonBar::CategoryEdgeElement(BOOL last)
{
    if (m_pActiveCategory == nullptr) return nullptr;
    // A scrolled row shows its first (or last) element only once scrolled to that end.
    if (m_pActiveCategory->ScrollHorizontal(!last, kScrollToEnd)) InvalidateRect(m_pActiveCategory->GetRect());
    CKTRibbonElementArray elements;
    for (CKTRibbonPanel* panel : m_pActiveCategory->GetPanelsInDisplayOrder()) panel->CollectVisible(elements);
    if (last) std::reverse(elements.begin(), elements.end());
    for (CKTBaseRibbonElement* element : elements)
        if (element->IsFocusable()) return element;
    return nullptr;
}

CKTBaseRibbonElement* CKTRibbonBar::GetDroppedDownElement() const
{
    if (m_pMainButton != nullptr && m_pMainButton->IsDroppedDown()) return m_pMainButton;
    for (CKTBaseRibbonElement* element : m_captionElements)
        if (element->IsDroppedDown()) return element;
    if (CKTBaseRibbonElement* open = m_QAToolbar.GetDroppedDown()) return open;
    if (CKTBaseRibbonElement* open = m_TabElements.GetDroppedDown()) return open;
    if (m_pSearchBox != nullptr && m_pSearchBox->IsDroppedDown()) return m_pSearchBox;
    if (m_pActiveCategory == nullptr) return nullptr;
    CKTRibbonTab* tab = m_pActiveCategory->GetTab();
    // A tab counts as dropped down only while the bar is minimized; otherwise the category's own
    // elements are asked.
    if (IsMinimized() && tab->IsDroppedDown()) return tab;
    return m_pActiveCategory->GetDroppedDownElement();
}

// Returns TRUE if the bar may handle the key itself. An open popup keeps its keys, apart from Tab
// on an element that closes its popup for it: the popup is closed and the key then moves the focus
// on.
BOOL CKTRibbonBar::PassesOpenPopup(UINT key)
{
    if (m_pRibbonPopup != nullptr && g_pContextMenuManager != nullptr && g_pContextMenuManager->IsTracking())
        return FALSE;
    CKTBaseRibbonElement* open = GetDroppedDownElement();
    if (open == nullptr) return TRUE;
    if (key != VK_TAB || !open->ClosesPopupOnTab()) return FALSE;
    open->ClosePopupMenu();
    return TRUE;
}

void CKTRibbonBar::DropKeyTipsForNavigation()
{
    // Typed keys, level and parents go together with the tips, so no half-typed key tip sequence
    // outlives a navigation key.
    RemoveKeyTips();
    m_strTypedKeys.Empty();
    m_nKeyTipLevel = -1;
    m_pKeyTipParent = m_pKeyTipPopup = nullptr;
}

// Returns TRUE when the key is used up. The open popup comes first, then the focused element's own
// handling, then the fixed rules for the main button, Enter, Space and Down on the active tab, and
// last the search for the next element.
BOOL CKTRibbonBar::ProcessNavigationKey(UINT key)
{
    if (key == VK_ESCAPE || !PassesOpenPopup(key)) return FALSE;
    CKTBaseRibbonElement* focused = GetFocusedElement();
    if (focused == nullptr) return FALSE;
    DropKeyTipsForNavigation();
    if (focused->OnProcessKey(key)) return TRUE;
    const bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
    CKTRibbonTab* activeTab = m_pActiveCategory != nullptr ? m_pActiveCategory->GetTab() : nullptr;
    if (focused == m_pMainButton) {
        if (key == VK_RETURN || key == VK_SPACE || key == VK_DOWN) {
            focused->OnKeyTip(FALSE);
            return TRUE;
        }
        if (key == VK_UP) return TRUE;
        // Right goes from the main button straight to the active tab, passing over the quick
        // access toolbar that comes next in the Tab order.
        if (key == VK_RIGHT && activeTab != nullptr) {
            MoveFocus(focused, activeTab);
            return TRUE;
        }
    }
    if (key == VK_RETURN || key == VK_SPACE) {
        focused->OnKeyTip(FALSE);
        return TRUE;
    }
    if (key == VK_DOWN && focused == activeTab && !IsMinimized()) {
        if (CKTBaseRibbonElement* first = CategoryEdgeElement(FALSE)) {
            MoveFocus(focused, first);
            m_nFocusedAccChild = NotifyAccFocus(first);
        }
        // The key is used up even if the category has no element to focus; the focus then stays on
        // the tab.
        return TRUE;
    }
    if (key != VK_TAB && !arrow) return FALSE;

    m_bNavigating = TRUE;
    CKTRibbonElementArray elements;
    GetVisibleElements(elements);
    m_bNavigating = FALSE;
    CRect client;
    GetClientRect(client);
    const BOOL scrolling = m_pActiveCategory != nullptr && !m_bSimplifiedMode;
    // An empty rectangle on a scroll button means the row can't scroll that way. Both flags are
    // false without an active category, which is why the scroll cases below can use
    // m_pActiveCategory unchecked.
    const BOOL leftScroll = scrolling && !m_pActiveCategory->GetScrollLeft().GetRect().IsRectEmpty();
    const BOOL rightScroll = scrolling && !m_pActiveCategory->GetScrollRight().GetRect().IsRectEmpty();
    int code = kNavNone;
    CKTBaseRibbonElement* next =
        FindNextFocusElement(int(key), elements, client, focused, leftScroll, rightScroll, code, !m_bInDialog);
    switch (code) {
    case kNavFirst: next = CategoryEdgeElement(FALSE); break;
    case kNavLast: next = CategoryEdgeElement(TRUE); break;
    case kNavScrollRight:
    case kNavScrollLeft:
        // Only the row moves; the focus stays where it is, and the next key press searches again
        // in the new layout.
        m_pActiveCategory->ScrollHorizontal(code == kNavScrollLeft);
        InvalidateRect(m_pActiveCategory->GetRect());
        return TRUE;
    default: break;
    }
    // In a dialog the search does not wrap for Tab, and FALSE leaves the key to the caller.
    // Elsewhere the key is swallowed.
    if (next == nullptr) return !m_bInDialog;
    if (next == focused) return TRUE;
    const auto* nextTab = dynamic_cast<CKTRibbonTab*>(next);
    // Up out of a panel leads to the active tab, even if the search met some other element above,
    // such as one on the quick access toolbar.
    if (key == VK_UP && nextTab == nullptr && next->GetParentPanel() != focused->GetParentPanel() &&
        focused->GetParentPanel() != nullptr && activeTab != nullptr)
        next = activeTab;
    if (nextTab != nullptr && !IsMinimized()) {
        // Left and Right between tabs also switch the category. Any other way onto the row of tabs
        // lands on the active tab, whichever tab the search hit, so arriving there does not change
        // the category.
        const bool betweenTabs = dynamic_cast<CKTRibbonTab*>(focused) != nullptr && (key == VK_LEFT || key == VK_RIGHT);
        if (betweenTabs) {
            MoveFocus(focused, next);
            SetActiveCategory(nextTab->GetCategory());
            if (globalData.bAccessibility) m_nFocusedAccChild = NotifyAccFocus(next);
            return TRUE;
        }
        if (activeTab != nullptr) next = activeTab;
    }
    MoveFocus(focused, next);
    if (globalData.bAccessibility) m_nFocusedAccChild = NotifyAccFocus(next);
    return TRUE;
}
