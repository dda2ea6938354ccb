// The grid between button presses: mouse moves (header drag, resize line,
// drag selection, drag and drop, hot header cells and items), the mouse
// leaving, the wheel (lines, pages, direct positioning, Ctrl zoom), the
// cursor shape and the timers of the click delay and the auto-scroll.
#include <algorithm>
#include <cstdlib>

#include "platform/afxwin/CToolTipCtrl.h"
#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/core/KTGlobalData.h"
#include "toolkit/core/KTGlobalDataDpi.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridURLItem.h"
#include "toolkit/toolbars/KTPopupMenu.h"

namespace {

// Turns mouse moves, wheel turns and timer ticks into grid actions, according to the mode a button
// press has left behind. OnMouseMove serves a header drag, a resize, a selection or a waiting drag
// and drop, in that order, and tracks hot cells besides. The auto-scroll timer repeats the
// selection step while the mouse is still. OnSetCursor asks the grid's own zones first and then
// the item under the pointer. The press point m_ptPress and the mode flags are shared by these
// handlers, so a change to one affects the others.
constexpr UINT_PTR kClickDelayTimer = 1;
constexpr UINT_PTR kAutoScrollTimer = 2;
constexpr UINT kAutoScrollMs = 100;

// Moves of up to 5 pixels on both axes still count as a click; 6 on either axis is a drag.
BOOL FarFrom(CPoint point, CPoint from) { return std::abs(point.x - from.x) > 5 || std::abs(point.y - from.y) > 5; }

void SetArrowCursor() { ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW)); }

}  // namespace

// ---- mouse move and leave ----

void CKTGridCtrl::ScrollNearEdges(CPoint point)
{
    // An active drop target is excluded, so this serves plain drag selection only.
    if (!m_bSelecting || m_bDropTargetActive) return;
    const int margin = m_nRowHeight;
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    // Scrolling starts at the edge of the movable cells, past the frozen rows and columns.
    const int top = m_nFrozenRows > 0 ? m_rectFrozenRows.bottom : m_rectList.top;
    const int left = m_rectList.left + (columns.GetFrozenColumnCount() > 0 ? columns.GetFrozenWidth() : 0);
    // One direction per call, vertical first. With the bottom at 300 and rows of 20, y = 285
    // scrolls down, and so does y = 340, since the difference turns negative. Upward needs y at or
    // below top, so the header and frozen rows do not scroll.
    if (m_rectList.bottom - point.y < margin)
        OnVScroll(SB_LINEDOWN, 0, nullptr);
    else if (point.y >= top && point.y - top < margin)
        OnVScroll(SB_LINEUP, 0, nullptr);
    else if (m_rectList.right - point.x < margin)
        OnHScroll(SB_LINERIGHT, 0, nullptr);
    else if (point.x >= left && point.x - left < margin)
        OnHScroll(SB_LINELEFT, 0, nullptr);
}

void CKTGridCtrl::OnMouseMove(UINT flags, CPoint point)
{
    // The base handler may destroy the window; self then tests false and no member may be touched.
    const CWeakWnd self(this);
    CKTWnd::OnMouseMove(flags, point);
    if (!self) return;
    if (m_nDraggedColumn >= 0) {
        CPoint screen = point;
        ClientToScreen(&screen);
        MoveHeaderDrag(screen);
    } else if (m_bResizing) {
        TrackResizeLine(point.x);
    } else if (m_bSelecting && !m_bSingleSel) {
        if (FarFrom(point, m_ptPress)) {
            // A real drag has begun, so the press must no longer be treated as a delayed click.
            KillTimer(kClickDelayTimer);
            m_bClickDelay = FALSE;
            // With the press point at the origin, later moves pass the distance test at once, save
            // within 5 pixels of that corner.
            m_ptPress = CPoint(0, 0);
            SetArrowCursor();
            TrackSelection(point);
            SetTimer(kAutoScrollTimer, kAutoScrollMs, nullptr);
        }
    } else if (m_bDragPending && FarFrom(point, m_ptPress)) {
        // EndDragDrop cleans up only when no drag took place; the pending flag is cleared either
        // way, so one press tries once.
        if (!DoDragDrop(point)) EndDragDrop();
        m_bDragPending = FALSE;
        m_ptPress = CPoint(0, 0);
    }
    // The flags are read afresh, as the branches above may have changed the mode.
    if (m_nDraggedColumn < 0 && !m_bResizing && !m_bSelecting) TrackHotHeader(point);
    if (m_bSelecting) ScrollNearEdges(point);
    if (m_bHotTrack && m_bHotTrackedItems) TrackHotItem(point);
}

