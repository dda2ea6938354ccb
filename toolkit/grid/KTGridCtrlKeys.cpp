// The grid's keyboard: navigation keys move the current cell or extend the
// selection, Enter and the numeric + and - expand and collapse group rows,
// F2 and F4 start an edit, a typed character starts one holding it, and
// the keys of an open editor end it or move on.
#include <algorithm>

#include "platform/afxwin/CWeakWnd.h"
#include "toolkit/core/KTGlobalUtils.h"
#include "toolkit/grid/KTGridCheckItem.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"

namespace {

BOOL GridKeyPressed(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// Puts the grid's input-source markers back when the key handler returns.
class GridKeyboardInput {
public:
    // Saving the old values makes nesting work: MoveCurrentCell sends WM_KEYDOWN from inside a key
    // handler, and the inner object puts back what the outer one had set.
    GridKeyboardInput(int& source, int& interaction) : m_source(source), m_interaction(interaction)
    {
        m_oldSource = source;
        m_oldInteraction = interaction;
        source = 2;
        interaction = 1;
    }
    ~GridKeyboardInput()
    {
        m_source = m_oldSource;
        m_interaction = m_oldInteraction;
    }
    GridKeyboardInput(const GridKeyboardInput&) = delete;
    GridKeyboardInput& operator=(const GridKeyboardInput&) = delete;

private:
    int& m_source;
    int& m_interaction;
    int m_oldSource = 0;
    int m_oldInteraction = 0;
};

}  // namespace

// ---- helpers of the table ----

int CKTGridCtrl::GetShownRowIndexFrom(int index, int count, BOOL down) const
{
    if (count <= 0 || index < 0) return index;
    if (m_bVirtualMode) return std::clamp(down ? index + count : index - count, 0, m_nVirtualRows);
    const RowList& rows = GetDisplayRows();
    POSITION p = rows.FindIndex(index);
    if (p == nullptr) return index;
    int at = index, lastShown = index, seen = 0;
    if (down) rows.GetNext(p); else rows.GetPrev(p);
    while (p != nullptr) {
        // GetNext and GetPrev return the row at p and then move p, so the index is stepped before
        // the row is tested and names that same row.
        at += down ? 1 : -1;
        const CKTGridRow* row = down ? rows.GetNext(p) : rows.GetPrev(p);
        if (!row->IsShown()) continue;
        lastShown = at;
        if (++seen == count) return at;
    }
    return lastShown;
}

BOOL CKTGridCtrl::IsSelectionKey(UINT ch) const
{
    const BOOL shift = GridKeyPressed(VK_SHIFT) && !m_bIgnoreShift;
    const BOOL ctrl = GridKeyPressed(VK_CONTROL) && !m_bIgnoreCtrl;
    return (ch == ' ' && (shift || ctrl)) || (ch == 41 && ctrl);
}

BOOL CKTGridCtrl::CanBeginInplaceEditOnChar(UINT ch, UINT /*repeat*/, UINT /*flags*/) const
{
    return !IsSelectionKey(ch) && ch != 27 && ch != 9;
}

BOOL CKTGridCtrl::IsEndEditKey(UINT key) const
{
    if (key == VK_RETURN) return !GridKeyPressed(VK_SHIFT) && !GridKeyPressed(VK_CONTROL);
    return key == VK_ESCAPE || key == VK_F4;
}

// Turns the reason an edit ended into the codes MoveCurrentCell takes; the first matching bit
// wins. Reason 0x21 gives 0x22, a step right that wraps to the next row, and 0x1021 gives 0x11, a
// step left that wraps to the row above. Reason 0x81 gives 8, a step right without wrapping. 0
// means no move.
DWORD CKTGridCtrl::GetNavigationAfterEdit(DWORD reason) const
{
    if (reason & 0x20) return (reason & 0x1000) ? 0x11 : 0x22;
    if (reason & 0x80) return 8;
    if (reason & 0x40) return 4;
    if (reason & 0x100) return 1;
    if (reason & 0x200) return 2;
    if (reason & 0x4000) return 0x400;
    if (reason & 0x8000) return 0x800;
    return 0;
}

BOOL CKTGridCtrl::MoveCurrentCell(DWORD code)
{
    if (GetCurrentItem() == nullptr) {
        // Without a current cell only moves that need no cell remain: 0x22 becomes 0x02, a step
        // down, and 0x11 becomes 0x01, a step up. A purely sideways code such as 0x04 becomes 0
        // and nothing moves.
        code &= 0xF03;
        if (code == 0) return FALSE;
    }
    // The moves are sent as ordinary key messages while the user may still hold Shift, as with
    // Shift+Tab. Ignoring both keys stops HandleKey from extending the selection. They are cleared
    // at the end, so a new early return in between would leave them set.
    m_bIgnoreShift = m_bIgnoreCtrl = TRUE;
    const CKTGridItemID before = m_idActive;
    auto send = [this](UINT key) { SendMessage(WM_KEYDOWN, key, 0); };
    if (code & (0x04 | 0x10))
        send(VK_LEFT);
    else if (code & (0x08 | 0x20))
        send(VK_RIGHT);
    else if (code & (0x01 | 0x100))
        send(VK_UP);
    else if (code & (0x02 | 0x200))
        send(VK_DOWN);
    // Leaving the first cell for the whole row is no move within the row.
    const BOOL ontoWholeRow = (code & 0x10) && before.m_nColumn >= 0 && m_idActive.m_nColumn < 0 &&
                              m_idActive.m_nRow == before.m_nRow;
    // Left either stayed put or ended on the whole row, so Up is sent. Only if that moved is 0x80
    // added, which selects the last displayed column below. From the first cell of row 3, code
    // 0x11 ends in the last cell of row 2.
    if ((m_idActive == before || ontoWholeRow) && (code & 0x10)) {
        const CKTGridItemID atRow = m_idActive;
        send(VK_UP);
        if (!(m_idActive == atRow)) code |= 0x80;
    }
    // The forward counterpart: when Right did not move, Down is tried, and only if that moved is
    // 0x40 added to go to the first column. On the last cell of the last row nothing changes and
    // the result is FALSE.
    if (m_idActive == before && (code & 0x20)) {
        send(VK_DOWN);
        if (!(m_idActive == before)) code |= 0x40;
    }
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    if (code & 0x40)
        SetCurSel(CKTGridItemID(m_idActive.m_nRow, columns.GetFirstDisplayedColumn()), 0x88, TRUE);
    else if (code & 0x80)
        SetCurSel(CKTGridItemID(m_idActive.m_nRow, columns.GetLastDisplayedColumn()), 0x88, TRUE);
    else if (code & 0x400)
        send(VK_HOME);
    else if (code & 0x800)
        send(VK_END);
    m_bIgnoreShift = m_bIgnoreCtrl = FALSE;
    return !(m_idActive == before);
}

// ---- key down ----

void CKTGridCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    GridKeyboardInput input(m_nInputSource, m_nInteraction);
    // The rows a key works on stay while it is handled, whatever it fetches.
    CKTGridCacheHold hold(m_Cache);
    // Escape cancels a header drag, a column resize or a selection in progress, and still goes on
    // to the base class, because HandleKey has no case for it.
    if (key == VK_ESCAPE) {
        if (m_nDraggedColumn >= 0) EndHeaderDrag(nullptr, FALSE);
        CancelColumnResize();
        if (m_bSelecting) {
            StopSelectTracking();
            m_bHeaderSelecting = m_bRowHeaderSelecting = FALSE;
            if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
        }
    }
    // Keys do not move the cell during a drag, resize or tracked selection. An empty m_lstRows
    // counts as an empty grid only outside virtual mode.
    if (m_nDraggedColumn >= 0 || m_bResizing || m_bSelecting || (m_lstRows.IsEmpty() && !m_bVirtualMode) ||
        !HandleKey(key)) {
        CKTWnd::OnKeyDown(key, repeat, flags);
    }
}

