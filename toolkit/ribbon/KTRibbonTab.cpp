/*
 * Draws a category's tab and turns mouse, key tip and accessibility input into calls on the
 * category and its ribbon bar. The tab holds only a pointer to its category and reaches the bar
 * through it, so most methods first check for a missing category or bar. Drawing and key tip
 * placement share TextRect, which keeps the tip centred under the name. Highlight changes start an
 * animation whose steps come back through OnAnimationValueChanged and repaint the tab at once.
 */
#include "toolkit/ribbon/KTRibbonTab.h"

#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonCategory.h"
#include "toolkit/ribbon/KTRibbonMessages.h"
#include "toolkit/themes/KTVisualManager.h"

IMPLEMENT_DYNCREATE(CKTRibbonTab, CKTBaseRibbonElement)

namespace {

constexpr int kTabTextInset = 4;       // at 96 DPI
constexpr int kTabTopOffset = 3;       // the looks' category top offset, not scaled
constexpr int kTabRedrawMargin = 10;   // not scaled
// The length of a full run of the hover animation; OnHighlight passes the same time when it
// resumes from a value part of the way.
constexpr double kHoverSeconds = 0.25;

}  // namespace

CKTRibbonBar* CKTRibbonTab::GetTabBar() const
{
    return m_pCategory != nullptr ? m_pCategory->GetParentRibbonBar() : nullptr;
}

BOOL CKTRibbonTab::IsDrawnActive() const
{
    const CKTRibbonBar* bar = GetTabBar();
    if (bar != nullptr && bar->IsBackstageViewShown()) return FALSE;
    return (m_pCategory != nullptr && m_pCategory->IsActive()) || IsDroppedDown();
}

CString CKTRibbonTab::GetToolTipText() const
{
    if (!m_bTruncated || m_pCategory == nullptr) return CString();
    CString name = m_pCategory->GetDisplayName();
    name.Remove('&');
    return name;
}

// Copies the base part of whatever element it is given, and the colour and widths only from
// another tab. m_pCategory and m_bTruncated are not copied here, so code that needs them on the
// copy must set them itself.
void CKTRibbonTab::CopyFrom(const CKTBaseRibbonElement& other)
{
    CKTBaseRibbonElement::CopyFrom(other);
    const auto* tab = dynamic_cast<const CKTRibbonTab*>(&other);
    if (tab == nullptr) return;
    m_nContextColor = tab->m_nContextColor;
    m_nLayoutWidth = tab->m_nLayoutWidth;
    m_nTextWidth = tab->m_nTextWidth;
}

CRect CKTRibbonTab::TextRect(int textWidth) const
{
    CRect rect = m_rect;
    // Centres the text but keeps a least inset. At 96 DPI a tab 100 wide with text 60 wide gets an
    // inset of 20 on both sides; with text 96 wide the centred inset would be 2, so 4 is used and
    // the rectangle is 92 wide, less than the text.
    const int inset = std::max(Scale(kTabTextInset), (m_rect.Width() - textWidth) / 2);
    rect.DeflateRect(inset, 0);
    rect.top += kTabTopOffset;
    return rect;
}

void CKTRibbonTab::OnDraw(CDC* dc)
{
    if (dc == nullptr || m_rect.IsRectEmpty() || m_pCategory == nullptr) return;
    CKTVisualManager* look = CKTVisualManager::Current();
    const BOOL active = IsDrawnActive();
    // The font is selected before the text is measured below, because the bold width decides the
    // inset and is the one kept in m_nTextWidth.
    CFont* bold = look->UseBoldFontForRibbonTab(this, active) ? BoldFont() : nullptr;
    CGdiObject* previousFont = bold != nullptr ? dc->SelectObject(bold) : nullptr;
    const COLORREF color = look->DrawRibbonTab(dc, this, active);
    CString text = m_pCategory->GetDisplayName();
    // Done before measuring, so that the stored width is that of the capitals really drawn.
    if (look->IsRibbonTextUppercase()) text.MakeUpper();
    // A name that is empty or a single space counts as no text: the look still paints the tab, and
    // the text width becomes 0.
    if (text.IsEmpty() || text == " ") {
        m_nTextWidth = 0;
    } else {
        m_nGlowSize = 0;
        const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        const int width = dc->GetTextExtent(text).cx;
        DrawElementText(dc, text, TextRect(width), format, color);
        m_nTextWidth = width;
    }
    if (previousFont != nullptr) dc->SelectObject(previousFont);
}

