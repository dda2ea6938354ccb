// A ribbon panel's painting, hit testing and mouse tracking.
#include <algorithm>
#include <climits>
#include <vector>

#include "toolkit/core/KTGlobalData.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonButtonsGroup.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonPanel.h"
#include "toolkit/ribbon/KTRibbonPanelMenu.h"
#include "toolkit/themes/KTVisualManager.h"
#include "toolkit/toolbars/KTKeyboardManager.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

// Paints a panel, finds the element under a point, and moves highlight, press and keyboard focus
// among the elements. Mouse and keyboard share m_pTrackedElement: Highlight and TrackByKey set it,
// the button handlers and ActivateTracked act on it, and ForgetElement drops it. OnKey offers a
// key to the tracked element first, then finds a target by position or mnemonic, tracks it and,
// for a mnemonic, activates it. An element's handler may destroy the panel, so OnLButtonDown and
// OnLButtonUp ask IsLive before they touch a member again.
bool MeetsClip(CDC* dc, const CRect& rect)
{
    if (rect.IsRectEmpty()) return false;
    CRect clip;
    // An empty clip box is taken as no limit, so the caller draws.
    if (dc->GetClipBox(clip) == NULLREGION || clip.IsRectEmpty()) return true;
    CRect meet;
    return meet.IntersectRect(rect, clip) != FALSE;
}

}  // namespace

// A panel with an owner element is a gallery and is drawn by DrawGallery. Otherwise the look
// paints the background, followed by caption, launch button and elements, each skipped when it
// lies outside the clip. A collapsed panel ends with its default button.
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
        // The look gets a copy, so whatever it does to the rectangle leaves the layout unchanged.
        CRect rect = m_rect;
        text = look->DrawRibbonPanel(dc, this, rect);
    }
    if (MeetsClip(dc, m_rectCaption)) {
        CRect caption = m_rectCaption;
        look->DrawRibbonPanelCaption(dc, this, caption);
    }
    if (MeetsClip(dc, m_btnLaunch.GetRect())) m_btnLaunch.OnDraw(dc);
    // The value -1 stands for no colour, and the device context then keeps the one it has.
    if (text != COLORREF(-1)) dc->SetTextColor(text);
    if (IsCollapsed()) {
        if (MeetsClip(dc, m_btnDefault.GetRect())) m_btnDefault.OnDraw(dc);
        dc->SetTextColor(savedText);
        return;
    }
    if (look->HasRibbonButtonsGroupSeparators() && !m_bSimplifiedMode) DrawGroupSeparators(dc, *look);
    // In a menu, a dropped-down element shows highlighted while nothing else is;
    // menu-like panels draw their elements' images as menu images.
    const BOOL forMenu = m_bQuickAccessPopup || m_nMenuMode != 0;
    for (CKTBaseRibbonElement* element : m_elements) {
        if (!MeetsClip(dc, element->GetRect())) continue;
        // Set again for each element, because the one before may have left its own colour behind.
        if (text != COLORREF(-1)) dc->SetTextColor(text);
        // Both flags are changed for a single draw and put back after it, so tracking does not
        // take a painted highlight for a real one.
        const BOOL highlighted = element->m_bIsHighlighted, imageForMenu = element->m_bDrawingImageForMenu;
        if (m_bMenuLook && m_pTrackedElement == nullptr && element->IsDroppedDown()) element->m_bIsHighlighted = TRUE;
        if (forMenu) element->m_bDrawingImageForMenu = TRUE;
        element->OnDraw(dc);
        element->m_bIsHighlighted = highlighted;
        element->m_bDrawingImageForMenu = imageForMenu;
    }
    dc->SetTextColor(savedText);
}