namespace {

// The start of a move: the moving end while Shift extends, else the current item.
CKTGridCtrl::KeyStart GridStartOf(CKTGridCtrl& grid, CKTGridItemID id, CKTGridRow* row, CKTGridItem* item)
{
    CKTGridCtrl::KeyStart start;
    start.id = id;
    // In virtual mode the row and item are fetched by id and the pointers passed in are not used.
    // A negative row id gives a start without a row.
    if (grid.IsVirtualMode()) {
        start.row = id.m_nRow >= 0 ? grid.GetVirtualRow(id.m_nRow) : nullptr;
        start.item = start.row != nullptr ? start.row->GetItem(id.m_nColumn) : nullptr;
    } else {
        start.row = row;
        start.item = item;
    }
    return start;
}

CRect GridStartRect(const CKTGridCtrl::KeyStart& start)
{
    // A merged cell counts with its full rectangle, so the next step starts beyond the whole
    // merge. If it spans y 40 to 100, Down probes at 102 and not in the merge's second row.
    if (start.item != nullptr && start.item->GetMergedCells() != nullptr) return start.item->GetMergedRect();
    if (start.item != nullptr) return start.item->GetRect();
    return start.row != nullptr ? start.row->GetRect() : CRect();
}

}  // namespace

BOOL CKTGridCtrl::HandleKey(UINT key)
{
    const BOOL shift = GridKeyPressed(VK_SHIFT) && !m_bIgnoreShift;
    const BOOL ctrl = GridKeyPressed(VK_CONTROL) && !m_bIgnoreCtrl;
    const BOOL extend = shift && !m_bSingleSel;
    CKTGridRow* current = GetCurrentRow();
    CKTGridItem* currentItem = GetCurrentItem();
    CKTGridCtrl::KeyStart start = extend && !m_idLastSel.IsNull()
                             ? GridStartOf(*this, m_idLastSel, m_pLastSelRow, m_pLastSelItem)
                             : GridStartOf(*this, m_idActive, m_pSelRow, m_pSelItem);
    if (start.row == nullptr && !m_bVirtualMode) start.row = current;
    switch (key) {
    case VK_TAB:
        // From a cell, Tab moves sideways and wraps between rows; with a whole row current it
        // moves by rows.
        if (current == nullptr || currentItem != nullptr)
            MoveCurrentCell(shift ? 0x11 : 0x22);
        else
            MoveCurrentCell(shift ? 0x100 : 0x200);
        return TRUE;
    case VK_RETURN:
        if (current != nullptr && current->IsGroup() && !IsRowInEditMode(current))
            ExpandRow(current, !current->IsExpanded());
        return TRUE;
    case VK_SPACE:
        return OnSpaceKey(current, currentItem, shift, ctrl);
    case VK_PRIOR:
    case VK_NEXT:
        KeyPage(start, key == VK_NEXT, extend);
        return TRUE;
    case VK_HOME:
    case VK_END:
        KeyHomeEnd(key == VK_END, shift, extend);
        return TRUE;
    case VK_LEFT:
    case VK_RIGHT:
        if (ctrl) return TRUE;
        KeyLeftRight(start, key == VK_RIGHT, extend);
        return TRUE;
    case VK_UP:
    case VK_DOWN:
        if (key == VK_DOWN && current != nullptr && GridKeyPressed(VK_MENU)) {
            if (currentItem != nullptr) currentItem->DoClickButton(CPoint(-1, -1));
            return TRUE;
        }
        KeyUpDown(start, key == VK_DOWN, extend);
        return TRUE;
    case 'A':
        // Control is read directly, so Ctrl+A works even while m_bIgnoreCtrl is set. A plain A, or
        // single selection, leaves the key unhandled.
        if (!(GridKeyPressed(VK_CONTROL) && !m_bSingleSel)) return FALSE;
        SetCurSel(m_idActive, 1, TRUE);
        return TRUE;
    case VK_ADD:
    case VK_SUBTRACT:
        // The comparison lets each key act in one direction only: plus needs a collapsed group,
        // minus an expanded one. In other cases the key is still taken.
        if (current != nullptr && current->IsGroup() && !IsRowInEditMode(current) &&
            current->IsExpanded() == (key == VK_SUBTRACT))
            ExpandRow(current, key == VK_ADD);
        return TRUE;
    case VK_F2:
        if (current != nullptr && current->IsEnabled()) {
            EnsureVisible(current, TRUE);
            SetBeginEditReason(0x400, FALSE, FALSE);
            if (EditItem(current, nullptr)) SetEditSel(GetEditSelFlags(GetCurrentItem(), 0x400));
        }
        // F2 is reported as unhandled even after the edit has started, so the base class sees it
        // as well.
        return FALSE;
    case VK_F4:
        if (current == nullptr || !current->IsEnabled()) return FALSE;
        EnsureVisible(current, TRUE);
        SetBeginEditReason(0x800, FALSE, FALSE);
        if (EditItem(current, nullptr)) {
            CKTGridItem* item = GetCurrentItem();
            if (item != nullptr && (item->GetFlags() & (CKTGridItem::kFlagList | CKTGridItem::kFlagBrowse)) != 0)
                item->DoClickButton(CPoint(-1, -1));
            SetEditSel(GetEditSelFlags(item, 0x40800));
        }
        return TRUE;
    default:
        return FALSE;
    }
}