CFont* CKTRibbonTab::BoldFont() const
{
    // The bar's own bold font first: that of the font its owner gave it.
    CKTRibbonBar* bar = GetTabBar();
    if (bar != nullptr)
        if (CFont* own = bar->GetBoldFont()) return own;
    // The shared bold font is asked for with the bar's window, or with a null handle when the tab
    // has no bar.
    return &KTGetGlobalUtils().GetBoldFont(bar != nullptr ? bar->GetSafeHwnd() : nullptr);
}

void CKTRibbonTab::Redraw()
{
    CKTRibbonBar* bar = GetTabBar();
    // Hover steps may arrive before the tab has been laid out or the bar has a window; then there
    // is nothing to repaint.
    if (m_rect.IsRectEmpty() || bar == nullptr || bar->GetSafeHwnd() == nullptr) return;
    CRect rect = m_rect;
    rect.InflateRect(kTabRedrawMargin, kTabRedrawMargin);
    bar->RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKTRibbonTab::OnLButtonDown(CPoint)
{
    CKTRibbonBar* bar = GetTabBar();
    if (bar != nullptr) bar->SetActiveCategory(m_pCategory);
}

void CKTRibbonTab::OnDoubleClick(CPoint)
{
    CKTRibbonBar* bar = GetTabBar();
    if (bar == nullptr || m_pCategory == nullptr || !m_pCategory->IsActive()) return;
    // The double click whose first click activated the category does not count.
    const int sinceActivation = int(::GetTickCount()) - m_pCategory->m_nActivationTime;
    // With a double click time of 500 ms, a category activated 200 ms ago ignores this double
    // click, and one activated 800 ms ago goes on to the toggle. A negative activation time skips
    // the test.
    if (m_pCategory->m_nActivationTime >= 0 && sinceActivation < int(::GetDoubleClickTime())) return;
    if (!bar->CanEnableMinimizeButton() || bar->IsAutoHideMode()) return;
    const BOOL minimized = bar->IsMinimized();
    // The popup shows the minimised category, so it is closed before the ribbon itself changes
    // state.
    if (minimized && IsDroppedDown()) ClosePopupMenu();
    m_pCategory->SetRibbonMinimized(minimized, minimized);
    // Without a window the state has still changed, but there is no layout to redo and the owner
    // is not notified.
    if (bar->GetSafeHwnd() == nullptr) return;
    if (CWnd* top = bar->GetTopLevelParent()) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(top)) frame->RecalcLayout();
    }
    bar->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    // IsMinimized is asked again because the local variable holds the state from before the
    // toggle; the owner receives the new one.
    bar->NotifyOwner(VIVI_ON_TOGGLE_RIBBON_MINIMIZE_STATE(), bar->IsMinimized() ? 1 : 0, 0);
}

// The argument is not used: entering and leaving take the same path, and the animation runs
// towards 1.0 in both cases.
void CKTRibbonTab::OnHighlight(BOOL)
{
    const BOOL wasRunning = IsAnimationRunning();
    // Read before StopAnimation, so a new run goes on from where the old one was. Stopped at 0.4,
    // it runs from 0.4 to 1.0 rather than jumping back to 0.
    const double reached = wasRunning ? GetAnimationValue() : 0.0;
    if (wasRunning) StopAnimation(FALSE);
    const CKTRibbonBar* bar = GetTabBar();
    // Only the active category's tab animates, and only while it has no focus, the ribbon is
    // expanded without the backstage view, and the bar runs no animation of its own.
    const BOOL animate = !m_bIsFocused && m_pCategory != nullptr && m_pCategory->IsActive() && bar != nullptr &&
                         CKTVisualManager::Current()->IsRibbonTabSwitchAnimated() && !bar->IsBackstageViewShown() &&
                         !bar->IsMinimized() && !const_cast<CKTRibbonBar*>(bar)->IsAnimationRunning() &&
                         bar->IsTabAnimationAllowed();
    if (animate && StartAnimation(reached, 1.0, kHoverSeconds, 1, nullptr)) return;
    // A run was stopped and no new one began, so one repaint replaces its last intermediate frame.
    if (wasRunning) Redraw();
}

