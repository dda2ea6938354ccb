// The sheet's geometry: the navigation control, the hidden platform tab
// control and the pages at initialisation and after size changes, the page
// placed as it becomes active, the standard buttons, DPI changes and the
// first show.
#include <afx.h>

#include <algorithm>
#include <vector>

#include "platform/controls/CommCtrl.h"
#include "toolkit/controls/KTControlsLayout.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/core/KTToolkitMessages.h"
#include "toolkit/dialogs/KTDialogMessages.h"
#include "toolkit/dialogs/sheet/KTPropertyPage.h"
#include "toolkit/dialogs/sheet/KTPropertySheet.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

// The standard buttons in the order they are moved.
constexpr int kSheetRepositionIds[] = {IDOK, ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDCANCEL, ID_APPLY_NOW, IDHELP};

// The rectangle comes back in the parent's client coordinates, the system SetWindowPos expects for
// a child, so callers can change it and pass it straight on.
CRect SheetChildRect(CWnd* parent, HWND child)
{
    CRect rect;
    ::GetWindowRect(child, &rect);
    parent->ScreenToClient(&rect);
    return rect;
}

// Used by RepositionButtons for the buttons that take no part in the row: every '&' goes, so
// "&Help" becomes "Help" and the button no longer claims an Alt letter. Running it again on the
// same button changes nothing.
void SheetStripMnemonics(HWND button)
{
    char text[256] = {};
    ::GetWindowTextA(button, text, sizeof text);
    CString stripped(text);
    stripped.Remove('&');
    ::SetWindowTextA(button, stripped);
}

}  // namespace

// Gives an empty rectangle at the origin when there is no active page or its window is not made
// yet, so callers need no check of their own.
CRect CKTPropertySheet::ActivePageRect() const
{
    CPropertyPage* page = GetActivePage();
    if (page == nullptr || page->GetSafeHwnd() == nullptr) return CRect(0, 0, 0, 0);
    return SheetChildRect(const_cast<CKTPropertySheet*>(this), page->GetSafeHwnd());
}

// Selects the page that is already active once more, so that the platform places it again after
// the controls around it have moved. Nothing is sent while no page is active.
void CKTPropertySheet::ReactivateActivePage()
{
    const int active = GetActiveIndex();
    if (active >= 0) SendMessage(PSM_SETCURSEL, WPARAM(active));
}

// Calls must come in pairs, TRUE then FALSE. The system lets only one window at a time be locked
// by LockWindowUpdate, so a child sheet turns off its own redrawing instead.
void CKTPropertySheet::FreezeDrawing(BOOL freeze)
{
    if (IsChildSheet()) SendMessage(WM_SETREDRAW, !freeze);
    else ::LockWindowUpdate(freeze ? GetSafeHwnd() : nullptr);
}

// ---------------------------------------------------------------- layout