void CKTGridCtrl::SelectByKey(CKTGridItemID id, BOOL extend, CKTGridItem* hint)
{
    // The hints are valid for this one selection only and are cleared afterwards, so that no later
    // SetCurSel picks up an item from an earlier key.
    m_pSelectItemHint = m_pClickedItem = hint;
    SetCurSel(id, extend ? 0x108 : 0x88, TRUE);
    m_pSelectItemHint = m_pClickedItem = nullptr;
}

CKTGridRow* CKTGridCtrl::MovingEndRow(BOOL extend)
{
    return extend ? GetRowById(m_idLastSel.m_nRow) : GetCurrentRow();
}

void CKTGridCtrl::SelectFirstRow()
{
    SetCurSel(CKTGridItemID(0, GetColumnsInfo().GetFirstDisplayedColumn()), 0x88, TRUE);
    OnVScroll(SB_TOP, 0, nullptr);
}

BOOL CKTGridCtrl::OnSpaceKey(CKTGridRow* current, CKTGridItem* currentItem, BOOL shift, BOOL ctrl)
{
    if (!m_bWholeRowSel && !m_bSingleSel && (shift || ctrl)) {
        if (shift && ctrl) {
            if (currentItem != nullptr) SetCurSel(m_idActive, 1, TRUE);
        } else if (!m_idLastSel.IsNull()) {
            SetCurSel(m_idLastSel, shift ? 0x10A : 0x10C, TRUE);
        }
        return TRUE;
    }
    if (m_bShowRowCheckBoxes && current != nullptr && current->IsEnabled() && current->HasCheckBox()) {
        // A current cell that is itself a check box is left to the item, so the row's own box does
        // not change. OnCharInput makes the same exception, and the two tests have to agree.
        if (currentItem != nullptr && currentItem->IsKindOf(RUNTIME_CLASS(CKTGridCheckItem))) return FALSE;
        OnRowCheckBoxClick(current);
        return TRUE;
    }
    return FALSE;
}

