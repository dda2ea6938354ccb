// The horizontal scroll bar that style 2 shares between the tab row and the
// active window: its width, its place at the right end of the tab row with a
// splitter beside it, relaying its scrolling to the active window, and
// dragging the splitter.
#include <algorithm>

#include "platform/afxwin/CScrollBar.h"
#include "toolkit/controls/KTScrollBar.h"
#include "platform/user/SystemMetrics.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/docking/KTDockingStatics.h"
#include "toolkit/docking/KTTabWnd.h"
#include "toolkit/themes/KTVisualManager.h"

namespace {

constexpr int kSplitterWidth = 5;            // 96-DPI pixels
constexpr UINT kListViewScroll = 0x1014;      // LVM_SCROLL
constexpr UINT kSharedScrollId = 0xE900;
constexpr int kHeaderChanged = -301;           // a header's items changed
// One flag serves the tab windows of the whole program, so OnHScroll relies on running only on the
// user-interface thread.
bool relaying = false;                        // a relay never re-enters itself

// Scroll bar sizes depend on the monitor's DPI. A null window, or one whose DPI comes back as 0,
// is measured at 96.
int Metric(int index, HWND window)
{
    const UINT dpi = window != nullptr ? ::GetDpiForWindow(window) : 96;
    return ::GetSystemMetricsForDpi(index, dpi != 0 ? dpi : 96);
}

}  // namespace

void CKTTabWnd::CreateSharedScrollBar()
{
    // An existing bar goes first, so calling this again never leaks one, and calling it under
    // another style just removes it.
    DestroySharedScrollBar();
    if (m_style != TabStyleFlatSharedScroll || GetSafeHwnd() == nullptr) return;
    // Drawn by the look, as the scroll bars of the toolkit's other windows are.
    auto* bar = new CKTScrollBar;
    bar->m_nStyle = CKTScrollBar::kStyleLook;
    if (!bar->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 0, 0), this, kSharedScrollId)) {
        delete bar;
        return;
    }
    // The bar is stored only once its window exists. It starts with an empty rectangle;
    // LayoutSharedScrollBar places it later.
    m_sharedScroll = bar;
    CRect client;
    GetClientRect(&client);
    CalcSharedScrollWidth(client.Width());
}

void CKTTabWnd::DestroySharedScrollBar()
{
    if (m_sharedScroll == nullptr) return;
    if (m_sharedScroll->GetSafeHwnd() != nullptr) m_sharedScroll->DestroyWindow();
    delete m_sharedScroll;
    m_sharedScroll = nullptr;
    // With the rectangle empty, hit testing, drawing and the cursor check all treat the splitter
    // as absent.
    m_splitterRect.SetRectEmpty();
    m_splitterDragging = FALSE;
}

// Takes half the free width if both arrow buttons fit in that half, all of it if they fit only
// there, else 0. With 17-pixel metrics and a border of 1, a client width of 400 leaves 330 and
// gives 165; 120 leaves 50 and gives 50; 100 leaves 30, less than the 34 for the arrows, and gives
// 0.
void CKTTabWnd::CalcSharedScrollWidth(int clientWidth)
{
    const HWND window = GetSafeHwnd();
    const int available = clientWidth - 4 * Metric(SM_CXVSCROLL, window) - 2 * GetTabBorderSize();
    const int arrows = 2 * Metric(SM_CXHSCROLL, window);
    if (arrows < available / 2) m_sharedScrollWidth = available / 2;
    else if (arrows < available) m_sharedScrollWidth = available;
    else m_sharedScrollWidth = 0;
}

