// The grid's window housekeeping: vertical and horizontal scrolling by
// message (the wheel, drags and the scroll bars all come here), the content
// height, painting into a given device context and cancel mode.
#include <algorithm>

#include "toolkit/grid/KTGridCtrl.h"

namespace {

// The last position of a bar whose range counts inclusively; 0 without one.
int LastScrollPosition(int total, int page) { return total > 0 ? std::max(total - page + 1, 0) : 0; }

int TrackPosition(CScrollBar& bar)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_TRACKPOS;
    return bar.GetSafeHwnd() != nullptr && bar.GetScrollInfo(&info, SIF_TRACKPOS) ? info.nTrackPos : 0;
}

}  // namespace

// ---- vertical ----

void CKTGridCtrl::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    if (m_nDraggedColumn >= 0 || m_bResizing || (m_bSelecting && !m_bAutoScrolling)) return;
    CWnd* spin = GetInPlaceSpinWnd();
    if (bar != nullptr && spin != nullptr && bar->GetSafeHwnd() == spin->GetSafeHwnd()) return;
    SetEndEditReason(0x40004, FALSE, FALSE);
    EndEditItem(TRUE);
    int thumb = static_cast<int>(position);
    // A bar's own thumb message carries 16 bits; its track position has all 32.
    if ((code == SB_THUMBPOSITION || code == SB_THUMBTRACK) && bar != nullptr) thumb = TrackPosition(*bar);
    int page = m_nVertScrollPage;
    if (m_bVirtualMode && m_nRowHeight > 0) page = m_nRowHeight * std::max(1, page / m_nRowHeight);
    const int old = m_nVertScrollOffset;
    int next = old;
    switch (code) {
    case SB_LINEUP: next = old - m_nRowHeight; break;
    case SB_LINEDOWN: next = old + m_nRowHeight; break;
    case SB_PAGEUP: next = old - page; break;
    case SB_PAGEDOWN: next = old + page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = thumb; break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = m_nVertScrollTotal; break;
    default: return;
    }
    next = std::clamp(next, 0, LastScrollPosition(m_nVertScrollTotal, page));
    if (m_bVirtualMode && m_nRowHeight > 0) {
        const int remainder = next % m_nRowHeight;
        if (remainder > 0) {
            next -= remainder;
            if (next + page < m_nVertScrollTotal) next += m_nRowHeight;
        }
    }
    if (next == old) return;
    OnVScrollChanging(next, old);
    m_nVertScrollOffset = next;
    if (m_wndScrollVert.GetSafeHwnd() != nullptr) m_wndScrollVert.SetScrollPos(next, TRUE);
    const int dy = old - next;
    if (!m_rectSelAnimationClip.IsRectEmpty()) m_rectSelAnimationClip.OffsetRect(0, dy);
    ScrollRowsBy(0, dy);
    OnAfterScrollRows();
    CalcSelectionRect();
    ScrollClientBy(dy);
    if (CKTGridRow* current = GetCurSel()) current->AdjustItemButtons();
    OnVScrollChanged(next, old);
}

void CKTGridCtrl::ScrollClientBy(int dy)
{
    if (GetSafeHwnd() == nullptr) return;
    const int frozen = m_nFrozenRows > 0 ? m_rectFrozenRows.Height() : 0;
    for (CRect area : {m_rectList, m_rectRowHeader}) {
        if (area.IsRectEmpty()) continue;
        CRect clip = area;
        if (m_nFrozenRows > 0) {
            area.top += frozen;
            clip.top = area.top + 2;
        } else if (dy > 0) {
            clip.top = area.top + 1;
        }
        ::ScrollWindow(GetSafeHwnd(), 0, dy, &area, &clip);
        // The strip above the clip the scroll cannot move.
        if (dy > 0 || (dy < 0 && m_nFrozenRows > 0)) InvalidateRect(CRect(area.left, area.top, area.right, clip.top));
    }
    if (dy > 0 && m_bFilterBar && !m_rectFilterBar.IsRectEmpty()) {
        CRect bar = m_rectFilterBar;
        bar.bottom += 1;
        InvalidateRect(bar);
    }
    UpdateWindow();
}

void CKTGridCtrl::CalcContentHeight(CRect& rect)
{
    const int groups = CountGroupRows(TRUE);
    const int rows = GetVisibleRowCount(TRUE);
    const int extraLines = m_nVisibleExtraLines;
    const int extra = IsFixedRowHeight() ? 0 : (m_nRowHeight - 2 * ScaleForWindow(GetTextMargin())) * extraLines;
    rect.bottom = rect.top + groups * m_nGroupRowHeight + (rows - groups) * m_nRowHeight + GetExtraRowsHeight() + extra;
}