void CKTGridCtrl::KeyUpDown(CKTGridCtrl::KeyStart start, BOOL down, BOOL extend)
{
    if (GetCurrentRow() == nullptr || start.row == nullptr) {
        SelectFirstRow();
        return;
    }
    const CRect startRow = start.row->GetRect();
    // A row more than one row height outside the view is scrolled in first, because the target is
    // found by its position in the window. The start's rectangle is measured only after that
    // scroll.
    if (startRow.bottom < m_rectList.top - m_nRowHeight || startRow.top > m_rectList.bottom + m_nRowHeight) {
        EnsureVisible(start.row, TRUE);
        start = GridStartOf(*this, start.id, start.row, start.item);
    }
    const CRect rect = GridStartRect(start);
    // The probe lies two pixels beyond the edge: a cell from 20 to 40 gives y 42 for Down and 18
    // for Up.
    int y = down ? rect.bottom + 2 : rect.top - 2;
    const int x = rect.right - 1;
    int skippedId = -1;  // the last row stepped over
    CKTGridRow* target = nullptr;
    for (int guard = 0; guard < 100000; ++guard) {
        // The next row lies just beyond the edge of the view (a caption
        // stepped over, or one out of sight above or below): a line more
        // comes into view first, and the step is taken again from the row
        // it started from.
        if (ScrollPastSkippedRow(down, y)) {
            CKTGridRow* from = skippedId >= 0 ? GetRowById(skippedId) : nullptr;
            if (skippedId >= 0 && from == nullptr) return;
            const CRect rect = from != nullptr ? from->GetRect() : GridStartRect(start);
            y = down ? rect.bottom + 2 : rect.top - 2;
            continue;
        }
        // When the list is scrolled, a point inside the frozen area would hit a frozen row,
        // although the row above the start is hidden behind it. The row order is used here instead
        // of the position.
        if (!down && m_nFrozenRows > 0 && m_nVertScrollOffset > 0 && y >= m_rectFrozenRows.top &&
            y < m_rectFrozenRows.bottom) {
            target = GetRowById(std::max(0, GetShownRowIndexFrom(start.row->GetRowId(), 1, FALSE)));
        } else {
            CKTGridItemID hit;
            CKTGridItem* item = nullptr;
            target = HitTestRowItem(CPoint(x, y), hit, item, nullptr, TRUE);
        }
        // No row was hit, so the selection stays. Going up, the view still scrolls to its top,
        // which brings rows there that cannot have the focus into sight.
        if (target == nullptr) {
            if (!down) OnVScroll(SB_TOP, 0, nullptr);
            return;
        }
        if (target->CanBeFocused()) break;
        // A row that cannot have the focus is stepped over. Its id is kept so that it can be
        // measured again after a scroll, and the next probe starts beyond its far edge.
        skippedId = target->GetRowId();
        y = down ? target->GetRect().bottom + 2 : target->GetRect().top - 2;
    }
    if (target == nullptr) return;
    m_bKeyboardSelect = TRUE;
    SelectByKey(CKTGridItemID(target->GetRowId(), start.id.m_nColumn), extend, nullptr);
    m_bKeyboardSelect = FALSE;
    if (CKTGridRow* row = MovingEndRow(extend)) EnsureVisible(row, FALSE);
}