// Cuts the bar and splitter off the right end of m_tabArea, so m_tabArea must hold the full row on
// entry; a second call on the same area would shrink it again. For a row from 0 to 400 and a width
// of 165 at 96 DPI, the bar starts at 235, the splitter spans 230 to 235 and the tabs keep 0 to
// 230.
void CKTTabWnd::LayoutSharedScrollBar()
{
    m_splitterRect.SetRectEmpty();
    if (m_sharedScroll == nullptr || m_sharedScroll->GetSafeHwnd() == nullptr) return;
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
    if (!HasSharedScrollBar()) {
        // Another style took over without making the buttons again: the bar
        // stays out of sight until style 2 comes back.
        m_sharedScroll->SetWindowPos(nullptr, 0, 0, 0, 0, flags);
        return;
    }
    CRect bar;
    if (m_buttonsHidden) {
        // No tabs shown: the bar takes the whole row.
        bar = CRect(m_tabArea.left, m_tabArea.top, m_tabArea.right, m_tabArea.bottom - 2);
    } else if (m_sharedScrollWidth < 2 * Metric(SM_CXHSCROLL, GetSafeHwnd())) {
        // Too narrow for two arrow buttons: the bar gets no size, there is no splitter, and the
        // tabs keep the whole row.
        bar.SetRectEmpty();
    } else {
        const int splitterRight = std::max(m_tabArea.left, m_tabArea.right - m_sharedScrollWidth);
        bar = CRect(splitterRight, m_tabArea.top + 1, m_tabArea.right, m_tabArea.bottom - 2);
        m_splitterRect = CRect(std::max(m_tabArea.left, splitterRight - Scaled(kSplitterWidth)), m_tabArea.top + 2,
                               splitterRight, m_tabArea.bottom);
        m_tabArea.right = m_splitterRect.left;
    }
    // A row 2 pixels high would put the bottom at 0 and the top at 1; this makes the height 0
    // instead of negative.
    if (bar.bottom < bar.top) bar.bottom = bar.top;
    m_sharedScroll->SetWindowPos(nullptr, bar.left, bar.top, bar.Width(), bar.Height(), flags);
}

void CKTTabWnd::HideActiveWndScrollBar()
{
    CWnd* window = GetActiveTabWnd();
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return;
    ::ShowScrollBar(window->GetSafeHwnd(), SB_HORZ, FALSE);
    // Removing the style as well needs SWP_FRAMECHANGED, which makes the window work out its frame
    // again without the bar.
    window->ModifyStyle(WS_HSCROLL, 0, SWP_FRAMECHANGED);
}

// Copies the range, page and position from the given record, or from the active window when it is
// null. The return value says whether a shared bar exists, not whether it can scroll.
BOOL CKTTabWnd::UpdateSharedScrollBar(const SCROLLINFO* given)
{
    if (!HasSharedScrollBar() || m_sharedScroll->GetSafeHwnd() == nullptr) return FALSE;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    BOOL known = FALSE;
    if (given != nullptr) {
        // The range and page are read below whatever the mask says, so a caller must fill in nMin,
        // nMax and nPage.
        info = *given;
        known = TRUE;
    } else {
        CWnd* window = GetActiveTabWnd();
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
        known = window != nullptr && window->GetSafeHwnd() != nullptr &&
                ::GetScrollInfo(window->GetSafeHwnd(), SB_HORZ, &info);
    }
    // Nothing to scroll: a range of 0 to 500 with a page of 600 disables the bar, while a page of
    // 200 leaves it enabled.
    if (!known || info.nMin + static_cast<int>(info.nPage) >= info.nMax) {
        m_sharedScroll->EnableScrollBar(ESB_DISABLE_BOTH);
        m_sharedScroll->EnableWindow(FALSE);
        return TRUE;
    }
    m_sharedScroll->EnableWindow(TRUE);
    m_sharedScroll->EnableScrollBar(ESB_ENABLE_BOTH);
    m_sharedScroll->SetScrollInfo(&info, TRUE);
    HideActiveWndScrollBar();
    return TRUE;
}

void CKTTabWnd::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    CWnd* window = GetActiveTabWnd();
    const BOOL ours = bar != nullptr && bar == m_sharedScroll && IsFlatTab();
    if (!ours || relaying || window == nullptr || window->GetSafeHwnd() == nullptr) {
        CKTBaseTabWnd::OnHScroll(code, position, bar);
        return;
    }
    relaying = true;
    char className[32] = {};
    ::GetClassNameA(window->GetSafeHwnd(), className, sizeof(className));
    if (CString(className) == "SysListView32" && (code == SB_THUMBPOSITION || code == SB_THUMBTRACK)) {
        // LVM_SCROLL takes a distance, not a position: a thumb at 120 with the list at 90 sends
        // 30.
        const int delta = static_cast<int>(position) - ::GetScrollPos(window->GetSafeHwnd(), SB_HORZ);
        window->SendMessage(kListViewScroll, static_cast<WPARAM>(delta), 0);
    }
    const WPARAM wParam = MAKEWPARAM(code, position);
    window->SendMessage(WM_HSCROLL, wParam, 0);
    // Read back after the message, because the active window decides how far it really moved.
    m_sharedScroll->SetScrollPos(::GetScrollPos(window->GetSafeHwnd(), SB_HORZ), TRUE);
    HideActiveWndScrollBar();
    if (CWnd* parent = GetParent()) parent->SendMessage(VIVI_ON_HSCROLL, wParam, 0);
    relaying = false;
}

