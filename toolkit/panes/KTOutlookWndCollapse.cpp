// The Outlook tab window's collapsed strip: the collapse button in the
// caption, the strip button with the active page's name and the popup
// that shows the page beside the strip.
#include <algorithm>
#include "platform/afxwin/WindowDc.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/docking/KTBarContainer.h"
#include "toolkit/docking/KTBarContainerManager.h"
#include "toolkit/docking/KTSlider.h"
#include "toolkit/graphics/MenuGlyphs.h"
#include "toolkit/panes/KTOutlookBar.h"
#include "toolkit/panes/KTOutlookPopupButton.h"
#include "toolkit/panes/KTOutlookPopupWnd.h"
#include "toolkit/panes/KTOutlookWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// Switches a docked bar between its full width and a narrow strip, and shows the active page in a
// popup while only the strip is there. Layout places the two buttons and notes the page to lend;
// the mouse handlers hit-test those rectangles, and a release on a button changes the width or
// opens the popup. The collapsed flag, the popup pointer and the remembered expanded width tie the
// steps together. A lent page has to come back before the bar expands or its window is destroyed.
constexpr int kCollapsedMinimum = 25;
constexpr int kCollapsedPadding = 4;
constexpr int kStripGap = 10;
constexpr int kCollapseMargin = 10;        // a width up to collapsed width + this counts as collapsed
constexpr int kFallbackExpandedWidth = 150;  // a bar never wider than its strip expands to this

}  // namespace

// The larger of the scaled minimum and the image width with padding on both sides. With unscaled
// constants, 16-pixel images need 2 * 4 + 16 = 24, so the minimum of 25 wins; 32-pixel images give
// 40.
int CKTOutlookWnd::GetCollapsedWidth() const
{
    const HWND window = GetSafeHwnd();
    const int minimum = KTGetGlobalUtils().ScaleIntForWindow(kCollapsedMinimum, window);
    const int padding = KTGetGlobalUtils().ScaleIntForWindow(kCollapsedPadding, window);
    return std::max(minimum, 2 * padding + int(GetImageSize().cx));
}

void CKTOutlookWnd::SetCollapsible(BOOL collapsible)
{
    m_bCollapsible = collapsible;
    m_bCollapsed = FALSE;
    if (collapsible && GetSafeHwnd() != nullptr) {
        CRect client;
        GetClientRect(client);
        // The state is read off the current width. With a strip of 25, a client width of 35 still
        // counts as collapsed and 36 as expanded; only an expanded width is remembered.
        m_bCollapsed = client.Width() <= GetCollapsedWidth() + kCollapseMargin;
        if (!m_bCollapsed) m_nExpandedWidth = client.Width();
    }
    RecalcTabLayout();
}

int CKTOutlookWnd::GetExpandTargetWidth() const
{
    // One pixel past the limit that SetCollapsible tests, so a bar expanded to this width does not
    // count as collapsed there. With a strip of 25 the least is 36, and a remembered width of 0
    // falls through to the scaled fallback.
    const int least = GetCollapsedWidth() + kCollapseMargin + 1;
    if (m_nExpandedWidth >= least) return m_nExpandedWidth;
    return std::max(least, KTGetGlobalUtils().ScaleIntForWindow(kFallbackExpandedWidth, GetSafeHwnd()));
}

CKTOutlookPopupButton* CKTOutlookWnd::GetPopupButton(int kind) const
{
    return kind >= 0 && kind < int(m_popupButtons.size()) ? m_popupButtons[size_t(kind)].get() : nullptr;
}

DWORD CKTOutlookWnd::SliderAlignment() const
{
    const CKTOutlookBar* bar = GetOwnerBar();
    const CKTSlider* slider = bar != nullptr && bar->GetSafeHwnd() != nullptr ? bar->GetDefaultSlider() : nullptr;
    return slider != nullptr ? slider->GetCurrentAlignment() : 0;
}