void CKTGridCtrl::TrackHotHeader(CPoint point)
{
    CKTGridColumnsInfo& columns = GetColumnsInfo();
    int area = -1;
    const int column = columns.HitTestColumn(point, FALSE, m_nColumnBorderTolerance, &area);
    const int hot = area == 0 ? column : -1;
    const int hotButton = area == 2 ? column : -1;
    // Redraws only on a change, because this runs on nearly every mouse move.
    if (hot != columns.GetHotColumn() || hotButton != columns.GetHotButtonColumn()) {
        columns.SetHotColumn(hot);
        columns.SetHotButtonColumn(hotButton);
        // The visible tip belongs to the header cell just left.
        if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) m_pToolTip->SendMessage(TTM_POP);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    // Windows drops a TME_LEAVE request once it has sent WM_MOUSELEAVE, so OnMouseLeave clears the
    // flag and the next move asks again.
    if (!m_bLeaveTracking)
        m_bLeaveTracking = CKTGlobalUtils::TrackMouseEventForWindow(GetSafeHwnd(), TME_LEAVE, HOVER_DEFAULT, TRUE);
}

void CKTGridCtrl::TrackHotItem(CPoint point)
{
    CKTGridItemID id;
    CKTGridItem* item = nullptr;
    HitTestRowItem(point, id, item);
    // Fetched before m_idHot is overwritten, so that the old item can still be told it was left.
    CKTGridItem* old = GetHotItem();
    if (item != old && old != nullptr) old->OnMouseLeaveItem();
    m_idHot = item != nullptr ? id : CKTGridItemID();
    if (item != nullptr) item->OnMouseHover(point);
}

void CKTGridCtrl::OnMouseLeave()
{
    m_bLeaveTracking = FALSE;
    // The leave message also comes when the pointer moves onto the tip above the grid, so the real
    // position decides.
    if (m_bInPlaceToolTips && m_ToolTip.GetSafeHwnd() != nullptr && m_ToolTip.IsWindowVisible()) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        CRect client;
        GetClientRect(client);
        if (!client.PtInRect(point)) TrackToolTip(point);
    }
    CKTGridColumnsInfo& columns = GetColumnsInfo();
    BOOL changed = FALSE;
    if (columns.GetHotColumn() != -1) columns.SetHotColumn(-1), changed = TRUE;
    if (columns.GetHotButtonColumn() != -1) columns.SetHotButtonColumn(-1), changed = TRUE;
    // The item is told first, while m_idHot still names it.
    if (CKTGridItem* hot = GetHotItem()) hot->OnMouseLeaveItem();
    m_idHot.SetNull();
    if (changed) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- wheel ----

BOOL CKTGridCtrl::QueryWheelScrollLines(UINT& lines) const
{
    return ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
}

// TRUE means the wheel turn was consumed, even if it moved nothing; FALSE lets it pass on, for
// instance when all rows fit on the page.
BOOL CKTGridCtrl::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (CKTPopupMenu* menu = CKTPopupMenu::GetActiveMenu()) {
        // Consumed unless the grid lies inside the open menu.
        BOOL inside = FALSE;
        for (CWnd* parent = GetParent(); parent != nullptr && !inside; parent = parent->GetParent())
            inside = parent->GetSafeHwnd() == menu->GetSafeHwnd();
        if (!inside) return TRUE;
    }
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) m_pToolTip->SendMessage(TTM_POP);
    if (m_nDraggedColumn >= 0 || m_bResizing || m_bSelecting) return FALSE;
    if (m_bZoomByWheel && (flags & MK_CONTROL) != 0) {
        CPoint anchor = point;
        ScreenToClient(&anchor);
        // Makes the anchor relative to the list's corner, as wheel points arrive in screen
        // coordinates.
        anchor.Offset(-m_rectList.left, -m_rectList.top);
        SetZoomScale(m_dblScale + (delta > 0 ? 0.1 : -0.1), TRUE, anchor);
        return TRUE;
    }
    if (m_nVertScrollTotal <= m_nVertScrollPage) return FALSE;
    // Turning the wheel the other way discards the fraction left from the old direction.
    if ((delta <= 0 && m_fWheelRemainder > 0) || (delta > 0 && m_fWheelRemainder <= 0)) m_fWheelRemainder = 0;
    UINT lines = 0;
    if (!QueryWheelScrollLines(lines)) lines = 1;
    // The system's value for scrolling a page per notch, not a line count.
    if (lines == static_cast<UINT>(-1)) {
        OnVScroll(delta < 0 ? SB_PAGEDOWN : SB_PAGEUP, 0, nullptr);
        return TRUE;
    }
    // Fine wheels send parts of a notch. With a normalized 0.5 and 3 lines, x is 1.5: one line
    // scrolls and 0.5 is kept, so the next 0.5 gives 2.0 and two lines.
    const float x = CKTGlobalUtils::NormalizeWheelDeltaFloat(delta, TRUE) * static_cast<float>(lines) + m_fWheelRemainder;
    int n = static_cast<int>(x);
    m_fWheelRemainder = x - static_cast<float>(n);
    n = std::abs(n);
    // -1 selects line steps for any distance; otherwise counts from the limit up jump straight
    // there. With a limit of 10, 12 lines of 20 pixels move the offset by 240 at once.
    if (m_nDirectScrollLines == -1 || n < m_nDirectScrollLines) {
        for (int i = 0; i < n; ++i) OnVScroll(delta < 0 ? SB_LINEDOWN : SB_LINEUP, 0, nullptr);
    } else {
        const int step = n * m_nRowHeight;
        const int position = delta < 0 ? m_nVertScrollOffset + step : m_nVertScrollOffset - step;
        // Held at 0, since a negative position would turn into a huge unsigned one.
        OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(std::max(position, 0)), nullptr);
    }
    return TRUE;
}