BOOL CKTTabWnd::StartSplitterDrag(CPoint point)
{
    if (!IsFlatTab() || m_splitterRect.IsRectEmpty() || !m_splitterRect.PtInRect(point)) return FALSE;
    m_splitterDragging = TRUE;
    SetCapture();
    return TRUE;
}

void CKTTabWnd::ContinueSplitterDrag(CPoint point)
{
    // Measured from the bar's right end, which stays where it is.
    const int right = m_splitterRect.right + m_sharedScrollWidth;
    // For a row from 0 to 400 at 96 DPI, widths run from 34 to 395: dragging to x = 200 gives 200,
    // and x = 390 would give 10 but is raised to 34. The lower limit wins if the two cross.
    const int widest = right - m_tabArea.left - Scaled(kSplitterWidth);
    const int narrowest = 2 * Metric(SM_CXHSCROLL, GetSafeHwnd());
    const int width = std::max(narrowest, std::min(widest, right - point.x));
    if (width == m_sharedScrollWidth) return;
    // Copied because the new layout overwrites m_splitterRect, and both the old and the new place
    // need repainting.
    const CRect before = m_splitterRect;
    m_sharedScrollWidth = width;
    RecalcTabLayout();
    CRect changed;
    changed.UnionRect(&before, &m_splitterRect);
    changed.InflateRect(0, 0, 1, 0);
    InvalidateRect(&changed);
    ClampScrollOffset();
}

void CKTTabWnd::StopSplitterDrag()
{
    if (!m_splitterDragging) return;
    // Cleared before the capture is released, since releasing it sends WM_CAPTURECHANGED at once
    // and a nested call must find nothing to do.
    m_splitterDragging = FALSE;
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
}

void CKTTabWnd::DrawSharedScrollSplitter(CDC* dc)
{
    if (m_splitterRect.IsRectEmpty()) return;
    CKTVisualManager::Current()->DrawTabsSplitter(dc, this, m_splitterRect);
}

// The first match wins: group strip, then a tab with the hand cursor on, then the splitter. All
// three are skipped while m_renameEnabled is set, leaving the cursor to the base class.
BOOL CKTTabWnd::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    CPoint at;
    ::GetCursorPos(&at);
    ScreenToClient(&at);
    if (!m_renameEnabled && SetGroupStripCursor(at)) return TRUE;
    if (!m_renameEnabled && m_handCursor && m_tabArea.PtInRect(at) && TabFromPoint(at) >= 0) {
        ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
        return TRUE;
    }
    // The splitter resizes the shared bar sideways (not while renaming).
    if (!m_renameEnabled && IsFlatTab() && !m_splitterRect.IsRectEmpty()) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        if (m_splitterRect.PtInRect(cursor)) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
            return TRUE;
        }
    }
    return CKTBaseTabWnd::OnSetCursor(window, hitTest, message);
}

BOOL CKTTabWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const BOOL handled = CKTBaseTabWnd::OnNotify(wParam, lParam, result);
    // A header of the active window changed its columns: its scrolling may have too.
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The notification code is unsigned, so it is cast before being compared with a negative
    // constant.
    if (header != nullptr && static_cast<int>(header->code) == kHeaderChanged) UpdateSharedScrollBar();
    // A tip that shows goes above every other window, the close buttons' too when it is the one.
    if (header != nullptr && header->code == TTN_SHOW) {
        // The close buttons' tip is raised second, and only when it sent the notification, so it
        // ends up above the tab tip.
        for (HWND tooltip : {m_tabTooltip, header->hwndFrom == m_closeTooltip ? m_closeTooltip : nullptr})
            if (tooltip != nullptr)
                ::SetWindowPos(tooltip, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    }
    return handled;
}