void CKTOutlookWnd::LayoutPopupButtons(const CRect& inner)
{
    // Cleared before the early return, so a layout without a caption leaves no page for OpenPopup
    // and no rectangle that a click could hit.
    m_pPopupSource = nullptr;
    for (auto& button : m_popupButtons) button->m_rect.SetRectEmpty();
    if (!m_bShowCaption || !m_bCollapsible || m_rectCaption.IsRectEmpty()) return;
    // Both buttons are created together and kept. Their order matters: PopupButtonAt returns the
    // index, and PopupButtonUp compares it with the button kinds.
    if (m_popupButtons.empty()) {
        m_popupButtons.push_back(std::make_unique<CKTOutlookPopupButton>(this, CKTOutlookPopupButton::kCollapseButton));
        m_popupButtons.push_back(std::make_unique<CKTOutlookPopupButton>(this, CKTOutlookPopupButton::kStripButton));
    }
    CKTOutlookPopupButton& collapse = *m_popupButtons[0];
    const CSize glyph = CMenuGlyphs::GlyphSize();
    // The button is two glyphs wide and high, one pixel in from the caption's top right corner.
    // With a caption ending at 100 and a glyph 9 wide it spans 81 to 99.
    collapse.m_rect = CRect(m_rectCaption.right - 2 * glyph.cx - 1, m_rectCaption.top + 1, m_rectCaption.right - 1,
                            m_rectCaption.top + 1 + 2 * glyph.cy);
    collapse.m_nGlyph = m_bCollapsed ? CKTOutlookPopupButton::kCollapsedGlyph : CKTOutlookPopupButton::kExpandedGlyph;
    collapse.m_bExpanded = !m_bCollapsed;
    if (!m_bCollapsed) return;

    // The page shown in the open popup is left out, because hiding it would empty the popup.
    for (const CKTTabInfo* info : m_tabs)
        if (info->m_window != nullptr && info->m_window->GetSafeHwnd() != nullptr &&
            !(m_bPopupOpen && info->m_window == m_pPopup->GetPage()))
            info->m_window->ShowWindow(SW_HIDE);
    m_pPopupSource = GetActiveTabWnd();
    CKTOutlookPopupButton& strip = *m_popupButtons[1];
    const CKTOutlookBar* bar = GetOwnerBar();
    strip.m_strText.Empty();
    if (bar != nullptr && !bar->GetCaptionFollowsTab()) strip.m_strText = bar->GetName();
    else if (IsValidTab(m_active)) strip.m_strText = m_tabs[m_active]->m_label;
    // The extent depends on the selected font, so the vertical font goes in before measuring. The
    // text runs along the strip, which makes its width the button's height, plus a gap at each
    // end.
    CClientDC dc(this);
    CGdiObject* previous = dc.SelectObject(&KTGetGlobalUtils().GetVerticalFontReversed(GetSafeHwnd()));
    const int textWidth = dc.GetTextExtent(strip.m_strText).cx;
    dc.SelectObject(previous);
    const int gap = KTGetGlobalUtils().ScaleIntForWindow(kStripGap, GetSafeHwnd());
    const int top = collapse.m_rect.bottom + gap;
    CRect rect(inner.left, top, inner.right, top + 2 * gap + textWidth);
    // The button ends at least half a gap above the splitter. If that leaves no height, its
    // rectangle stays empty from the reset above and it cannot be hit.
    if (!m_rectSplitter.IsRectEmpty()) rect.bottom = std::min(rect.bottom, int(m_rectSplitter.top - gap / 2));
    if (rect.bottom > rect.top) strip.m_rect = rect;
}

void CKTOutlookWnd::PaintPopupButtons(CDC* dc)
{
    if (m_bCollapsed) {
        // The strip shows no page: its area is the caption's face.
        CRect area(m_rectCaption.left, m_rectCaption.top, m_rectCaption.right + 1,
                   m_rectSplitter.IsRectEmpty() ? m_rectPages.bottom : m_rectSplitter.top);
        if (m_bCollapsible && !m_popupButtons.empty()) {
            COLORREF text = 0;
            CKTVisualManager::Current()->FillOutlookPageButtonInterior(dc, area, text);
        }
    }
    CFont* font = &KTGetGlobalUtils().GetVerticalFontReversed(GetSafeHwnd());
    for (const auto& button : m_popupButtons) button->Draw(dc, font);
}