// ---- cursor ----

BOOL CKTGridCtrl::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    if (hitTest == HTCLIENT) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        if (m_rectList.PtInRect(point) || m_rectHeader.PtInRect(point)) {
            CKTGridColumnsInfo& columns = GetColumnsInfo();
            if (CanResizeInRowsArea() || m_rectHeader.PtInRect(point)) {
                const int column =
                    columns.HitTestColumn(CPoint(point.x, m_rectHeader.top), TRUE, m_nColumnBorderTolerance);
                if (column >= 0 && columns.GetColumnWidth(column) > 0 && CanResizeColumn(column)) {
                    ::SetCursor(KTGetGlobalUtils().GetSplitterCursor(FALSE, GetSafeHwnd()));
                    return TRUE;
                }
            }
            if (m_bDragByFrame && IsOnSelectionFrame(point)) {
                ::SetCursor(KTGetGlobalUtils().GetSizeAllCursor(GetSafeHwnd()));
                return TRUE;
            }
            if (!m_bDropTargetActive) {
                CKTGridItemID id;
                CKTGridItem* item = nullptr;
                int area = -1;
                HitTestRowItem(point, id, item, &area);
                // Selected cells that can be dragged and the item's button keep the default
                // cursor. OnSetCursor comes last because it changes the cursor as it answers.
                if (area == 2 && item != nullptr && !(m_bDragDropSelection && IsItemSelected(id)) &&
                    !item->GetButtonRect().PtInRect(point) && item->OnSetCursor())
                    return TRUE;
            }
        }
    }
    return CKTWnd::OnSetCursor(window, hitTest, message);
}

namespace {

BOOL IsTextOrNumberType(VARTYPE type)
{
    // Other types, such as dates and booleans, get no text cursor.
    switch (type) {
    case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_BSTR:
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
        return TRUE;
    default: return FALSE;
    }
}

void SetHandCursor(HWND window)
{
    DAVI_GLOBAL_DATA_DPI* data = globalData.GetDpiDataForWindow(window);
    // Uses the hand kept for the window's DPI and falls back to the system's.
    HCURSOR hand = data != nullptr ? GetHandCursor(*data) : nullptr;
    ::SetCursor(hand != nullptr ? hand : ::LoadCursorA(nullptr, IDC_HAND));
}

}  // namespace

BOOL CKTGridItem::OnSetCursor() const
{
    CKTGridCtrl* grid = GetOwnerList();
    if (m_bInPlaceEdit || grid == nullptr) return FALSE;
    // The text cursor appears only where a click would lead to editing: on the current item, or on
    // any if the first click edits.
    const BOOL current = grid->GetCurSelItem() == this || grid->BeginsEditOnFirstClick();
    if (!grid->m_bReadOnly && m_bAllowEdit && current && IsTextOrNumberType(m_varValue.vt)) {
        ::SetCursor(::LoadCursorA(nullptr, IDC_IBEAM));
        return TRUE;
    }
    if (IsHyperlink() && grid->UseHyperlinkCursor()) {
        SetHandCursor(grid->GetSafeHwnd());
        return TRUE;
    }
    return FALSE;
}

BOOL CKTGridURLItem::OnSetCursor() const
{
    CKTGridCtrl* grid = GetOwnerList();
    const BOOL ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // In an editable cell the link needs Ctrl, so the hand shows only while that key is down; the
    // high bit of GetKeyState means pressed.
    if (grid == nullptr || m_bInPlaceEdit || (!grid->m_bReadOnly && m_bAllowEdit && !ctrl))
        return CKTGridItem::OnSetCursor();
    SetHandCursor(grid->GetSafeHwnd());
    return TRUE;
}

// ---- timers ----

void CKTGridCtrl::OnTimer(UINT_PTR id)
{
    if (id == kClickDelayTimer) {
        // A press held this long no longer starts editing.
        KillTimer(kClickDelayTimer);
        m_bClickDelay = FALSE;
        m_ptPress = CPoint(0, 0);
        SetArrowCursor();
    } else if (id == kAutoScrollTimer) {
        // The timer ends itself on the first tick after the selection is over.
        if (!m_bSelecting || m_bSingleSel) {
            KillTimer(kAutoScrollTimer);
        } else if (!m_bAutoScrolling) {
            // A still mouse sends no moves, so the position is polled; ticks that arrive during a
            // running auto-scroll are skipped.
            CPoint point;
            ::GetCursorPos(&point);
            ScreenToClient(&point);
            SetArrowCursor();
            TrackSelection(point);
        }
    }
    CKTWnd::OnTimer(id);
}