// After a buttons group that allows it, a strip of the look's separator width at
// its right edge, when the next element shares its row and the strip ends well
// inside the panel.
void CKTRibbonPanel::DrawGroupSeparators(CDC* dc, CKTVisualManager& look)
{
    const int width = look.GetRibbonButtonsGroupSeparatorWidth();
    // The last element is left out: a separator needs a neighbour to its right.
    for (size_t i = 0; i + 1 < m_elements.size(); ++i) {
        const CKTBaseRibbonElement* group = m_elements[i];
        if (dynamic_cast<const CKTRibbonButtonsGroup*>(group) == nullptr || !group->AllowsGroupSeparator()) continue;
        if (m_elements[i + 1]->m_nLayoutRow != group->m_nLayoutRow) continue;
        const CRect& rect = group->GetRect();
        const CRect strip(rect.right, rect.top, rect.right + width, rect.bottom);
        // With a group ending at 100, a width of 3, no scaling and the panel's right edge at 115,
        // the strip ends at 103, short of 105, and is drawn. With the edge at 112 the limit is 102
        // and it is left out.
        if (strip.right < m_rect.right - ScaleForHost(10)) look.DrawRibbonButtonsGroupSeparator(dc, strip);
    }
}

// The panel's own two buttons come before the elements. The first element that holds the point
// settles the search, even if its own HitTest then answers with null. A point on the caption
// counts as the default button when the caller asks for that.
CKTBaseRibbonElement* CKTRibbonPanel::HitTest(CPoint point, BOOL includeCaption)
{
    if (!m_btnDefault.GetRect().IsRectEmpty() && m_btnDefault.GetRect().PtInRect(point)) return &m_btnDefault;
    if (!m_btnLaunch.GetRect().IsRectEmpty() && m_btnLaunch.GetRect().PtInRect(point)) return &m_btnLaunch;
    for (CKTBaseRibbonElement* element : m_elements) {
        const CRect& rect = element->GetRect();
        // The default sub-item is tested apart, as its rectangle can lie outside that of its
        // element.
        CKTBaseRibbonElement* sub = element->GetDefaultSubItem();
        if ((!rect.IsRectEmpty() && rect.PtInRect(point)) ||
            (sub != nullptr && !sub->GetRect().IsRectEmpty() && sub->GetRect().PtInRect(point)))
            return element->HitTest(point);
    }
    if (includeCaption && m_rectCaption.PtInRect(point)) return &m_btnDefault;
    return nullptr;
}

// Unlike HitTest this looks at the elements' own rectangles alone, so a point on a default
// sub-item, the caption or a panel button gives -1.
int CKTRibbonPanel::HitTestIndex(CPoint point) const
{
    for (size_t i = 0; i < m_elements.size(); ++i) {
        const CRect& rect = m_elements[i]->GetRect();
        if (!rect.IsRectEmpty() && rect.PtInRect(point)) return int(i);
    }
    return -1;
}