int CKTOutlookWnd::PopupButtonAt(CPoint point) const
{
    // An empty rectangle contains no point, so a button that the last layout did not place is
    // never found.
    for (size_t kind = 0; kind < m_popupButtons.size(); ++kind)
        if (m_popupButtons[kind]->m_rect.PtInRect(point)) return int(kind);
    return -1;
}

BOOL CKTOutlookWnd::PopupButtonDown(CPoint point)
{
    const int kind = PopupButtonAt(point);
    if (kind < 0) return FALSE;
    m_popupButtons[size_t(kind)]->m_bPressed = TRUE;
    m_popupButtons[size_t(kind)]->m_bHot = TRUE;
    // The capture brings the release here even when the mouse has left the window by then.
    SetCapture();
    InvalidateRect(m_popupButtons[size_t(kind)]->m_rect);
    return TRUE;
}

BOOL CKTOutlookWnd::PopupButtonUp(CPoint point)
{
    // The pressed flags are cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once,
    // so nothing handling that message finds a press still pending. A release outside both buttons
    // ends the press without an action.
    BOOL any = FALSE;
    for (auto& button : m_popupButtons) {
        any = any || button->m_bPressed;
        button->m_bPressed = FALSE;
    }
    if (!any) return FALSE;
    if (GetCapture() == this) ::ReleaseCapture();
    Invalidate();
    const int kind = PopupButtonAt(point);
    if (kind == CKTOutlookPopupButton::kCollapseButton) {
        // The argument is the present state, not the wanted one: TRUE expands a collapsed bar.
        ToggleCollapsed(m_bCollapsed);
    } else if (kind == CKTOutlookPopupButton::kStripButton) {
        OpenPopup();
    }
    return TRUE;
}

void CKTOutlookWnd::PopupButtonHover(UINT flags, CPoint point)
{
    const int under = PopupButtonAt(point);
    // A press holds the capture until its release: a move reported without
    // the button while the capture is ours does not end the press.
    const BOOL held = (flags & MK_LBUTTON) != 0 || GetCapture() == this;
    BOOL changed = FALSE;
    for (size_t kind = 0; kind < m_popupButtons.size(); ++kind) {
        CKTOutlookPopupButton& button = *m_popupButtons[kind];
        const BOOL hot = int(kind) == under;
        changed = changed || hot != button.m_bHot;
        button.m_bHot = hot;
        if (button.m_bPressed && !held) button.m_bPressed = FALSE;
    }
    // Leave tracking ends once WM_MOUSELEAVE has been sent, so the flag records whether a request
    // is still running and avoids asking again on each move.
    if (under >= 0 && !m_bMouseTracking)
        m_bMouseTracking = CKTGlobalUtils::TrackMouseEventForWindow(GetSafeHwnd(), TME_LEAVE, 0, FALSE);
    if (changed) Invalidate();
}

void CKTOutlookWnd::ClearPopupButtonsHot()
{
    BOOL changed = FALSE;
    for (auto& button : m_popupButtons) {
        changed = changed || button->m_bHot;
        button->m_bHot = FALSE;
    }
    if (changed) Invalidate();
}