BOOL CKTGridCtrl::ScrollPastSkippedRow(BOOL down, int y)
{
    // Within one step beyond the rows area, a line more comes into view.
    const int step = std::max(1, m_nRowHeight);
    // With the rows area ending at 400 and rows 20 high, Down scrolls for y from 400 to 419, while
    // 420 is already too far.
    const BOOL near = down ? y >= m_rectList.bottom && y < m_rectList.bottom + step
                           : y < m_rectList.top && y >= m_rectList.top - step;
    if (!near) return FALSE;
    const int before = m_nVertScrollOffset;
    if (!down && before <= 0) return FALSE;
    OnVScroll(down ? SB_LINEDOWN : SB_LINEUP, 0, nullptr);
    // FALSE when the scroll had no effect, as at the end of the list; the caller then goes on to
    // its hit test instead of trying the same step forever.
    return m_nVertScrollOffset != before;
}

void CKTGridCtrl::KeyLeftRight(const CKTGridCtrl::KeyStart& start, BOOL right, BOOL extend)
{
    CKTGridRow* current = GetCurrentRow();
    if (current != nullptr && current->IsGroup()) {
        // A group row first uses Left to collapse and Right to expand. Only when there is nothing
        // to do, as with Left on a collapsed group, does the key move on.
        const BOOL collapse = !right && current->IsExpanded() && current->GetSubRowCount(FALSE) > 0;
        const BOOL expand = right && !current->IsExpanded();
        if (collapse || expand) {
            ExpandRow(current, expand);
            if (DoesColumnFollow()) EnsureVisibleColumn(-1, nullptr);
            return;
        }
    }
    if (m_bWholeRowSel) {
        // With whole-row selection there is no cell to step to, so Right acts as Down and Left as
        // Up.
        KeyUpDown(start, right, extend);
        return;
    }
    if (start.row == nullptr) return;
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    if (right && start.item == nullptr) {
        SelectByKey(CKTGridItemID(start.row->GetRowId(), columns.GetFirstDisplayedColumn()), extend, nullptr);
        EnsureVisible(start.row, FALSE);
        return;
    }
    int column = -1;
    CKTGridItem* hit = nullptr;
    CKTGridRow* row = nullptr;
    if (m_bVirtualMode) {
        // Virtual mode steps by display position, which can differ from the column index. Going
        // left from position 0, or right from the last one, leaves column at -1.
        const int position = columns.GetColumnPosition(start.id.m_nColumn);
        const int last = columns.GetColumnPosition(columns.GetLastDisplayedColumn());
        if (!right && position > 0) column = columns.GetDisplayedColumnAt(position - 1);
        if (right && position < last) column = columns.GetDisplayedColumnAt(position + 1);
        row = start.row;
        hit = column >= 0 ? row->GetItem(column) : nullptr;
    } else {
        const CRect rect = GridStartRect(start);
        const CPoint point(right ? rect.right + 2 : rect.left - 2, rect.bottom - 1);
        row = start.row->HitTest(point, column, hit);
    }
    // At the outer edge Right scrolls fully to the right. Left first scrolls back if the view is
    // scrolled, and only a further press selects the whole row with column -1. An extending
    // selection stays in the cells.
    if (row == nullptr || column < 0) {
        if (right) {
            OnHScroll(SB_RIGHT, 0, nullptr);
        } else if (row == nullptr || m_nHorzScrollOffset > 0) {
            OnHScroll(SB_LEFT, 0, nullptr);
        } else if (!extend) {
            SetCurSel(CKTGridItemID(row->GetRowId(), -1), 0x88, TRUE);
        }
        return;
    }
    SelectByKey(CKTGridItemID(row->GetRowId(), column), extend, m_bVirtualMode ? nullptr : hit);
    EnsureVisible(row, FALSE);
}