void CKTPropertySheet::LayoutNavigationAndPages(CWnd* navigation, BOOL initial)
{
    // The platform's tab control is the reference for the page area even while hidden; without its
    // window there is nothing to measure from.
    CWnd* platformTabs = GetTabControl();
    if (platformTabs->GetSafeHwnd() == nullptr) return;
    if (navigation == nullptr) navigation = GetNavigationControl();
    const BOOL child = IsChildSheet();

    // Three cases follow, and the first that fits ends the method: themed tabs, then a navigation
    // control at the left, then a sheet with only a page header or a wizard band.
    if (m_wndTab.GetSafeHwnd() != nullptr) {
        m_wndTab.SetOnPropertySheet(TRUE);
        // Collects the height needed beyond the platform's tabs: the page header, the tab window's
        // button area, and the amount by which a themed tab is taller than a platform one. With a
        // header of 30, no button area, themed tabs of 26 and platform items of 20, extra is 36.
        int extra = m_nPageHeaderHeight + m_wndTab.ButtonsAreaExtent();
        CRect item;
        if (platformTabs->SendMessage(TCM_GETITEMCOUNT) > 0 &&
            platformTabs->SendMessage(TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)))
            extra += std::max(0, m_wndTab.GetTabsHeight() - item.Height());
        // A small difference is not worth a resize and counts as none.
        if (extra < Scale(10)) extra = 0;
        CRect tabs = SheetChildRect(this, platformTabs->GetSafeHwnd());
        // The window grows on the initial pass only; growing here on later passes would enlarge
        // the sheet with every layout.
        if (extra > 0 && initial) {
            CRect window;
            GetWindowRect(window);
            SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + extra, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (!initial) {
            // On later passes the window keeps its size, and the header height is added to the
            // measured tab rectangle instead.
            tabs.bottom += m_nPageHeaderHeight;
        }
        CRect area = tabs;
        // The themed tabs stand 2 pixels out on either side of the platform's control. The width
        // handed back to that control below therefore takes off 4: 300 becomes 304 here and 300
        // again there.
        area.InflateRect(2, 0, 2, extra);
        if (!m_wndTab.IsTabsOnTop() && !initial) area.bottom -= m_wndTab.GetTabsHeight();
        m_wndTab.SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        // The hidden control must not take part in keyboard navigation, but it still gets a size,
        // because the platform derives the page area from it.
        platformTabs->ModifyStyle(WS_TABSTOP, 0);
        platformTabs->ShowWindow(SW_HIDE);
        platformTabs->SetWindowPos(nullptr, 0, 0, area.Width() - 4, tabs.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (platformTabs->SendMessage(TCM_GETITEMCOUNT) > 0 && GetActiveIndex() >= 0)
            m_wndTab.ActivateTab(GetActiveIndex());
        // With no extra height and the tabs on top, the standard buttons can stay where they are.
        if (extra == 0 && m_wndTab.IsTabsOnTop()) return;
        RepositionButtons(FALSE);
        return;
    }

    if (navigation != nullptr && navigation->GetSafeHwnd() != nullptr) {
        platformTabs->ModifyStyle(WS_TABSTOP, 0);
        CRect item;
        platformTabs->SendMessage(TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        platformTabs->MapWindowPoints(this, &item);
        const int margin = child ? 0 : Scale(5);
        // The height of the platform's tab row with its margin. The tab control is placed this far
        // above the client area, which pushes the row out of sight: items of 20 and a margin of 5
        // put its top at -25.
        const int row = item.bottom - item.top + margin;
        // A negative width means "not known yet" and is computed once; from then on the stored
        // value is used and scaled with the DPI.
        if (m_nNavigationWidth < 0) m_nNavigationWidth = CalcNavigationWidth();
        if (!child && initial) {
            CRect window;
            GetWindowRect(window);
            // The window widens by the navigation and gets room for the header and four margins,
            // less the tab row that is no longer seen. A header of 30, a margin of 5 and items of
            // 20 give 30 + 20 - 25 = 25 more pixels of height.
            SetWindowPos(nullptr, 0, 0, window.Width() + m_nNavigationWidth,
                         window.Height() + m_nPageHeaderHeight + 4 * margin - row,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        CRect client;
        GetClientRect(client);
        platformTabs->SetWindowPos(nullptr, m_nNavigationWidth, -row, client.right, client.bottom - 2 * margin,
                                   SWP_NOZORDER | SWP_NOACTIVATE);
        if (IsThemedLook() || (child && !m_bBackstage)) {
            platformTabs->ShowWindow(SW_HIDE);
            // The separator flag also makes AdjustAfterResize repaint the strip below the page and
            // the page's surroundings.
            if (IsThemedLook() && !m_bBackstage) m_bSeparator = TRUE;
        }
        CRect rect = client;
        rect.right = client.left + m_nNavigationWidth;
        // In a top-level sheet the navigation ends level with the tab control, above the buttons;
        // in a child sheet it runs the full client height. This must follow the placing of the tab
        // control, whose new bottom is read here.
        if (!child) rect.bottom = SheetChildRect(this, platformTabs->GetSafeHwnd()).bottom;
        if (child && !IsThemedLook()) rect.OffsetRect(0, -1);
        rect.DeflateRect(1, 1);
        if (navigation == &m_wndList && IsThemedLook() && !child) rect.bottom -= 2;
        if (navigation == &m_wndOutlookBar && IsThemedLook()) rect.bottom -= 2;
        if (navigation == &m_wndTree) {
            if (IsThemedLook()) {
                rect.bottom -= 1;
                rect.DeflateRect(1, 1);
            } else {
                rect.bottom += 1;
            }
        }
        if (m_bBackstage) rect.left += Scale(10);
        // Passing the tab control as the insert-after window puts the navigation directly behind
        // it in the z-order, which is also the keyboard order.
        navigation->SetWindowPos(platformTabs, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
        // The page is placed only now, after the tab control has its final position.
        ReactivateActivePage();
        RepositionButtons(FALSE);
        return;
    }

    // A header height below 2 counts as no header, so only the wizard band still needs work from
    // here on.
    if (m_nPageHeaderHeight < 2 && m_nLook != LookWizardBand) return;
    if (m_nLook != LookWizardBand) m_bHeaderInBand = FALSE;
    int height = m_nPageHeaderHeight;
    if (m_nLook == LookWizardBand) {
        // Without the in-band flag the header and the band are stacked: 30 and 40 take 70. With it
        // they share one strip as high as the taller of them, here 40, and the band takes that
        // height.
        height = m_nPageHeaderHeight + m_nHeaderBandHeight;
        if (m_bHeaderInBand && m_nPageHeaderHeight >= 2) {
            height = std::max(m_nPageHeaderHeight, m_nHeaderBandHeight);
            m_nHeaderBandHeight = height;
        }
        if (CKTVisualManager::Current()->IsDwmCompositionUsed() && !globalData.IsAccentColorOnTitleBars() &&
            m_bGlassAllowed) {
            // MARGINS lists left, right, top, bottom, so the glass frame is extended over the band
            // at the top only. The glass flag is set only if the call succeeds.
            MARGINS margins{0, 0, m_nHeaderBandHeight, 0};
            if (globalData.DwmExtendFrameIntoClientArea(GetSafeHwnd(), &margins, FALSE)) m_bGlassBand = TRUE;
        }
    }
    if (!child && initial) {
        CRect window;
        GetWindowRect(window);
        // The band look gives back two margins: a height of 70 with margins of 5 makes the window
        // 60 taller.
        const int grow = height - 2 * (m_nLook == LookWizardBand ? Scale(5) : 0);
        SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() + grow, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (m_nLook == LookWizardBand) {
        platformTabs->ShowWindow(SW_HIDE);
    } else {
        const CRect tabs = SheetChildRect(this, platformTabs->GetSafeHwnd());
        platformTabs->SetWindowPos(nullptr, 0, 0, tabs.Width(), tabs.Height() + m_nPageHeaderHeight,
                                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ReactivateActivePage();
    RepositionButtons(FALSE);
}

// ---------------------------------------------------------------- resizing

void CKTPropertySheet::HandleSizeChange(UINT type, int, int)
{
    // A running transition is ended before anything moves, since it was started for the old size.
    if (IsTransitionRunning()) {
        StopTransition(TRUE);
    }
    if (m_impl.IsThemedFrameActive()) {
        CRect window;
        GetWindowRect(window);
        // Only the size and the frame flag are filled in; the position stays zero.
        WINDOWPOS pos{};
        pos.hwnd = GetSafeHwnd();
        pos.cx = window.Width();
        pos.cy = window.Height();
        pos.flags = SWP_FRAMECHANGED;
        m_impl.UpdateFrameRegion(pos);
        PostMessage(VIVI_ONUPDATECAPTION, 1, 0);
    }
    // m_bMaximized still holds the previous state here, so the first size change after a maximised
    // one also reaches the platform. Ordinary resizing skips this and is handled by
    // AdjustAfterResize alone.
    if (type == SIZE_MINIMIZED || type == SIZE_MAXIMIZED || m_bMaximized) {
        m_bMaximized = type == SIZE_MAXIMIZED;
        CRect client;
        // The size parameters of the message are ignored and the client area is read afresh.
        GetClientRect(client);
        CPropertySheet::WindowProc(WM_SIZE, type, MAKELPARAM(client.Width(), client.Height()));
    }
    AdjustAfterResize();
}

void CKTPropertySheet::AdjustAfterResize()
{
    m_impl.AdjustLayout();
    CKTControlsLayout* layout = m_impl.GetLayout();
    if (layout != nullptr && (m_psh.dwFlags & PSH_WIZARD97) != 0) {
        if (CWnd* line = GetDlgItem(kWizardSeparatorId)) line->ShowWindow(SW_HIDE);
    }
    CWnd* navigation = GetNavigationControl();
    // A sheet fitted onto a small screen moves its parts as a layout would.
    if ((layout != nullptr || m_bFittedOntoWorkArea) && m_bResizeReady && !IsIconic()) {
        // While this flag is set OnActivatePage returns at once, so the reactivations below
        // neither touch the navigation's selection nor place the page a second time. It has to be
        // cleared before leaving.
        m_bInLayout = TRUE;
        // The buttons go first, because this sets m_nButtonsRowTop, which limits the tab height
        // below.
        RepositionButtons(TRUE);
        CRect client;
        GetClientRect(client);
        // The parts are moved by the difference from the last recorded client size, not to
        // absolute places: from 600 to 640 wide gives dx = 40.
        const int dx = client.Width() - m_sizeLastClient.cx;
        const int dy = client.Height() - m_sizeLastClient.cy;
        if (navigation != nullptr) {
            const CRect rect = SheetChildRect(this, navigation->GetSafeHwnd());
            navigation->SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height() + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // Kept from before the page moves, so that everything from the old page bottom downwards
        // can be repainted afterwards.
        const CRect before = ActivePageRect();
        FreezeDrawing(TRUE);
        // For a child sheet this closes the branch to a nested call while the page is activated
        // again; it is reopened once drawing is released.
        if (IsChildSheet()) m_bResizeReady = FALSE;
        ReactivateActivePage();
        if (IsWizard()) {
            OnFitWizardPage(0);
        } else {
            CWnd* tabs = m_wndTab.GetSafeHwnd() != nullptr && m_wndTab.IsWindowVisible() ? static_cast<CWnd*>(&m_wndTab)
                                                                                          : GetTabControl();
            CRect rect = SheetChildRect(this, tabs->GetSafeHwnd());
            int height = rect.Height() + dy;
            // Keeps the tabs clear of the buttons: with the top at 10 and the button row at 400
            // the height is at most 389, so the bottom lies at 399. A row top of -1 means no row
            // has been placed yet.
            if (m_nButtonsRowTop >= 0) height = std::min(height, m_nButtonsRowTop - rect.top - 1);
            tabs->SetWindowPos(nullptr, 0, 0, rect.Width() + dx, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            // Activated again because the tab area has just changed size and the page has to
            // follow it.
            if (tabs == &m_wndTab) m_wndTab.ActivateTab(GetActiveIndex());
            else ReactivateActivePage();
        }
        FreezeDrawing(FALSE);
        if (IsChildSheet()) m_bResizeReady = TRUE;
        // Recorded only after the differences are applied; otherwise the next resize would start
        // from a wrong base.
        m_sizeLastClient = client.Size();
        if (m_bSeparator) {
            CRect below = client;
            below.top = before.bottom;
            InvalidateRect(below);
            CRect page = ActivePageRect();
            page.InflateRect(Scale(5), Scale(5));
            InvalidateRect(page);
        }
        m_bInLayout = FALSE;
        return;
    }
    // A child sheet without a layout only stretches its navigation to the full client height.
    if (layout == nullptr && IsChildSheet() && navigation != nullptr && m_bResizeReady && !IsIconic()) {
        CRect client;
        GetClientRect(client);
        const CRect rect = SheetChildRect(this, navigation->GetSafeHwnd());
        navigation->SetWindowPos(nullptr, 0, 0, rect.Width(), client.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// ---------------------------------------------------------------- activation

void CKTPropertySheet::OnActivatePage(CPropertyPage* page)
{
    // Brings the navigation control in line with the new page and then corrects the page's
    // rectangle for each look. Several of the steps below can apply to one page, each starting
    // from what the previous one left.
    if (m_bInLayout || page == nullptr) return;
    const int index = GetPageIndex(page);
    auto* themed = dynamic_cast<CKTPropertyPage*>(page);
    if (m_wndPane.GetSafeHwnd() != nullptr) {
        // The old button is reset here at once, while the new one is marked by the posted message,
        // after the current activation has finished. The range check covers an index that is no
        // longer in the pane.
        if (m_nSelectedPaneButton >= 0 && m_nSelectedPaneButton < m_wndPane.GetCount())
            m_wndPane.SetButtonStyle(m_nSelectedPaneButton, 0);
        m_nSelectedPaneButton = index;
        PostMessage(UM_SHEET_SELECT_PANE_BUTTON, WPARAM(index));
    }
    // When the change came from the tree itself, m_bInTreeChange is set and the item is not
    // selected again, which would notify the sheet a second time.
    if (m_wndTree.GetSafeHwnd() != nullptr && themed != nullptr && themed->m_hTreeItem != nullptr && !m_bInTreeChange) {
        m_wndTree.SelectItem(themed->m_hTreeItem);
        m_wndTree.EnsureVisible(themed->m_hTreeItem);
    }
    if (m_wndList.GetSafeHwnd() != nullptr) {
        // The row is found by the page pointer stored with it, because group captions can make row
        // numbers differ from page indexes.
        for (int i = 0; i < m_wndList.GetCount(); ++i) {
            if (reinterpret_cast<CPropertyPage*>(m_wndList.GetItemData(i)) == page) {
                m_wndList.SetCurSel(i);
                break;
            }
        }
        PostMessage(UM_SHEET_SELECT_PANE_BUTTON, WPARAM(index));
    }
    if (m_wndTab.GetSafeHwnd() != nullptr && index >= 0) {
        // The qualified call runs the base tab window's version directly, bypassing any override
        // in CKTPropSheetTab.
        m_wndTab.CKTTabWnd::ActivateTab(index);
        m_wndTab.EnsureVisible(index);
        // The tab window leaves its pages alone: the page goes into its page area.
        if (page->GetSafeHwnd() != nullptr) {
            CRect area = m_wndTab.GetWindowsAreaRect();
            // The area is in the tab window's coordinates, but the page is placed in the sheet's.
            m_wndTab.MapWindowPoints(this, &area);
            page->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (IsWizard() && page->GetSafeHwnd() != nullptr) {
        CRect rect = SheetChildRect(this, page->GetSafeHwnd());
        if (m_nHeaderBandHeight > 0) {
            // The page moves below the band and grows by the header unless the header lies in the
            // band: a page from 0 to 300 with a band of 40 and a header of 30 ends up from 40 to
            // 370. After a DPI change the shift is left out.
            if (!m_bDpiChanged) rect.OffsetRect(0, m_nHeaderBandHeight);
            if (!m_bHeaderInBand) rect.bottom += m_nPageHeaderHeight;
        } else {
            rect.bottom += m_nPageHeaderHeight;
        }
        page->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        if (CWnd* line = GetDlgItem(AFX_IDC_WIZARD_LINE)) line->ShowWindow(SW_HIDE);
        if (IsThemedLook() || m_btnBack.GetSafeHwnd() != nullptr) PostMessage(UM_SHEET_REFRESH_BUTTONS);
    }
    if (m_bFittedOntoWorkArea && !IsChildSheet() && page->GetSafeHwnd() != nullptr) {
        // Fitted onto a small screen: the page ends inside the client area,
        // above the buttons, and scrolls what it holds beyond.
        CRect client;
        GetClientRect(client);
        CRect rect = SheetChildRect(this, page->GetSafeHwnd());
        const CRect before = rect;
        // The page is only ever made smaller here, never larger, and is left untouched when it
        // already fits.
        rect.right = std::min<LONG>(rect.right, client.right - Scale(5));
        if (m_nButtonsRowTop >= 0) rect.bottom = std::min<LONG>(rect.bottom, m_nButtonsRowTop - Scale(5));
        if (rect != before)
            page->SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (IsChildSheet() && m_nNavigationWidth > 0 && page->GetSafeHwnd() != nullptr &&
        (m_nLook == LookTree || m_nLook == LookList)) {
        CRect client;
        GetClientRect(client);
        client.left += m_nNavigationWidth;  // the page ends at the right edge
        page->SetWindowPos(nullptr, client.left, client.top, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        // From here on, size changes are followed by AdjustAfterResize.
        m_bResizeReady = TRUE;
    }
}

void CKTPropertySheet::OnFitWizardPage(WPARAM wParam)
{
    if (!IsWizard()) return;
    // The parameter is a page index plus one, so that 0 can mean "fit in any case". A request for
    // the page right after the active one is dropped: with page 1 active, 3 names page 2 and
    // returns, while 2 names page 1 and goes on.
    if (wParam != 0 && int(wParam) - 1 == GetActiveIndex() + 1) return;
    CPropertyPage* page = GetActivePage();
    if (page == nullptr || page->GetSafeHwnd() == nullptr) return;
    CRect client;
    GetClientRect(client);
    page->SetWindowPos(nullptr, 0, 0, client.Width() - m_sizeWizardMargins.cx, client.Height() - m_sizeWizardMargins.cy,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ---------------------------------------------------------------- buttons

int CKTPropertySheet::RepositionButtons(BOOL redraw)
{
    // Works in two passes: the first sets every button on the bottom margin and finds the
    // rightmost edge, the second moves the whole row sideways by one shared distance. The gaps
    // between the buttons therefore stay as they were. Returns the height of the tallest button
    // moved, or 0.
    const int mx = Scale(5);
    const int my = Scale(5);
    CRect client;
    GetClientRect(client);
    int rightLimit = client.right;
    // The grip is as wide as a scroll bar at the window's DPI.
    if (m_impl.m_bSizeGrip) rightLimit -= globalUtils.GetSystemMetricsForWindow(GetSafeHwnd(), SM_CXVSCROLL);
    int largestRight = 0;
    int largestHeight = 0;
    std::vector<HWND> moved;
    for (int id : kSheetRepositionIds) {
        HWND button = ::GetDlgItem(GetSafeHwnd(), id);
        if (button == nullptr) continue;
        if ((id == IDHELP && (m_psh.dwFlags & PSH_HASHELP) == 0) ||
            (id == ID_APPLY_NOW && (m_psh.dwFlags & PSH_NOAPPLYNOW) != 0)) {
            // A button the sheet does not use stays where it is and must not count in the row's
            // measurements.
            SheetStripMnemonics(button);
            continue;
        }
        // With a header band the back button belongs to the band and not to the bottom row.
        if (id == ID_WIZBACK && m_nHeaderBandHeight > 0) {
            PlaceBackButton(m_nHeaderBandHeight);
            continue;
        }
        CRect rect = SheetChildRect(this, button);
        ::SetWindowPos(button, nullptr, rect.left, client.bottom - my - rect.Height(), 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        largestRight = std::max(largestRight, int(rect.right));
        largestHeight = std::max(largestHeight, rect.Height());
        moved.push_back(button);
    }
    // For a right limit of 500, a margin of 5 and a rightmost edge of 480 the row moves 15 to the
    // right; the value is negative when the window has become narrower.
    const int shift = rightLimit - mx - largestRight;
    for (HWND button : moved) {
        const CRect rect = SheetChildRect(this, button);
        ::SetWindowPos(button, nullptr, rect.left + shift, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Read by AdjustAfterResize and OnActivatePage as the lower limit for tabs and pages. It
        // keeps its old value when no button was moved.
        m_nButtonsRowTop = rect.top;
        if (redraw) ::RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    }
    return largestHeight;
}

// ---------------------------------------------------------------- DPI

void CKTPropertySheet::RescaleButtonsForDpi(int oldDpi)
{
    // Lays the row out anew from right to left with sizes scaled from the old DPI. The tops stay
    // as they are; RepositionButtons sets the vertical place later.
    const int newDpi = globalUtils.GetWindowDpi(GetSafeHwnd());
    std::vector<std::pair<CRect, HWND>> buttons;
    for (int id : kSheetRepositionIds) {
        HWND button = ::GetDlgItem(GetSafeHwnd(), id);
        if (button == nullptr) continue;
        const CRect rect = SheetChildRect(this, button);
        if (!rect.IsRectEmpty()) buttons.emplace_back(rect, button);
    }
    // Sorted by left edge, because the order of the id table need not be the order on screen.
    std::sort(buttons.begin(), buttons.end(),
              [](const auto& a, const auto& b) { return a.first.left < b.first.left; });
    CRect client;
    GetClientRect(client);
    int edge = client.right;
    BOOL first = TRUE;
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        const HWND button = it->second;
        // Hidden buttons are skipped and leave no gap in the row.
        if (!::IsWindowVisible(button)) continue;
        const int width = CKTGlobalUtils::ScaleIntBetweenDpis(it->first.Width(), oldDpi, newDpi);
        const int height = CKTGlobalUtils::ScaleIntBetweenDpis(it->first.Height(), oldDpi, newDpi);
        // The back button joins its right-hand neighbour without a gap, so the wizard's pair stays
        // together; every other button, and whichever comes first at the right, keeps a distance
        // of Scale(10).
        const BOOL flush = ::GetDlgCtrlID(button) == ID_WIZBACK && !first;
        const int right = flush ? edge : edge - Scale(10);
        ::SetWindowPos(button, nullptr, right - width, it->first.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        ::SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(m_fontSheet.GetSafeHandle()), TRUE);
        edge = right - width;
        first = FALSE;
    }
}

void CKTPropertySheet::HandleDpiChange(WPARAM wParam, LPARAM lParam)
{
    const int newDpi = HIWORD(wParam);
    // The font object must be emptied before it can be created again. It is renewed first because
    // the steps below hand it to the navigation and the buttons.
    m_fontSheet.DeleteObject();
    LOGFONTA font{};
    globalUtils.GetDefaultGuiFont(GetSafeHwnd()).GetLogFont(&font);
    m_fontSheet.CreateFontIndirect(&font);
    // With a layout the sheet does the whole change itself and returns without passing the message
    // to the platform.
    if (m_impl.GetLayout() != nullptr) {
        const int oldDpi = m_nDpi;
        m_nDpi = newDpi;
        // An old DPI of 0 means none was recorded, so there is no ratio to scale by and the new
        // value is only stored.
        if (oldDpi != newDpi && oldDpi > 0) {
            if (m_nNavigationWidth > 0)
                m_nNavigationWidth = CKTGlobalUtils::ScaleIntBetweenDpis(m_nNavigationWidth, oldDpi, newDpi);
            if (CWnd* navigation = GetNavigationControl()) {
                navigation->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_fontSheet.GetSafeHandle()), TRUE);
                LayoutNavigationAndPages(navigation, FALSE);
            }
            RescaleButtonsForDpi(oldDpi);
            CRect window;
            GetWindowRect(window);
            // Posted, so the layout runs after this message is done.
            PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(window.Width(), window.Height()));
        }
        return;
    }
    CPropertySheet::WindowProc(WM_DPICHANGED, wParam, lParam);
    // The resizing below can bring another DPI message; the flag stops that one from scaling
    // everything twice.
    if (!m_bResizeReady || m_nDpi == 0 || m_bInDpiChange) return;
    m_bInDpiChange = TRUE;
    const int oldDpi = m_nDpi;
    m_nDpi = newDpi;
    if (oldDpi != newDpi) {
        m_bDpiChanged = TRUE;
        auto scale = [&](int value) { return CKTGlobalUtils::ScaleIntBetweenDpis(value, oldDpi, newDpi); };
        if (m_nNavigationWidth > 0) m_nNavigationWidth = scale(m_nNavigationWidth);
        m_nBackButtonWidth = scale(m_nBackButtonWidth);
        m_sizeWizardMargins = CSize(scale(m_sizeWizardMargins.cx), scale(m_sizeWizardMargins.cy));
        // The recorded client size is scaled as well, so that AdjustAfterResize sees only a real
        // size difference: 600 at 96 DPI becomes 900 at 144, and a client area of 900 then gives
        // no shift.
        m_sizeLastClient = CSize(scale(m_sizeLastClient.cx), scale(m_sizeLastClient.cy));
        // Heights of 0 and 1 mean no header and must not grow into one.
        if (m_nPageHeaderHeight > 1) m_nPageHeaderHeight = scale(m_nPageHeaderHeight);
        if (m_nLook == LookWizardBand) {
            LoadBackButtonImages();
        } else if (!m_bSystemDpiResize) {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            if (suggested == nullptr || ::IsRectEmpty(suggested)) {
                // The flag has to be cleared on this early exit too, or all later DPI changes
                // would be ignored.
                m_bInDpiChange = FALSE;
                return;
            }
            CRect target(*suggested);
            if (m_nLook == LookButtonTabs && m_wndTab.GetSafeHwnd() != nullptr) {
                // Bottom tabs need half their scaled height more when the DPI rises and less when
                // it falls: tabs of 30 going from 96 to 144 scale to 45 and add 22.
                const int half = scale(m_wndTab.GetTabsHeight()) / 2;
                target.bottom += newDpi > oldDpi ? half : -half;
            }
            SetWindowPos(nullptr, target.left, target.top, target.Width(), target.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // The tab height must be renewed before the layout, which reads it. The layout is not an
        // initial one, so it does not enlarge the window again.
        if (m_wndTab.GetSafeHwnd() != nullptr) m_wndTab.RecalcTabLayout();
        LayoutNavigationAndPages(nullptr, FALSE);
        AdjustAfterResize();
        m_impl.HandleDpiChange(newDpi);
        m_impl.ApplyNonClientLook();
        UpdateListFont();
        RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
    }
    m_bInDpiChange = FALSE;
}

// ---------------------------------------------------------------- showing

LRESULT CKTPropertySheet::OnShowWindow(WPARAM wParam, LPARAM lParam)
{
    // A restored placement changes the window's size before the first show, so the parts laid out
    // for the old size have to catch up here.
    const BOOL restored = m_impl.LoadPlacement(nullptr) && m_impl.m_bPlacementRestored;
    if (restored && (!globalData.IsPerMonitorDpiAware() || m_impl.GetLayout() != nullptr)) {
        CRect client;
        GetClientRect(client);
        if (m_wndTab.GetSafeHwnd() != nullptr) {
            const CRect rect = SheetChildRect(this, m_wndTab.GetSafeHwnd());
            // The tabs take the same difference as the client area: if it went from 500 to 560
            // wide, they become 60 wider.
            m_wndTab.SetWindowPos(nullptr, 0, 0, rect.Width() + client.Width() - m_sizeLastClient.cx,
                                  rect.Height() + client.Height() - m_sizeLastClient.cy,
                                  SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            m_wndTab.ReactivateActiveTab();
        } else if (m_impl.GetLayout() != nullptr &&
                   (m_nLook == LookOutlookPane || m_nLook == LookTree || m_nLook == LookList)) {
            ReactivateActivePage();
        }
        // Recorded so that the next resize does not apply this difference again.
        m_sizeLastClient = client.Size();
    }
    return CPropertySheet::WindowProc(WM_SHOWWINDOW, wParam, lParam);
}
