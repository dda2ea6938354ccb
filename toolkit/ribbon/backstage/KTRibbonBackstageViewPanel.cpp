// The backstage panel: its selection of items, the page area and its
// scroll bars, the animated page switch, the mouse, the keys and drawing.
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewPanel.h"

#include <algorithm>

#include "platform/afxframe/CFrameWnd.h"
#include "platform/afxwin/CScrollBar.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/dialogs/dialog/KTDialog.h"
#include "toolkit/ribbon/KTRibbonBar.h"
#include "toolkit/ribbon/KTRibbonButton.h"
#include "toolkit/ribbon/KTRibbonCmdUI.h"
#include "toolkit/ribbon/KTRibbonMainButton.h"
#include "toolkit/ribbon/KTRibbonPanelMenuBar.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewItemForm.h"
#include "toolkit/ribbon/backstage/KTRibbonBackstageViewItemPropertySheet.h"
#include "toolkit/themes/KTVisualManager.h"

// Keeps one item button selected and fits that item's page into the area right of the command
// column. Reposition picks the first selection and derives the page area; UpdateScrollBars trims
// that area and RepositionActivePage hands it to the page and measures it. A switch enters through
// SelectItem, which either swaps the pages at once or starts a transition through
// TryAnimatedSwitch. During a transition m_pSelected is still the old button and m_pPending the
// new one, until OnPageTransitionFinished makes the new one the selection.
IMPLEMENT_DYNCREATE(CKTRibbonBackstageViewPanel, CKTRibbonMainPanel)

namespace {

constexpr UINT kRedrawAll = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW;

// Redrawing of a window off or on for the time of a relayout.
void SetRedraw(CWnd* window, BOOL on)
{
    // Turning redraw on again does not repaint what changed meanwhile, so callers follow it with a
    // redraw of their own.
    if (window != nullptr && window->GetSafeHwnd() != nullptr) window->SendMessage(WM_SETREDRAW, on, 0);
}

// Shows a scroll bar at its place over the extent with the page given, or
// hides it; the position stays between 0 and the extent less the page (the
// content never scrolls out of view), 0 while the bar is hidden.
void PlaceScrollBar(CScrollBar* bar, BOOL needed, const CRect& place, int extent, int page, int& position)
{
    // Existence is tested just for hiding. When needed is set the bar must have a window, which
    // UpdateScrollBars ensures before it asks for one.
    const BOOL exists = bar != nullptr && bar->GetSafeHwnd() != nullptr;
    if (!needed) {
        if (exists) bar->ShowWindow(SW_HIDE);
        position = 0;
        return;
    }
    bar->SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // With an extent of 900 and a page of 600, a position of 450 becomes 300. The inner max keeps
    // the upper bound from going below 0, as std::clamp requires ordered bounds.
    position = std::clamp(position, 0, std::max(0, extent - page));
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = extent;
    info.nPage = UINT(page);
    info.nPos = position;
    bar->SetScrollInfo(&info, TRUE);
    bar->ShowWindow(SW_SHOWNOACTIVATE);
    bar->RedrawWindow();
}

}  // namespace

CKTRibbonBackstageViewItemForm* CKTRibbonBackstageViewPanel::ItemOf(const CKTBaseRibbonElement* element)
{
    // Accepts null and elements without a backstage item alike, so callers can pass m_pSelected or
    // m_pTrackedElement untested.
    return element != nullptr ? dynamic_cast<CKTRibbonBackstageViewItemForm*>(element->GetFirstSubItem()) : nullptr;
}

BOOL CKTRibbonBackstageViewPanel::Insert(CKTBaseRibbonElement* element, int index)
{
    if (!CKTRibbonMainPanel::Insert(element, index)) return FALSE;
    // Marked only once the base class has accepted the element; a refused one stays unchanged.
    element->SetInBackstageView();
    return TRUE;
}

CKTRibbonBar* CKTRibbonBackstageViewPanel::GetRibbonBar() const
{
    // The menu bar's ribbon is preferred and the main button's is the fallback. Either route may
    // fail, so callers must expect null.
    if (m_pPanelMenuBar != nullptr)
        if (CKTRibbonBar* bar = m_pPanelMenuBar->GetParentRibbonBar()) return bar;
    return m_pMainButton != nullptr ? m_pMainButton->GetOwnerRibbonBar() : nullptr;
}