void CKTGridCtrl::KeyHomeEnd(BOOL end, BOOL shift, BOOL extend)
{
    int rowId = end ? GetVisibleRowCount(FALSE) - 1 : 0;
    CKTGridRow* row = GetRowById(rowId);
    // If the first or last row is hidden, the nearest shown one inward is taken: upwards from the
    // end, downwards from the start.
    if (row != nullptr && !IsRowShown(row)) {
        rowId = GetShownRowIndexFrom(rowId, 1, !end);
        row = GetRowById(rowId);
    }
    int column = m_idActive.m_nColumn;
    if (shift && !m_idLastSel.IsNull()) column = m_idLastSel.m_nColumn;
    if (GetCurrentItem() == nullptr && !(shift && !m_idLastSel.IsNull()))
        column = GetColumnsInfo().GetFirstDisplayedColumn();
    SelectByKey(CKTGridItemID(rowId, column), extend, nullptr);
    OnVScroll(end ? SB_BOTTOM : SB_TOP, 0, nullptr);
    if (DoesColumnFollow()) EnsureVisibleColumn(column, GetCurrentItem());
    CKTGridRow* landed = MovingEndRow(extend);
    // The outermost row may be one that cannot have the focus; a step inward is then sent as a
    // key, Up after End and Down after Home.
    if (landed != nullptr && !landed->CanBeFocused()) SendMessage(WM_KEYDOWN, end ? VK_UP : VK_DOWN, 0);
}