// ---- horizontal ----

void CKTGridCtrl::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    if ((m_nDraggedColumn >= 0 && !m_bResizing) || (m_bSelecting && !m_bAutoScrolling)) return;
    if (code > SB_RIGHT) return;
    SetEndEditReason(0x40002, FALSE, FALSE);
    EndEditItem(TRUE);  // what was typed is kept, as a vertical scroll keeps it
    const int old = m_nHorzScrollOffset;
    const int line = std::max(1, m_nBaseHeight);
    int next = old;
    switch (code) {
    case SB_LINELEFT: next = old - line; break;
    case SB_LINERIGHT: next = old + line; break;
    case SB_PAGELEFT: next = old - m_nHorzScrollPage; break;
    case SB_PAGERIGHT: next = old + m_nHorzScrollPage; break;
    case SB_LEFT: next = 0; break;
    case SB_RIGHT: next = m_nHorzScrollTotal; break;
    default: next = bar != nullptr ? TrackPosition(*bar) : static_cast<int>(position); break;
    }
    next = std::clamp(next, 0, LastScrollPosition(m_nHorzScrollTotal, m_nHorzScrollPage));
    if (next == old) return;
    OnHScrollChanging(next, old);
    if (m_wndScrollHorz.GetSafeHwnd() != nullptr) m_wndScrollHorz.SetScrollPos(next, TRUE);
    if (!m_rectSelAnimationClip.IsRectEmpty()) m_rectSelAnimationClip.OffsetRect(old - next, 0);
    m_nHorzScrollOffset = next;
    ScrollRowsBy(old - next, 0);
    const CRect oldFrame = m_rectSelFrame;
    CalcSelectionRect();
    const BOOL window = GetSafeHwnd() != nullptr;
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    const int frozenEdge = m_rectList.left + columns.GetFrozenWidth();
    if (window && columns.GetFrozenColumnCount() > 0) {
        InvalidateRect(oldFrame);
        InvalidateRect(m_rectSelFrame);
        if ((old == 0) != (next == 0)) InvalidateRect(CRect(frozenEdge - 1, m_rectList.top, frozenEdge + 2, m_rectList.bottom));
    }
    if (window) {
        if (GetStoredRowCount() == 0 && !m_bVirtualMode) {
            InvalidateRect(m_rectList);
        } else if (m_bNoMatch) {
            InvalidateRect(m_rectList);
        } else {
            CRect area = m_rectList;
            if (columns.GetFrozenColumnCount() > 0) area.left = frozenEdge + 1;
            ::ScrollWindow(GetSafeHwnd(), old - next, 0, &area, &area);
        }
    }
    OnHScrollChanged(next, old);
    if (!window) return;
    InvalidateRect(m_rectHeader);
    const CRect top = GetTopAreaRect(), bottom = GetBottomAreaRect();
    if (!top.IsRectEmpty()) InvalidateRect(top);
    if (!bottom.IsRectEmpty()) InvalidateRect(bottom);
    if (!m_rectFilterBar.IsRectEmpty()) InvalidateRect(m_rectFilterBar);
    AdjustFilterBarCtrls();
    UpdateWindow();
}

// ---- painting into a given device context ----

void CKTGridCtrl::OnPrintClient(CDC* dc, UINT flags)
{
    if ((flags & PRF_CLIENT) != 0 && dc != nullptr) OnDraw(dc);
}

// ---- cancel mode ----

void CKTGridCtrl::OnCancelMode()
{
    if (m_nDraggedColumn >= 0) EndHeaderDrag(nullptr, FALSE);
    CancelColumnResize();
    StopSelectTracking();
    m_bHeaderSelecting = m_bRowHeaderSelecting = FALSE;
    KillTimer(1);
    m_bClickDelay = FALSE;
    m_ptPress = CPoint(0, 0);
    m_bDragPending = FALSE;
    CKTGridColumnsInfo& columns = GetColumnsInfo();
    const BOOL redraw = columns.GetHotColumn() != -1 || columns.GetPressedColumn() != -1;
    columns.SetHotColumn(-1);
    columns.SetPressedColumn(-1);
    if (redraw) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (CKTGridItem* hot = GetHotItem()) hot->OnMouseLeaveItem();
    m_idHot.SetNull();
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    if (m_ToolTip.GetSafeHwnd() != nullptr) m_ToolTip.Deactivate();
    SetEndEditReason(2, FALSE, FALSE);
    EndEditItem(FALSE);
    CKTWnd::OnCancelMode();
}