int CKTRibbonBackstageViewPanel::GetSelectedItemIndex() const
{
    int index = 0;
    for (CKTBaseRibbonElement* element : m_elements) {
        auto* button = dynamic_cast<CKTRibbonButton*>(element);
        // Plain commands do not advance the index: a command followed by two items, the second
        // checked, gives 1. The checked flag decides here, not m_pSelected.
        if (button == nullptr || button->GetSubItems().size() != 1) continue;
        if (button->IsChecked()) return index;
        ++index;
    }
    return -1;
}

void CKTRibbonBackstageViewPanel::StoreSelectedIndex()
{
    // The index is kept on the main button, outside the panel; -1 is stored when nothing is
    // checked.
    if (m_pMainButton != nullptr) m_pMainButton->m_nBackstagePage = GetSelectedItemIndex();
}

void CKTRibbonBackstageViewPanel::RedrawHost()
{
    CWnd* host = GetHostWindow();
    if (host != nullptr && host->GetSafeHwnd() != nullptr) host->RedrawWindow(nullptr, nullptr, kRedrawAll);
}

// ---- layout -----------------------------------------------------------------------------------------------------

void CKTRibbonBackstageViewPanel::Reposition(CDC* dc, const CRect& rect)
{
    CKTRibbonMainPanel::Reposition(dc, rect);
    // A measuring pass computes the rectangles but selects nothing and touches no scroll bar or
    // page.
    const BOOL measuring = IsMeasuring();
    if (m_pSelected == nullptr && !measuring) {
        // The commands' states first, so that a disabled item is not chosen.
        if (m_pPanelMenuBar != nullptr && m_pPanelMenuBar->GetSafeHwnd() != nullptr) {
            CFrameWnd* target = m_pPanelMenuBar->GetParentFrame();
            CKTRibbonCmdUI update;
            update.m_pOther = m_pPanelMenuBar;
            if (target != nullptr)
                for (CKTBaseRibbonElement* element : m_elements) element->OnUpdateCmdUI(&update, target, TRUE);
        }
        CKTRibbonBar* bar = GetRibbonBar();
        // The choice falls in three steps: the page the bar was asked to open, then its default
        // page, then the first usable item.
        int wanted = bar != nullptr ? bar->GetBackstagePageToOpen() : -1;
        if (wanted < 0 && bar != nullptr) wanted = bar->GetDefaultBackstagePage();
        if (wanted >= 0) {
            // Counts items only, so in a column of item, command, item a wanted index of 1 means
            // the third element. A disabled match ends the search without a selection, and the
            // fallback below takes over.
            int count = 0;
            for (CKTBaseRibbonElement* element : m_elements) {
                if (ItemOf(element) == nullptr) continue;
                if (count++ != wanted) continue;
                if (!element->IsDisabled()) m_pSelected = element;
                break;
            }
        }
        // The test for an empty rectangle relies on the base class having placed the elements at
        // the top of this method.
        if (m_pSelected == nullptr)
            for (CKTBaseRibbonElement* element : m_elements)
                if (!element->IsDisabled() && ItemOf(element) != nullptr && !element->GetRect().IsRectEmpty()) {
                    m_pSelected = element;
                    break;
                }
        if (m_pSelected != nullptr) m_pSelected->m_bIsChecked = TRUE;
        if (m_pTrackedElement == nullptr) m_pTrackedElement = m_pSelected;
    }
    // Must come before the page area is derived, since that starts at the column's right edge: a
    // hidden column gives the page the full width.
    if (m_bHideCommandColumn) m_rectCommands.right = m_rectCommands.left;
    m_rectPage = rect;
    m_rectPage.left = m_rectCommands.right;
    // Scrolling moves the page up by shifting its top: with the panel at 50 and a scroll position
    // of 120, the page starts at -70.
    m_rectPage.top = rect.top - m_nScrollPos;
    if (measuring) return;
    // The bars go first because they set the right and bottom edges of the page area that the page
    // receives next.
    UpdateScrollBars();
    RepositionActivePage();
    // A sheet takes the focus when it is made; with key tips the view keeps it.
    CKTRibbonBar* bar = GetRibbonBar();
    CWnd* host = GetHostWindow();
    if (dynamic_cast<CKTRibbonBackstageViewItemPropertySheet*>(ItemOf(m_pSelected)) != nullptr && bar != nullptr &&
        bar->GetKeyTipLevel() >= 0 && host != nullptr && host->GetSafeHwnd() != nullptr)
        host->SetFocus();
    StoreSelectedIndex();
}