void CKTGridCtrl::KeyPage(const CKTGridCtrl::KeyStart& start, BOOL down, BOOL extend)
{
    // The page is the rows area while everything fits (no scrolling).
    const int page = m_nVertScrollPage > 0 ? m_nVertScrollPage : m_rectList.Height();
    if (page <= 0 || m_nRowHeight <= 0) return;
    if (GetCurrentRow() == nullptr || start.row == nullptr) {
        SelectFirstRow();
        return;
    }
    const CRect rect = start.row->GetRect();
    // The probe goes a page less one row away, but at least past the start row. With a page of
    // 200, rows 20 high and the start at 60 to 80, Down probes at 240 and Up at -100. With a page
    // of only 30, Down uses 81, not 70, and so still leaves the row.
    const CPoint point(rect.right - 1, down ? std::max<int>(rect.bottom + 1, rect.top + page - m_nRowHeight)
                                            : std::min<int>(rect.bottom + m_nRowHeight - page, rect.top - 1));
    CKTGridItemID hit;
    CKTGridItem* item = nullptr;
    CKTGridRow* target = HitTestRowItem(point, hit, item, nullptr, TRUE);
    int rowId = target != nullptr ? target->GetRowId() : -1;
    if (target == nullptr) {
        // No row lies at that point, so the target is counted instead: a page of 200 with rows 20
        // high means 10 shown rows from the start.
        const int onScreen = std::max(1, page / m_nRowHeight);
        rowId = GetShownRowIndexFrom(start.row->GetRowId(), onScreen, down);
        // Going down, the result is capped at the last row, because in virtual mode
        // GetShownRowIndexFrom can return the row count itself.
        rowId = down ? std::min(rowId, GetVisibleRowCount(FALSE) - 1) : std::max(rowId, 0);
    }
    if (rowId >= 0 || start.id.m_nColumn >= 0) SelectByKey(CKTGridItemID(rowId, start.id.m_nColumn), extend, nullptr);
    CKTGridRow* landed = MovingEndRow(extend);
    if (landed == nullptr) {
        OnVScroll(down ? SB_BOTTOM : SB_TOP, 0, nullptr);
        return;
    }
    EnsureVisible(landed, FALSE);
    if (!landed->CanBeFocused()) SendMessage(WM_KEYDOWN, down ? VK_UP : VK_DOWN, 0);
}

// ---- characters ----