// Follows the mouse: finds the element under the point, takes the highlight from the one tracked
// before and gives it to the new one. With on FALSE nothing is hit, so the tracked element is
// released and the press forgotten. In menu look the keyboard focus moves along with the
// highlight.
void CKTRibbonPanel::Highlight(BOOL on, CPoint point)
{
    CKTVisualManager* look = CKTVisualManager::Current();
    // The whole panel is repainted when its highlight changes and either a menu mode is set or the
    // look highlights panels.
    const BOOL redraw =
        m_bIsHighlighted != on && (m_nMenuMode != 0 || (look != nullptr && look->HighlightRibbonPanels()));
    m_bIsHighlighted = on;
    CKTBaseRibbonElement* hit = nullptr;
    // An element the bar holds pressed keeps the mouse: no other element takes the highlight.
    CKTRibbonBar* bar = m_pParentCategory != nullptr ? m_pParentCategory->GetParentRibbonBar() : nullptr;
    CKTBaseRibbonElement* heldByBar = bar != nullptr ? bar->GetPressed() : nullptr;
    const int pressed = m_nMousePressed != 0 || heldByBar != nullptr ? 1 : 0;
    if (on) {
        hit = HitTest(point, FALSE);
        // While a button is held, mouse moves reach just the pressed element, except in menu look,
        // where the highlight follows the mouse even then.
        if (hit != nullptr && (pressed == 0 || hit->IsPressed() || m_bMenuLook)) hit->OnMouseMove(point);
    } else {
        m_nMousePressed = 0;
    }
    CWnd* host = GetHostWindow();
    // One repaint of the whole panel at the end covers the elements too, so their own redraws are
    // skipped in that case.
    const bool redrawPanel = redraw && m_pParentCategory != nullptr && host != nullptr && host->GetSafeHwnd() != nullptr;
    BOOL focusLost = FALSE;
    // The old element is released even if the new one may not take the highlight because of a
    // press; then nothing is tracked for the time being.
    if (hit != m_pTrackedElement) {
        if (hit != nullptr && bar != nullptr) bar->PopToolTip();
        if (m_pPanelMenuBar != nullptr) m_pPanelMenuBar->PopToolTip();
        if (m_pTrackedElement != nullptr) focusLost = Untrack(*m_pTrackedElement, !redrawPanel);
    }
    if (hit != nullptr && (m_bMenuLook || pressed == 0 || hit->IsPressed())) {
        m_pTrackedElement = hit;
        if (!hit->IsHighlighted()) {
            hit->m_bIsHighlighted = TRUE;
            hit->OnHighlight(TRUE);
            // Passes on the focus that Untrack has just taken away, so that keys go on from where
            // the mouse is.
            if (focusLost) {
                hit->m_bIsFocused = TRUE;
                hit->OnSetFocus(TRUE);
            }
            if (!redrawPanel) hit->Redraw();
        }
    }
    // Comes after all the flags have changed, so this one pass shows the final state.
    if (redrawPanel) host->RedrawWindow(m_rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (m_nMenuMode != 0 && redraw && m_pPanelMenuBar != nullptr)
        m_pPanelMenuBar->NotifyHighlightedIndex(IndexOf(m_pTrackedElement));
}

// The tracked element loses its highlight and, in a menu, its focus; TRUE when it had the focus.
BOOL CKTRibbonPanel::Untrack(CKTBaseRibbonElement& element, BOOL redraw)
{
    // The flag falls before the handler is called, so the handler already sees the new state.
    element.m_bIsHighlighted = FALSE;
    element.OnHighlight(FALSE);
    BOOL focusLost = FALSE;
    if (m_bMenuLook && element.m_bIsFocused) {
        element.m_bIsFocused = FALSE;
        element.OnSetFocus(FALSE);
        focusLost = TRUE;
    }
    if (redraw) element.Redraw();
    m_pTrackedElement = nullptr;
    return focusLost;
}

// Presses the tracked element, not whatever lies under the point, so Highlight must have run for
// this position. Returns the element if it is still tracked afterwards, and null if nothing was
// tracked or its handler changed that.
CKTBaseRibbonElement* CKTRibbonPanel::OnLButtonDown(CPoint point)
{
    m_nMousePressed = 1;
    CKTBaseRibbonElement* tracked = m_pTrackedElement;
    if (tracked == nullptr) return nullptr;
    auto* button = dynamic_cast<CKTRibbonButton*>(tracked);
    // An element with a menu or arrow shows as pressed when the click falls on its command part; a
    // click on the rest leaves the flag alone. Elements without either are pressed anywhere.
    if (button == nullptr || (!tracked->HasMenu() && !tracked->HasDropDownArrow()) ||
        (!button->GetCommandRect().IsRectEmpty() && button->GetCommandRect().PtInRect(point))) {
        tracked->m_bIsPressed = TRUE;
        tracked->Redraw();
    }
    tracked->OnLButtonDown(point);
    // The handler may have destroyed this panel, so no member may be read before this test.
    if (!IsLive(this)) return nullptr;
    // Compares the pointers without following them, as the element may be gone while the panel
    // still stands.
    return m_pTrackedElement == tracked ? tracked : nullptr;
}

void CKTRibbonPanel::OnLButtonUp(CPoint point)
{
    m_nMousePressed = 0;
    CKTBaseRibbonElement* tracked = m_pTrackedElement;
    if (tracked == nullptr) return;
    CWnd* host = GetHostWindow();
    // The handle is taken beforehand, because the host object may no longer exist once the command
    // has run.
    const HWND window = host != nullptr ? host->GetSafeHwnd() : nullptr;
    tracked->OnLButtonUp(point);
    // The command may have removed the element, the panel or the window.
    if (!IsLive(this) || window == nullptr || !::IsWindow(window) || m_pTrackedElement != tracked) return;
    if (tracked->IsPressed()) {
        tracked->m_bIsPressed = FALSE;
        tracked->Redraw();
    }
}

// Takes highlight, press and focus away at once, whichever of them were set, and repaints the
// panel if it was highlighted itself.
void CKTRibbonPanel::ClearHighlight()
{
    m_nMousePressed = 0;
    if (m_pTrackedElement != nullptr) {
        CKTBaseRibbonElement* tracked = m_pTrackedElement;
        // Let go before the handlers run, so a call that comes back into the panel finds nothing
        // tracked.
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

// Moves focus and highlight together and makes the element the tracked one, so the next arrow key
// starts from it. Null, or the element that already has the focus, changes nothing.
void CKTRibbonPanel::SetKeyboardFocusElement(CKTBaseRibbonElement* element)
{
    CKTBaseRibbonElement* old = GetFocusedElement();
    if (element == nullptr || element == old) return;
    if (old != nullptr) {
        old->m_bIsFocused = old->m_bIsHighlighted = FALSE;
        old->OnSetFocus(FALSE);
        old->OnHighlight(FALSE);
        if (m_pTrackedElement == old) m_pTrackedElement = nullptr;
        old->Redraw();
    }
    element->m_bIsHighlighted = element->m_bIsFocused = TRUE;
    element->OnSetFocus(TRUE);
    element->OnHighlight(TRUE);
    element->Redraw();
    m_pTrackedElement = element;
}

// The pointer is not owned. Dropping it here is what lets the mouse handlers tell, by comparing,
// that an element went away during its own handler.
void CKTRibbonPanel::ForgetElement(const CKTBaseRibbonElement* element)
{
    if (m_pTrackedElement == element) m_pTrackedElement = nullptr;
}

// ---- keyboard ---------------------------------------------------------------------------------------------------

namespace {

// An element without a place is hidden and cannot take the focus, whatever it says of itself.
bool Focusable(const CKTBaseRibbonElement* element)
{
    return element != nullptr && !element->GetRect().IsRectEmpty() && element->IsFocusable();
}

// The upper-case mnemonic of a label: the character after its first '&' that is not the last one.
UINT MnemonicOf(const CString& text)
{
    const int amp = text.Find('&');
    if (amp < 0 || amp + 1 >= text.GetLength()) return 0;
    char mnemonic[2] = {text[amp + 1], 0};
    ::CharUpperA(mnemonic);
    // Through BYTE, so a character above 127 is not extended with its sign: where char is signed,
    // 0xC9 would become 0xFFFFFFC9 and match no key.
    return UINT(BYTE(mnemonic[0]));
}

}  // namespace

// Collects in element order, each default sub-item right after its element. The two are judged
// apart, so a shown sub-item is listed even if its element has no place.
CKTRibbonElementArray CKTRibbonPanel::VisibleForKeys(BOOL withDefaultSubItems) const
{
    CKTRibbonElementArray visible;
    for (CKTBaseRibbonElement* element : m_elements) {
        if (!element->GetRect().IsRectEmpty()) visible.push_back(element);
        if (!withDefaultSubItems) continue;
        if (CKTBaseRibbonElement* sub = element->GetDefaultSubItem(); sub != nullptr && !sub->GetRect().IsRectEmpty())
            visible.push_back(sub);
    }
    return visible;
}

CKTBaseRibbonElement* CKTRibbonPanel::GetFirstFocusable() const
{
    for (CKTBaseRibbonElement* element : m_elements)
        if (Focusable(element)) return element;
    return nullptr;
}

CKTBaseRibbonElement* CKTRibbonPanel::GetLastFocusable() const
{
    for (auto at = m_elements.rbegin(); at != m_elements.rend(); ++at)
        if (Focusable(*at)) return *at;
    return nullptr;
}

// A panel in a popup may have no category; the popup's menu bar then leads to the ribbon bar.
CKTRibbonBar* CKTRibbonPanel::RibbonBarForKeys() const
{
    if (m_pParentCategory != nullptr) return m_pParentCategory->GetParentRibbonBar();
    return m_pPanelMenuBar != nullptr ? m_pPanelMenuBar->GetParentRibbonBar() : nullptr;
}

// Left in a menu that another menu opened closes it, giving the key tips
// back to this panel when it showed them.
BOOL CKTRibbonPanel::CloseSubMenuByLeft()
{
    if (!m_bMenuLook || m_pPanelMenuBar == nullptr) return FALSE;
    // An element that uses the left key itself keeps it, and the menu stays open.
    if (m_pTrackedElement != nullptr && m_pTrackedElement->KeepsLeftKey()) return FALSE;
    CKTRibbonPanelMenu* popup = m_pPanelMenuBar->GetPanelMenu();
    CKTRibbonPanelMenu* parent = popup != nullptr ? popup->GetParentPanelMenu() : nullptr;
    if (parent == nullptr) return FALSE;
    // Done while the popup is still open, since closing it may take this panel along.
    if (CKTRibbonBar* bar = RibbonBarForKeys(); bar != nullptr && bar->m_pKeyTipParent == this)
        bar->ShowKeyTips(parent->GetPanelMenuBar().GetPanel(), FALSE);
    // Read before the popup closes, as it cannot be asked afterwards. From there on the code works
    // with locals and touches no member.
    CFrameWnd* frame = popup->NotifyFrame();
    if (CKTBaseRibbonElement* opener = popup->GetParentRibbonElement())
        opener->ClosePopupMenu();
    else
        CKTPopupMenu::CloseMenu(popup, FALSE);
    // The menu that opened it takes the keys again.
    if (::IsWindow(parent->GetSafeHwnd())) CKTPopupMenu::ActivatePopupMenu(frame, parent);
    return TRUE;
}

// TRUE means the key was used up. The tracked element may take it first; after that the key opens
// a menu, activates, or names a target that TrackByKey makes the tracked one. If no target is
// found the answer is FALSE and the caller can go on with the key.
BOOL CKTRibbonPanel::OnKey(UINT key)
{
    if (m_elements.empty()) return FALSE;
    if (key == VK_TAB)
        for (CKTBaseRibbonElement* element : m_elements)
            if (element->IsDroppedDown() && element->ClosesPopupOnTab()) element->ClosePopupMenu();
    CKTBaseRibbonElement* tracked = m_pTrackedElement;
    if (tracked != nullptr && tracked->OnProcessKey(key)) return TRUE;
    CKTBaseRibbonElement* target = nullptr;
    BOOL activate = FALSE;
    switch (key) {
    case VK_HOME:
    case VK_END:
        if (!m_bMenuLook) return FALSE;
        target = key == VK_HOME ? GetFirstFocusable() : GetLastFocusable();
        break;
    case VK_SPACE:
        if (!m_bSpaceActivates) return FALSE;
        [[fallthrough]];
    case VK_RETURN:
        return tracked != nullptr && ActivateTracked();
    case VK_RIGHT:
        // Right opens the closed menu of the tracked element in menu look; Home then moves the new
        // popup to its first entry. With no menu to open, Right is an ordinary move.
        if (m_bMenuLook && tracked != nullptr && tracked->HasMenu() && !tracked->IsDroppedDown()) {
            tracked->ShowPopupMenu();
            if (CKTPopupMenu* popup = tracked->GetPopupMenu(); popup != nullptr && popup->GetSafeHwnd() != nullptr)
                popup->SendMessage(WM_KEYDOWN, VK_HOME, 0);
            return FALSE;
        }
        target = NextByKey(key);
        break;
    case VK_LEFT:
        // Closing the sub-menu comes before moving, so Left goes to another element when there is
        // no parent menu to return to.
        if (CloseSubMenuByLeft()) return TRUE;
        target = NextByKey(key);
        break;
    case VK_TAB:
    case VK_UP:
    case VK_DOWN:
        target = NextByKey(key);
        break;
    default: {
        if (!m_bMenuLook || !CKTKeyboardManager::IsPrintableKey(key)) return FALSE;
        const UINT character = CKTKeyboardManager::KeyToUpperChar(key);
        // The first enabled element with the mnemonic wins. If two share S and the first is
        // disabled, the second is run; if both are enabled, the second cannot be reached this way.
        for (CKTBaseRibbonElement* element : m_elements) {
            if (MnemonicOf(element->GetText()) != character) continue;
            if (element->IsDisabled()) continue;
            target = element;
            activate = TRUE;
            break;
        }
        break;
    }
    }
    if (target == nullptr) return FALSE;
    // The element the mouse tracks takes the keyboard focus too.
    if (target != m_pTrackedElement || !target->IsFocused()) TrackByKey(target);
    if (activate) return ActivateTracked();
    return TRUE;
}

// The element an arrow or Tab moves to: by the elements' places (a gallery's
// icons by rows and columns), wrapping at the ends in menu look.
CKTBaseRibbonElement* CKTRibbonPanel::NextByKey(UINT key)
{
    CKTBaseRibbonElement* tracked = m_pTrackedElement;
    // With nothing tracked, Up and Left enter from the end, the other keys from the start.
    if (tracked == nullptr) return key == VK_UP || key == VK_LEFT ? GetLastFocusable() : GetFirstFocusable();
    // Up and Down leave out the default sub-items and so move from element to element; Left, Right
    // and Tab stop at the sub-items too.
    CKTRibbonElementArray visible = VisibleForKeys(key != VK_UP && key != VK_DOWN);
    if (m_bNavigateCommandsOnly)
        visible.erase(std::remove_if(visible.begin(), visible.end(),
                                     [](const CKTBaseRibbonElement* element) { return !element->m_bNoMnemonicText; }),
                      visible.end());
    int code = 0;
    CKTBaseRibbonElement* target =
        CKTRibbonBar::FindNextFocusElement(int(key), visible, m_rect, tracked, FALSE, FALSE, code, FALSE);
    if (target == nullptr && m_bMenuLook && !m_bNavigateCommandsOnly)
        target = key == VK_DOWN ? GetFirstFocusable() : GetLastFocusable();
    return target;
}

// Makes the target tracked, highlighted and focused, in that order: the old element is released
// first, then the new one is marked, and at the end the window, accessibility clients and
// sub-menus are told. The target must not be null.
void CKTRibbonPanel::TrackByKey(CKTBaseRibbonElement* target)
{
    CKTRibbonBar* bar = RibbonBarForKeys();
    // Key tips shown for this menu end as soon as the user moves with the keys.
    if (m_bMenuLook && bar != nullptr && bar->m_pKeyTipParent == this) bar->ExitKeyTipMode(TRUE);
    if (CKTBaseRibbonElement* old = m_pTrackedElement) {
        m_pTrackedElement = nullptr;
        old->m_bIsHighlighted = old->m_bIsFocused = FALSE;
        old->OnHighlight(FALSE);
        old->OnSetFocus(FALSE);
        old->Redraw();
    }
    m_pTrackedElement = target;
    target->m_bIsHighlighted = target->m_bIsFocused = TRUE;
    target->OnHighlight(TRUE);
    target->OnSetFocus(TRUE);
    // Scrolls before the redraw, so a target that moved is painted in its new place.
    EnsureGalleryItemVisible(target, FALSE);
    target->Redraw();
    AnnounceKeyboardFocus(target);
    ScrollPopupTo(target);
    // The open sub-menu of another element closes at once.
    if (m_pPanelMenuBar != nullptr) m_pPanelMenuBar->OnChangeHighlighted(target, TRUE);
}

// Accessibility clients hear the popup child that took the keyboard focus.
void CKTRibbonPanel::AnnounceKeyboardFocus(CKTBaseRibbonElement* target)
{
    if (!globalData.bAccessibility || m_pPanelMenuBar == nullptr || m_pPanelMenuBar->GetSafeHwnd() == nullptr) return;
    const CKTRibbonElementArray children = m_pPanelMenuBar->AccChildren();
    const auto at = std::find(children.begin(), children.end(), target);
    // The target may be missing from the list of accessible children, and then there is no id to
    // announce.
    if (at == children.end()) return;
    const LONG child = LONG(at - children.begin()) + 1;
    // Filled before the event goes out, so a client that asks at once gets this child's data. Ids
    // count from 1, so the list's first entry is child 1.
    m_pPanelMenuBar->FillAccessibleData(child);
    ::NotifyWinEvent(EVENT_OBJECT_FOCUS, m_pPanelMenuBar->GetSafeHwnd(), OBJID_CLIENT, child);
}

// A popup that scrolls its content moves its first row straight to where the
// target shows: the offset is worked out from the laid-out rows and the
// panel laid out once for it, by the popup as it places its scroll buttons
// (again only when the buttons that came or went took room the target
// needed).
void CKTRibbonPanel::ScrollPopupTo(CKTBaseRibbonElement* target)
{
    CKTRibbonPanelMenuBar* bar = m_pPanelMenuBar;
    CKTPopupMenu* popup = bar != nullptr ? bar->GetPanelMenu() : nullptr;
    // A gallery's drop-down scrolls by its own scroll bar (EnsureGalleryItemVisible).
    if (popup == nullptr || !popup->IsScrollable() || m_pOwnerElement != nullptr || bar->GetSafeHwnd() == nullptr)
        return;
    constexpr int kPasses = 2;
    BOOL scrolled = FALSE;
    // The client rectangle is read again in each pass, because the scroll buttons may have changed
    // it. The loop ends early once the offset already shows the target.
    for (int pass = 0; pass < kPasses; ++pass) {
        CRect client;
        bar->GetClientRect(&client);
        const int offset = PopupOffsetShowing(target, client, bar->m_iOffset);
        if (offset == bar->m_iOffset) break;
        bar->m_iOffset = offset;
        popup->RecalcScrollLayout();
        scrolled = TRUE;
    }
    if (scrolled) bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The first row that shows the target in the client rectangle, from the
// rows as they lie now at the offset given: the nearest one to that offset.
int CKTRibbonPanel::PopupOffsetShowing(CKTBaseRibbonElement* target, const CRect& client, int offset) const
{
    const int count = GetElementCount();
    // An empty panel gives 0, and an offset outside the rows is brought back to the nearest row:
    // with 5 rows, 7 becomes 4.
    if (count == 0 || offset < 0 || offset >= count) return std::clamp(offset, 0, std::max(count - 1, 0));
    // The top of each row where it lies now; a row without a place starts where the next one does.
    std::vector<int> tops(size_t(count) + 1);
    // INT_MIN marks rows with no placed row at or after them, so they have no top to work from.
    int next = m_elements.back()->GetRect().IsRectEmpty() ? INT_MIN : m_elements.back()->GetRect().bottom;
    // Walked from the end, so a row without a place can take over the top of the next one.
    for (int i = count - 1; i >= 0; --i) {
        const CRect& rect = m_elements[size_t(i)]->GetRect();
        if (!rect.IsRectEmpty()) next = rect.top;
        tops[size_t(i)] = next;
    }
    if (tops[size_t(offset)] == INT_MIN) return offset;
    const CRect& rect = target->GetRect();
    // A target without a place cannot be aimed at, so the offset stays.
    if (rect.IsRectEmpty()) return offset;
    // Moving the first row to k moves every row up by tops[k] - tops[offset].
    const int now = tops[size_t(offset)];
    // Rows 20 high from 0 in a client 100 high, offset 0: row 6 spans 120 to 140. Its bottom comes
    // to 120 for k = 1 and to 100 for k = 2, so the answer is 2.
    if (rect.bottom > client.bottom) {
        int k = offset;
        // The last condition ends the search when the target's top reaches the client's top, so a
        // target taller than the client shows its beginning.
        while (k + 1 < count && rect.bottom - (tops[size_t(k)] - now) > client.bottom && rect.top - (tops[size_t(k)] - now) > client.top)
            ++k;
        return k;
    }
    // The same backwards: with row 2 at 0 and row 1 above it at -20, k = 1 brings row 1 down to 0
    // and is the answer.
    if (rect.top < client.top) {
        int k = offset;
        while (k > 0 && rect.top - (tops[size_t(k)] - now) < client.top) --k;
        return k;
    }
    return offset;
}

// Runs the tracked element as a click would, and opens the menu of a button that has one. The
// answer is TRUE in each case, also for a disabled button or when nothing is tracked, so the key
// counts as used.
BOOL CKTRibbonPanel::ActivateTracked()
{
    auto* button = dynamic_cast<CKTRibbonButton*>(m_pTrackedElement);
    // A sub-menu still waiting to open is called off first, so it does not appear on top of what
    // is started here.
    if (m_pPanelMenuBar != nullptr) m_pPanelMenuBar->CancelPendingSubMenu();
    if (button == nullptr) {
        if (m_pPanelMenuBar != nullptr && m_pTrackedElement != nullptr) m_pPanelMenuBar->OnClickElement(m_pTrackedElement);
        return TRUE;
    }
    if (button->HasMenu()) {
        button->ShowPopupMenu();
        if (CKTPopupMenu* popup = button->GetPopupMenu(); popup != nullptr && popup->GetSafeHwnd() != nullptr)
            popup->SendMessage(WM_KEYDOWN, VK_HOME, 0);
        return TRUE;
    }
    if (button->IsDisabled()) return TRUE;
    CKTRibbonBar* bar = RibbonBarForKeys();
    // Key tips are ended before the command runs, as the panel may not exist after it.
    if (bar != nullptr && bar->m_pKeyTipParent == this) bar->ExitKeyTipMode(TRUE);
    // The command may destroy the ribbon bar. The handle kept here lets the code below test that
    // before it uses the bar object again.
    const HWND barWindow = bar != nullptr ? bar->GetSafeHwnd() : nullptr;
    // On a popup its bar runs the element: a gallery sees its items first.
    if (m_pPanelMenuBar != nullptr) {
        m_pPanelMenuBar->OnClickElement(button);
        return TRUE;
    }
    button->OnClick(button->GetRect().TopLeft());
    // After a command run by key from the ribbon itself, the focus goes to the top-level frame.
    if (barWindow != nullptr && ::IsWindow(barWindow))
        if (CWnd* top = bar->GetTopLevelFrame(); top != nullptr && top->GetSafeHwnd() != nullptr) top->SetFocus();
    return TRUE;
}