void CKTRibbonBackstageViewPanel::RepositionActivePage()
{
    // A pending button takes precedence, so the incoming page can be laid out while the old one is
    // still selected.
    CKTBaseRibbonElement* target = m_pPending != nullptr ? m_pPending : m_pSelected;
    CKTRibbonBar* bar = GetRibbonBar();
    CKTRibbonBackstageViewItemForm* item = ItemOf(target);
    if (item == nullptr || bar == nullptr || bar->GetSafeHwnd() == nullptr) return;
    m_bPageCaptions = bar->AreBackstagePageCaptionsEnabled();
    item->SetParentMenuBar(m_pPanelMenuBar);
    item->m_pParentPanel = this;
    item->SetRect(m_rectPage);
    // With captions off the text is emptied, so that turning them on again refills it from the
    // button. Text already present is kept; otherwise "&Print" becomes "Print".
    if (!m_bPageCaptions) {
        item->m_strText.Empty();
    } else if (item->m_strText.IsEmpty()) {
        CString text = target->GetText();
        text.Remove('&');
        item->m_strText = text;
    }
    // Page sizes are measured with the bar's font, and the old font goes back before the device
    // context is released.
    CClientDC dc(bar);
    CFont* old = dc.SelectObject(bar->GetFont());
    item->UpdateAfterLayout(&dc);
    m_szPage = item->GetRegularSize(&dc);
    dc.SelectObject(old);
    // The caption row lies above the sheet's pages and takes extra height: a page of 400 with a
    // row of 24 needs 424. The scroll bars are later sized from this sum.
    if (auto* sheet = dynamic_cast<CKTRibbonBackstageViewItemPropertySheet*>(item))
        m_szPage.cy += sheet->GetNavigationCaptionHeight();
    if (m_bHideCommandColumn)
        if (dynamic_cast<CKTDialog*>(item->GetPageWnd()) != nullptr) bar->SetBackstageCommandsWidth(0);
    if (target == m_pPending) item->Redraw();
}

void CKTRibbonBackstageViewPanel::UpdateScrollBars()
{
    // Reposition, called further down, comes back to this method; the flag ends that inner call at
    // once instead of recursing.
    if (m_bInScrollUpdate) return;
    m_bInScrollUpdate = TRUE;
    const int oldVert = m_nScrollPos, oldHorz = m_nHorzScrollPos;
    m_rectCorner.SetRectEmpty();
    CWnd* host = GetHostWindow();
    const HWND window = host != nullptr ? host->GetSafeHwnd() : nullptr;
    const int v = globalUtils.GetSystemMetricsForWindow(window, SM_CXVSCROLL);
    const int h = globalUtils.GetSystemMetricsForWindow(window, SM_CYHSCROLL);
    const int column = m_bHideCommandColumn ? 0 : m_rectCommands.Width();
    // Width adds up, because column and page stand side by side; height takes the taller, because
    // they share the rows. A column of 130 and a page of 700 need 830, so a panel 800 wide gets a
    // horizontal bar.
    const int neededWidth = m_szPage.cx + column;
    const int neededHeight = std::max(m_nContentHeight, int(m_szPage.cy));
    const BOOL horzWindow = m_pHorzScrollBar != nullptr && m_pHorzScrollBar->GetSafeHwnd() != nullptr;
    const BOOL vertWindow = m_pScrollBar != nullptr && m_pScrollBar->GetSafeHwnd() != nullptr;
    // Both needs are settled before either bar is placed, since each bar is shortened to make room
    // for the other. A bar without a window counts as not needed.
    const BOOL needHorz = horzWindow && neededWidth > m_rect.Width();
    const BOOL needVert = vertWindow && neededHeight > m_rect.Height();
    PlaceScrollBar(m_pScrollBar, needVert,
                   CRect(m_rect.right - v, m_rect.top, m_rect.right, m_rect.bottom - (needHorz ? h : 0)), neededHeight,
                   m_rect.Height(), m_nScrollPos);
    PlaceScrollBar(m_pHorzScrollBar, needHorz,
                   CRect(m_rect.left, m_rect.bottom - h, m_rect.right - (needVert ? v : 0), m_rect.bottom), neededWidth,
                   m_rect.Width(), m_nHorzScrollPos);
    m_rectPage.right = m_rect.right - (needVert ? v : 0);
    m_rectPage.bottom = m_rect.bottom - (needHorz ? h : 0);
    // Where both bars show, neither covers the square between them. OnDraw fills this rectangle,
    // which reaches one pixel further left and up than the bars' thickness.
    if (needVert && needHorz) {
        m_rectCorner = m_rect;
        m_rectCorner.left = m_rect.right - v - 1;
        m_rectCorner.top = m_rect.bottom - h - 1;
    }
    CKTRibbonBar* bar = GetRibbonBar();
    // Placing a bar may have clamped its position, for example after the page became shorter. The
    // layout was built with the old offset, so it is redone with the new one.
    if (m_nScrollPos != oldVert || (m_nHorzScrollPos != oldHorz && host != nullptr)) {
        if (bar != nullptr && bar->GetSafeHwnd() != nullptr) {
            CClientDC dc(bar);
            CFont* old = dc.SelectObject(bar->GetFont());
            Reposition(&dc, m_rect);
            dc.SelectObject(old);
            bar->SetBackstageScrollOffset(m_nHorzScrollPos);
        }
        RedrawHost();
    }
    if (bar != nullptr) bar->SetBackstageHorzScrollVisible(needHorz);
    m_bInScrollUpdate = FALSE;
}