LRESULT CKTGridCtrl::OnCharMessage(WPARAM wParam, LPARAM lParam)
{
    OnCharInput(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return 0;
}

void CKTGridCtrl::OnCharInput(UINT ch, UINT repeat, UINT flags)
{
    const CWeakWnd self(this);
    Default();
    // Default can run code that destroys the grid, so the weak reference is checked before any
    // member is used again.
    if (!self) return;
    if (m_nDraggedColumn >= 0 || m_bResizing || m_bSelecting || !CanBeginInplaceEditOnChar(ch, repeat, flags)) return;
    CKTGridCacheHold hold(m_Cache);
    CKTGridRow* row = GetCurrentRow();
    if (row == nullptr || !row->IsEnabled()) return;
    CKTGridItem* item = GetCurrentItem();
    // OnSpaceKey has already dealt with the row's check box on key down, so the character that
    // follows must not open an editor as well.
    if (ch == ' ' && m_bShowRowCheckBoxes && row->HasCheckBox() &&
        (item == nullptr || !item->IsKindOf(RUNTIME_CLASS(CKTGridCheckItem))))
        return;
    if (GridKeyPressed(VK_CONTROL)) return;
    EnsureVisible(row, TRUE);
    SetBeginEditReason(0x20000, FALSE, FALSE);
    if (!EditItem(row, nullptr)) return;
    SetEditSel(GetEditSelFlags(GetCurrentItem(), 0x20000));
    // If the row did not take the character and has no text editor, the edit just opened is ended
    // again.
    if (!row->OnEditStartChar(ch) && IsRowInEditMode(row) && row->GetInPlaceEdit() == nullptr) row->EndEdit();
}

// ---- keys of an open editor ----

BOOL CKTGridCtrl::OnEditKeyDown(CKTGridRow* row, MSG* msg)
{
    if (row == nullptr || msg == nullptr) return FALSE;
    const UINT key = static_cast<UINT>(msg->wParam);
    CKTGridItem* item = GetCurrentItem(row);
    if (item != nullptr && item->OnPopupKeyDown(key)) return TRUE;
    const BOOL endKey = IsEndEditKey(key);
    const BOOL shift = GridKeyPressed(VK_SHIFT), ctrl = GridKeyPressed(VK_CONTROL);
    // The grid takes the focus only after the edit has really ended. The flags argument decides
    // whether Shift and Ctrl are passed on with the reason.
    auto endWithSaving = [&](DWORD reason, BOOL flags) {
        SetEndEditReason(reason, flags && shift, flags && ctrl);
        if (!EndEditItem(TRUE)) {
            // The value was refused: the editor stays open and keeps the keys.
            ::MessageBeep(static_cast<UINT>(-1));
            if (CWnd* editor = row->GetInPlaceEdit()) editor->SetFocus();
            return;
        }
        SetFocus();
    };
    switch (key) {
    case VK_RETURN:
        // Shift+Enter and Ctrl+Enter belong to the editor (a new line).
        if (!endKey) return FALSE;
        // With the list open, Enter takes the choice and keeps the edit open; a second Enter then
        // ends it.
        if (CWnd* combo = row->GetInPlaceCombo(); combo != nullptr && combo->SendMessage(CB_GETDROPPEDSTATE) != 0) {
            row->OnSelectCombo();
            SetEditSel(GetEditSelFlags(item, 0x80000));
            if (CWnd* editor = row->GetInPlaceEdit()) editor->SetFocus();
            return TRUE;
        }
        endWithSaving(0x11, TRUE);
        return TRUE;
    case VK_ESCAPE:
        if (endKey) {
            // Escape ends the edit with FALSE instead of TRUE, so the value is not saved, and the
            // grid takes the focus whatever the result.
            SetEndEditReason(0x402, shift, ctrl);
            EndEditItem(FALSE);
            SetFocus();
        }
        return TRUE;
    case VK_F4:
        if (!endKey || !row->IsEnabled()) break;
        if (item == nullptr || (item->GetFlags() & (CKTGridItem::kFlagList | CKTGridItem::kFlagBrowse)) == 0) return TRUE;
        // An open list leaves F4 to the editor, while an item without a list or browse button
        // swallowed the key above.
        if (item->IsDroppedDown()) return FALSE;
        item->DoClickButton(CPoint(-1, -1));
        return TRUE;
    case VK_TAB: case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT: case VK_HOME: case VK_END: {
        if (!endKey) break;
        if ((key == VK_UP || key == VK_DOWN) && item != nullptr && item->IsDroppedDown()) break;
        const DWORD reason = key == VK_TAB ? 0x21 : key == VK_UP ? 0x101 : key == VK_DOWN ? 0x201 : key == VK_LEFT ? 0x41
                           : key == VK_RIGHT ? 0x81 : key == VK_HOME ? 0x4001 : 0x8001;
        endWithSaving(reason, key == VK_TAB);
        return TRUE;
    }
    default:
        break;
    }
    if (row->m_bStandardEditKeys && !(item != nullptr && item->IsListOnly() && !item->IsDroppedDown()))
        return IsEditorClipboardKey(key);
    row->OnEditStartChar(key);
    return TRUE;
}

BOOL CKTGridCtrl::IsEditorClipboardKey(UINT key)
{
    CKTGridItem* item = GetCurrentItem();
    CWnd* editor = item != nullptr ? item->GetInPlaceWnd() : nullptr;
    if (editor == nullptr || editor->GetSafeHwnd() == nullptr) return FALSE;
    const BOOL ctrl = GridKeyPressed(VK_CONTROL), shift = GridKeyPressed(VK_SHIFT);
    // Windows reports AltGr as Ctrl plus right Alt, so with right Alt down the key is not taken
    // for a plain Ctrl combination in the test below.
    const BOOL rightAltUp = !GridKeyPressed(VK_RMENU);
    if (m_bIgnoreCtrl && ctrl && rightAltUp &&
        (key == VK_INSERT || key == 'A' || key == 'C' || key == 'V' || key == 'X' || key == 'Y' || key == 'Z'))
        return FALSE;
    if (m_bIgnoreShift && shift && (key == VK_INSERT || key == VK_DELETE)) return FALSE;
    if (key == VK_DELETE && !shift && !ctrl) {
        // Without a selection Delete removes the next character: the editor's own key.
        DWORD start = 0, end = 0;
        editor->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        if (start == end) return FALSE;
    }
    // A read-only or disabled item passes FALSE here, which tells the helper that the text may not
    // be changed.
    return CKTGlobalUtils::ProcessEditClipboardKeys(editor->GetSafeHwnd(), key, !item->IsReadOnly() && item->IsEnabled());
}