BOOL CKTOutlookWnd::ToggleCollapsed(BOOL collapsed)
{
    if (collapsed != m_bCollapsed) return FALSE;
    CKTOutlookBar* bar = GetOwnerBar();
    CKTSlider* slider = bar != nullptr && bar->GetSafeHwnd() != nullptr ? bar->GetDefaultSlider() : nullptr;
    CKTBarContainerManager* manager = slider != nullptr ? slider->GetContainerManager() : nullptr;
    if (manager == nullptr) return FALSE;
    BOOL left = FALSE;
    CKTBarContainer* container = manager->FindContainer(bar, left);
    if (container == nullptr) return FALSE;
    while (container->GetParentContainer() != nullptr) container = container->GetParentContainer();
    // The width is measured on the outermost container, reached by the climb above, since a nested
    // container may cover only part of the docked area.
    CRect rect;
    container->CalcRect(rect);
    const int target = collapsed ? GetExpandTargetWidth() : GetCollapsedWidth();
    int offset = 0;
    // The offset is the signed distance the slider travels. Collapsing to 25, a left bar from 0 to
    // 200 gives 0 + 25 - 200 = -175, and a right bar from 800 to 1000 gives 1000 - 800 - 25 = 175.
    // Other alignments are refused before anything has changed.
    switch (slider->GetCurrentAlignment()) {
    case kBarAlignLeft: offset = rect.left + target - rect.right; break;
    case kBarAlignRight: offset = rect.right - rect.left - target; break;
    default: return FALSE;
    }
    if (collapsed) ClosePopupNow();  // the expanded bar shows the page itself
    const int expandedWidth = m_nExpandedWidth;
    slider->MoveSlider(CSize(offset, 0));
    if (!collapsed) m_nExpandedWidth = expandedWidth;  // the strip's own size does not count as expanded
    // The flag must change before RecalcTabLayout, which reads it to decide whether the page is
    // hidden or placed.
    m_bCollapsed = !collapsed;
    if (!m_popupButtons.empty())
        m_popupButtons[0]->m_nGlyph = m_bCollapsed ? CKTOutlookPopupButton::kCollapsedGlyph
                                                   : CKTOutlookPopupButton::kExpandedGlyph;
    RecalcTabLayout();
    if (!m_bCollapsed) {
        if (CWnd* page = GetActiveTabWnd(); page != nullptr && page->GetSafeHwnd() != nullptr) {
            page->ShowWindow(SW_SHOW);
            page->BringWindowToTop();
        }
    }
    return TRUE;
}

BOOL CKTOutlookWnd::OpenPopup()
{
    if (!m_bCollapsed || m_pPopupSource == nullptr || m_bPopupOpen) return FALSE;
    auto* popup = new CKTOutlookPopupWnd(this, m_pPopupSource);
    CRect rect;
    GetWindowRect(rect);
    // The popup touches the strip's inner side. With a width of 200, a left strip from 0 to 25
    // gives 25 to 225, and a right strip from 975 to 1000 gives 775 to 975.
    const int width = GetExpandTargetWidth();
    if (SliderAlignment() == kBarAlignRight) rect.OffsetRect(-width, 0);
    else rect.OffsetRect(rect.Width(), 0);
    rect.right = rect.left + width;
    // Set before Create, so a layout that runs during creation can already ask the popup which
    // page it holds.
    m_pPopup = popup;
    m_bPopupOpen = popup->Create(rect);
    if (!m_bPopupOpen) {
        m_pPopup = nullptr;
        // The popup owns itself only once it has a window; without one, this is the place that
        // frees it.
        if (popup->GetSafeHwnd() == nullptr) delete popup;
    }
    return m_bPopupOpen;
}

void CKTOutlookWnd::OnPopupClosed(CKTOutlookPopupWnd* popup)
{
    // A late notice from an earlier popup must not clear the state of the current one.
    if (popup != m_pPopup) return;
    m_pPopup = nullptr;
    m_bPopupOpen = FALSE;
}

// A popup still open gets its page back before this window goes: it must
// never hand the page to a parent that is gone.
void CKTOutlookWnd::ClosePopupNow()
{
    // Held in a local because OnPopupClosed sets m_pPopup to null, while the popup is still needed
    // for DestroyWindow.
    if (CKTOutlookPopupWnd* popup = m_pPopup) {
        popup->ReturnPage();
        if (popup->GetSafeHwnd() != nullptr) popup->DestroyWindow();
    }
}

void CKTOutlookWnd::OnDestroy()
{
    ClosePopupNow();
    m_pPopupSource = nullptr;
    CKTBaseTabWnd::OnDestroy();
}