// ---- selection --------------------------------------------------------------------------------------------------

void CKTRibbonBackstageViewPanel::HidePageOf(CKTBaseRibbonElement* button)
{
    if (button == nullptr) return;
    if (CKTRibbonBackstageViewItemForm* item = ItemOf(button)) {
        // The same two calls that show a page in RepositionActivePage, here with an empty
        // rectangle and no device context.
        item->SetRect(CRect());
        item->UpdateAfterLayout(nullptr);
    }
    button->m_bIsChecked = FALSE;
    button->Redraw();
}

BOOL CKTRibbonBackstageViewPanel::TryAnimatedSwitch(CKTBaseRibbonElement* element)
{
    CKTRibbonBackstageViewItemForm* oldItem = ItemOf(m_pSelected);
    CKTRibbonBackstageViewItemForm* newItem = ItemOf(element);
    CWnd* host = GetHostWindow();
    // The caller guarantees a selection. FALSE from this method means nothing was switched, and
    // SelectItem then goes on with the immediate switch.
    if (oldItem == nullptr || newItem == nullptr || oldItem->GetPageWnd() == nullptr || host == nullptr ||
        host->GetSafeHwnd() == nullptr)
        return FALSE;
    // From here until redraw is turned on again, an early return must restore it first, or the
    // host would stop painting.
    SetRedraw(host, FALSE);
    // A page not shown before has no window yet; its menu bar and panel are set before the window
    // is created.
    if (newItem->GetPageWnd() == nullptr) {
        newItem->SetParentMenuBar(m_pPanelMenuBar);
        newItem->m_pParentPanel = this;
        newItem->CreatePageWindow();
    }
    CWnd* newPage = newItem->GetPageWnd();
    CWnd* oldPage = oldItem->GetPageWnd();
    if (newPage == nullptr) {
        SetRedraw(host, TRUE);
        return FALSE;
    }
    // Has to be set before the layout call, which would otherwise lay out the old page again.
    m_pPending = element;
    RepositionActivePage();
    oldPage->ShowWindow(SW_HIDE);
    newPage->ShowWindow(SW_HIDE);
    // The pages are laid out and hidden: the panel paints again from here on,
    // the transition's frames included.
    SetRedraw(host, TRUE);
    m_background = CKTVisualManager::Current()->IsRibbonBackstageLight() ? RGB(255, 255, 255)
                                                                          : globalData.clrBtnFace;
    // The check marks change now, but m_pSelected stays with the old button until the transition
    // ends.
    element->m_bIsChecked = TRUE;
    m_pSelected->m_bIsChecked = FALSE;
    // Direction follows the column: going from a button at 120 to one at 60 runs backwards.
    const BOOL backwards = element->GetRect().top < m_pSelected->GetRect().top;
    // The snapshots print the hidden pages at their places.
    oldPage->ShowWindow(SW_SHOWNOACTIVATE);
    newPage->ShowWindow(SW_SHOWNOACTIVATE);
    const BOOL started = StartForWindowPair(host->GetSafeHwnd(), oldPage->GetSafeHwnd(), newPage->GetSafeHwnd(),
                                            backwards, CSize(0, 0), CSize(m_rect.Width(), 0));
    // Puts back the pending button and both check marks. The old page stays visible, and
    // SelectItem hides it on its way through the immediate switch.
    if (!started) {
        m_pPending = nullptr;
        element->m_bIsChecked = FALSE;
        m_pSelected->m_bIsChecked = TRUE;
        newPage->ShowWindow(SW_HIDE);
        return FALSE;
    }
    // Both page windows stay hidden while the panel paints the frames; OnPageTransitionFinished
    // lays the new page out at the end.
    oldPage->ShowWindow(SW_HIDE);
    newPage->ShowWindow(SW_HIDE);
    m_pSelected->Redraw();
    if (m_bPageCaptions) {
        // The old item is still the selected one during the transition, so it carries the new
        // page's caption text in the meantime.
        oldItem->m_strCaptionText = newItem->m_strText;
        oldItem->RedrawCaption();
    }
    host->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return TRUE;
}