// The values are not needed here, since the repaint is all that a step has to cause.
void CKTRibbonTab::OnAnimationValueChanged(double, double) { Redraw(); }

BOOL CKTRibbonTab::DoDefaultAction()
{
    CKTRibbonBar* bar = GetTabBar();
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return FALSE;
    return bar->SetActiveCategory(m_pCategory);
}

CRect CKTRibbonTab::GetKeyTipRect(CDC* dc, BOOL)
{
    if (dc == nullptr || m_pCategory == nullptr || m_rect.IsRectEmpty()) return CRect();
    // The tab's key tip is its category's.
    const CString saved = m_strKeys;
    // The category's keys stand in for the tab's own only while GetKeyTipSize runs, and are put
    // back before the first return that follows.
    m_strKeys = m_pCategory->GetKeys();
    const CSize size = GetKeyTipSize(dc);
    m_strKeys = saved;
    if (KTIsEmptySize(size)) return CRect();
    const CSize text = dc->GetTextExtent(m_pCategory->GetDisplayName());
    const CRect narrowed = TextRect(text.cx);
    // For a tab from 100 to 200 with text 60 wide, the narrowed rectangle runs from 120 to 180; a
    // tip 20 wide then starts at 140.
    const int x = narrowed.left + (narrowed.Width() - size.cx) / 2;
    const int y = m_rect.top + text.cy - Scale(2);
    return CRect(CPoint(x, y), size);
}

// Returns FALSE on every path, so the result does not tell a caller whether the category was
// activated.
BOOL CKTRibbonTab::OnKeyTip(BOOL)
{
    if (IsDisabled()) return FALSE;
    CKTRibbonBar* bar = GetTabBar();
    if (bar == nullptr) return FALSE;
    bar->SetActiveCategory(m_pCategory);
    // Checked after the activation, because that call can change which category is active.
    if (!bar->IsMinimized() && !bar->HasNoActiveCategory()) bar->ShowKeyTips(m_pCategory, TRUE);
    return FALSE;
}

CString CKTRibbonTab::GetKeyTipText(BOOL forMenu) const
{
    if (forMenu || m_pCategory == nullptr) return CString();
    return m_pCategory->GetKeys();
}

void CKTRibbonTab::FillAccessibilityData(CWnd* host, CKTAccessibilityData& data)
{
    data.Clear();
    if (m_pCategory == nullptr) return;
    data.m_strAccName = m_pCategory->GetDisplayName();
    data.m_nAccRole = ROLE_SYSTEM_PAGETAB;
    const CKTRibbonBar* bar = GetTabBar();
    const BOOL minimized = bar != nullptr && bar->IsMinimized();
    int state = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    // A tab of a minimised ribbon is described as opening a popup, so its selected state follows
    // the popup and not the active category.
    if (minimized) {
        state |= STATE_SYSTEM_HASPOPUP;
        if (IsDroppedDown()) state |= STATE_SYSTEM_PRESSED | STATE_SYSTEM_SELECTED;
        data.m_strAccDefAction = IsDroppedDown() ? "Close" : "Open";
    } else {
        if (m_pCategory->IsActive()) state |= STATE_SYSTEM_SELECTED;
        data.m_strAccDefAction = "Switch";
    }
    if (m_bIsFocused) state |= STATE_SYSTEM_FOCUSED;
    data.m_bAccState = state;
    // Keys of "H" are reported as "Alt, H"; without keys the field stays cleared.
    if (!m_pCategory->GetKeys().IsEmpty()) data.m_strAccKeys = "Alt, " + m_pCategory->GetKeys();
    data.m_rectAccLocation = m_rect;
    // m_rect is in the bar's client coordinates, so the host has to be the bar's window for the
    // screen position to be right. Without a host window the client rectangle is left in the
    // record.
    if (host != nullptr && host->GetSafeHwnd() != nullptr) host->ClientToScreen(&data.m_rectAccLocation);
}