void CKTRibbonBackstageViewPanel::SelectItem(CKTBaseRibbonElement* element)
{
    // Clears the pending button even if the element is then turned down. OnPageTransitionFinished
    // does nothing without a pending button.
    m_pPending = nullptr;
    if (element == nullptr || element->IsDisabled() || element == m_pSelected || ItemOf(element) == nullptr) return;
    BOOL animationTried = FALSE;
    if (m_pSelected != nullptr) {
        if (CKTRibbonBar* bar = GetRibbonBar()) {
            m_effect = bar->GetBackstagePageTransitionEffect();
            m_duration = bar->GetBackstagePageTransitionDuration();
        }
        // Animation needs a request, an effect and a display without black or white high contrast.
        // The request is used up here, so one click animates one switch at most.
        if (m_bTransitionRequested && m_effect != kNone && !(globalData.bIsBlackHighContrast || globalData.bIsWhiteHighContrast)) {
            m_bTransitionRequested = FALSE;
            animationTried = TRUE;
            // Once the transition has started, the selection is completed by
            // OnPageTransitionFinished, not by the lines below.
            if (TryAnimatedSwitch(element)) return;
        }
        HidePageOf(m_pSelected);
    }
    m_bTransitionRequested = FALSE;
    const BOOL hadSelection = m_pSelected != nullptr;
    m_pSelected = element;
    m_pSelected->m_bIsChecked = TRUE;
    CWnd* host = GetHostWindow();
    SetRedraw(host, FALSE);
    // The layout runs twice on purpose. The first call measures the page, UpdateScrollBars uses
    // that size to decide on the bars and trim the area, and the second call gives the page the
    // trimmed area. With a panel 800 wide and a vertical bar of 17, the right edge moves to 783.
    RepositionActivePage();
    UpdateScrollBars();
    RepositionActivePage();
    SetRedraw(host, TRUE);
    RedrawHost();
    m_pSelected->Redraw();
    if (m_bPageCaptions && hadSelection && !animationTried)
        if (CKTRibbonBackstageViewItemForm* item = ItemOf(m_pSelected)) item->RedrawCaption();
    StoreSelectedIndex();
}

void CKTRibbonBackstageViewPanel::OnPageTransitionFinished()
{
    if (m_pPending == nullptr) return;
    CKTBaseRibbonElement* old = nullptr;
    // The old button is found by comparing pointers with the current elements, so m_pSelected is
    // not dereferenced if it is no longer among them. It must also still have a page window to be
    // hidden.
    for (CKTBaseRibbonElement* element : m_elements)
        if (element != m_pPending && ItemOf(element) != nullptr && ItemOf(element)->GetPageWnd() != nullptr &&
            element == m_pSelected)
            old = element;
    if (old != nullptr) HidePageOf(old);
    // The pending button becomes the selection and is then cleared, so the layout calls below work
    // on m_pSelected, in the same measure, trim and place order as in SelectItem.
    m_pSelected = m_pPending;
    m_pSelected->m_bIsChecked = TRUE;
    m_pPending = nullptr;
    RepositionActivePage();
    UpdateScrollBars();
    RepositionActivePage();
    m_pSelected->Redraw();
    RedrawHost();
    StoreSelectedIndex();
}

// ---- input ------------------------------------------------------------------------------------------------------

void CKTRibbonBackstageViewPanel::OnLButtonUp(CPoint point)
{
    // The target is the tracked element, not one looked up from the point.
    CKTBaseRibbonElement* tracked = m_pTrackedElement;
    // Commands of the column run as on any panel (and close the view).
    if (tracked == nullptr || ItemOf(tracked) == nullptr) {
        CKTRibbonMainPanel::OnLButtonUp(point);
        return;
    }
    // The base handler is skipped for items, so the pressed state is reset here, before the check
    // for a disabled item can return.
    m_nMousePressed = 0;
    tracked->m_bIsPressed = FALSE;
    if (tracked->IsDisabled()) return;
    if (!IsTransitionRunning()) {
        // Set directly before the call, as SelectItem clears the request whenever it gets as far
        // as switching.
        m_bTransitionRequested = TRUE;
        SelectItem(tracked);
        return;
    }
    // A click during a transition ends it first. No new request is made, so the next page appears
    // without animation, and only if the button was released over the tracked item.
    StopTransition(TRUE);
    if (tracked->GetRect().PtInRect(point)) SelectItem(tracked);
}

BOOL CKTRibbonBackstageViewPanel::OnKey(UINT key)
{
    // Keys are swallowed during a transition, so the selection cannot change under it.
    if (IsTransitionRunning()) return TRUE;
    if (key == VK_RIGHT || key == VK_TAB) {
        CKTRibbonBackstageViewItemForm* item = ItemOf(m_pTrackedElement);
        if (item != nullptr && item->GetPageWnd() != nullptr) {
            item->GetPageWnd()->SetFocus();
            return FALSE;
        }
    }
    // Enter or Space on an item shows its page (an item runs no command).
    const BOOL choose = (key == VK_RETURN || key == VK_SPACE) && ItemOf(m_pTrackedElement) != nullptr;
    // For Enter and Space on an item the test stops at choose and the base handler is not called.
    // Other keys go to the base class, and one it does not handle ends here.
    if (!choose && !CKTRibbonMainPanel::OnKey(key)) return FALSE;
    // Home, Up and Down select nothing here. Any other key that gets this far shows the tracked
    // item's page at once, without a transition.
    if (key != VK_HOME && key != VK_UP && key != VK_DOWN && m_pTrackedElement != nullptr) {
        m_bTransitionRequested = FALSE;
        SelectItem(m_pTrackedElement);
    }
    // Showing a page can move the focus into it, so the host takes it back and later keys still
    // reach the panel.
    if (CWnd* host = GetHostWindow(); host != nullptr && host->GetSafeHwnd() != nullptr) host->SetFocus();
    return TRUE;
}

// ---- drawing and copies -----------------------------------------------------------------------------------------

void CKTRibbonBackstageViewPanel::OnDraw(CDC* dc)
{
    if (dc == nullptr) return;
    // The corner is emptied while the base class draws and restored for the fill at the end, which
    // comes after the items so that they do not paint over it.
    const CRect corner = m_rectCorner;
    m_rectCorner.SetRectEmpty();
    CKTRibbonMainPanel::OnDraw(dc);
    m_rectCorner = corner;
    CKTVisualManager* look = CKTVisualManager::Current();
    // The frame goes on top of a freshly filled background, because both page windows are hidden
    // during a transition.
    if (IsTransitionRunning()) {
        look->FillDialogBackground(dc, nullptr, CKTPageTransitionManager::GetPageRect());
        PaintFrame(*dc, FALSE);
    }
    for (CKTBaseRibbonElement* element : m_elements)
        if (CKTRibbonBackstageViewItemForm* item = ItemOf(element)) item->OnDraw(dc);
    if (!m_rectCorner.IsRectEmpty()) {
        CBrush light(globalData.clrBtnLight);
        ::FillRect(dc->GetSafeHdc(), &m_rectCorner, static_cast<HBRUSH>(light.GetSafeHandle()));
    }
}

void CKTRibbonBackstageViewPanel::OnChangeVisualManager()
{
    for (CKTBaseRibbonElement* element : m_elements)
        if (CKTRibbonBackstageViewItemForm* item = ItemOf(element)) item->OnChangeVisualManager();
}

void CKTRibbonBackstageViewPanel::CopyFrom(const CKTRibbonPanel& other)
{
    CKTRibbonMainPanel::CopyFrom(other);
    // Repeats the mark that Insert sets, and does so even when the source is not a backstage
    // panel.
    for (CKTBaseRibbonElement* element : m_elements) element->SetInBackstageView();
    const auto* backstage = dynamic_cast<const CKTRibbonBackstageViewPanel*>(&other);
    if (backstage == nullptr) return;
    // Selection, pending button and the horizontal scroll bar are not copied. A new copy therefore
    // has no selection and picks its own item in the first Reposition that is not measuring.
    m_bHideCommandColumn = backstage->m_bHideCommandColumn;
    m_bPageCaptions = backstage->m_bPageCaptions;
}
