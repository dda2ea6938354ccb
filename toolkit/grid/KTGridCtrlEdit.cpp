// The grid's current item, where in-place editing starts and ends from the
// grid's side, where the caret goes, scrolling a row and a column into
// view, the option setters that end an edit first, and the begin and end
// notifications of an edit.
#include <algorithm>
#include <memory>

#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridMessages.h"
#include "toolkit/grid/KTGridRow.h"

// ---- the current row and item ----

CKTGridRow* CKTGridCtrl::GetCurrentRow()
{
    // In virtual mode the active cell is kept as a position, not as pointers, so the row is looked
    // up by number; a negative row number means there is no current row.
    if (m_bVirtualMode) return m_idActive.m_nRow >= 0 ? GetVirtualRow(m_idActive.m_nRow) : nullptr;
    // Inside a merged block the row of the main cell wins over m_pSelRow, so an edit begun on a
    // covered cell works on the row that holds the block's content.
    if (m_pSelItem != nullptr && m_pSelItem->GetMergedCells() != nullptr) {
        CKTGridItem* main = m_pSelItem->GetMergedMainItem();
        if (main != nullptr) return main->GetParentRow();
    }
    if (m_pSelRow != nullptr) return m_pSelRow;
    return m_pSelItem != nullptr ? m_pSelItem->GetParentRow() : nullptr;
}

CKTGridItem* CKTGridCtrl::GetCurrentItem(CKTGridRow* row)
{
    // Only virtual mode uses the row argument, with null meaning the current row. The column is
    // checked against the row's item count, so an active column beyond its end gives null.
    if (m_bVirtualMode) {
        if (row == nullptr) row = GetCurrentRow();
        if (row == nullptr || m_idActive.m_nColumn < 0 || m_idActive.m_nColumn >= row->GetItemCount()) return nullptr;
        return row->GetItem(m_idActive.m_nColumn);
    }
    if (m_pSelItem == nullptr || m_pSelItem->GetMergedCells() == nullptr) return m_pSelItem;
    CKTGridItem* main = m_pSelItem->GetMergedMainItem();
    // A merged cell without a main item stands for itself.
    return main != nullptr ? main : m_pSelItem;
}

CKTGridRow* CKTGridCtrl::GetCurrentItemId(CKTGridItemID& id)
{
    // The active position is the default answer. It is replaced only for a merged block, where the
    // id must name the main cell to agree with the row returned.
    id = m_idActive;
    if (m_bVirtualMode) return m_idActive.m_nRow >= 0 ? GetVirtualRow(m_idActive.m_nRow) : nullptr;
    if (m_pSelItem != nullptr && m_pSelItem->GetMergedCells() != nullptr) {
        if (CKTGridItem* main = m_pSelItem->GetMergedMainItem()) {
            id = main->GetGridItemID();
            return main->GetParentRow();
        }
    }
    if (m_pSelRow != nullptr) return m_pSelRow;
    return m_pSelItem != nullptr ? m_pSelItem->GetParentRow() : nullptr;
}

CWnd* CKTGridCtrl::GetInPlaceSpinWnd() const
{
    // GetCurrentRow is not const, so the cast is needed to call it from this const getter.
    CKTGridRow* row = const_cast<CKTGridCtrl*>(this)->GetCurrentRow();
    return row != nullptr ? row->GetInPlaceSpin() : nullptr;
}

// ---- starting and ending ----

BOOL CKTGridCtrl::BeginEditByClick(CKTGridItem* item, UINT message, CPoint point, BOOL itemChanged, BOOL onButton)
{
    CKTGridRow* row = GetCurrentRow();
    if (row == nullptr || item == nullptr) return FALSE;
    // A click that has just moved the current item only selects, unless BeginsEditOnFirstClick
    // says otherwise; a click on the item that was already current starts the edit.
    if (IsEditable() && !item->IsReadOnly() && (!itemChanged || BeginsEditOnFirstClick())) {
        // The reason goes in before EditItem, because OnBeginInplaceEdit copies
        // m_dwBeginEditReason into the record the owner gets.
        SetBeginEditReason(0x8000, FALSE, FALSE);
        EditItem(row, &point);
        SetEditSel(GetEditSelFlags(item, 0x8000));
    }
    if (!onButton) return item->OnClickValue(message, point);
    // EditItem captures the mouse for the grid. The capture is given up here, before the button
    // handler runs, so that the grid does not keep the mouse from whatever the button opens.
    if (IsRowInEditMode(row) && GetSafeHwnd() != nullptr && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    item->OnClickButton(point);
    return TRUE;
}

DWORD CKTGridCtrl::GetEditSelFlags(CKTGridItem* /*item*/, DWORD reason) const
{
    // Reasons with bit 0x10 or 0x80000 select the whole text: 0x80010 gives 4. The click reason
    // 0x8000 has neither bit, so it gives 0 and SetEditSel leaves caret and selection as they are.
    return (reason & (0x10 | 0x80000)) != 0 ? 4 : 0;
}

CWnd* CKTGridCtrl::SetEditSel(DWORD flags)
{
    CKTGridRow* row = GetCurrentRow();
    CWnd* editor = row != nullptr ? row->GetInPlaceEdit() : nullptr;
    // EM_SETSEL is a message of edit controls, so an editor of another class is returned
    // untouched, whatever the flags.
    if (editor == nullptr || editor->GetSafeHwnd() == nullptr || !editor->IsKindOf(RUNTIME_CLASS(CEdit))) return editor;
    // One flag takes effect, tested in the order 4 (select all), 1 (caret at the start), 2 (caret
    // at the end); flags of 5 therefore select all.
    if (flags & 4) {
        editor->SendMessage(EM_SETSEL, 0, -1);
    } else if (flags & 1) {
        editor->SendMessage(EM_SETSEL, 0, 0);
    } else if (flags & 2) {
        const int length = editor->GetWindowTextLength();
        editor->SendMessage(EM_SETSEL, static_cast<WPARAM>(length), length);
    }
    return editor;
}

BOOL CKTGridCtrl::EditItem(CKTGridRow* row, const CPoint* point)
{
    m_bClickDelay = FALSE;
    // The running edit has to end with its value accepted first. If the value is refused, the old
    // editor stays open and no new edit starts.
    if (!EndEditItem(TRUE)) return FALSE;
    if (row == nullptr) return FALSE;
    if (row->IsGroup() && !row->CanEditGroupItems()) return FALSE;
    if (!row->BeginEdit(point)) return FALSE;
    RedrawRow(row);
    // BeginEdit can succeed without leaving the row in edit mode, so this is checked again. With
    // the capture the grid also receives mouse clicks made outside its window; EndEditItem
    // releases it.
    if (GetSafeHwnd() != nullptr && IsRowInEditMode(row)) SetCapture();
    return TRUE;
}

BOOL CKTGridCtrl::EndEditItem(BOOL accept)
{
    CKTGridRow* row = GetCurrentRow();
    // With no edit running there is nothing to refuse, so callers may call this freely and go on
    // when it returns TRUE.
    if (row == nullptr || !IsRowInEditMode(row)) return TRUE;
    // Validation comes first, and OnUpdateValue runs only when it passes. Neither runs when the
    // edit is cancelled, so a cancel cannot be refused by a bad value.
    if (accept && (!ValidateRowEdit(row) || !row->OnUpdateValue())) {
        row->SetEditFailed();
        m_bClickDelay = FALSE;
        m_dwEndEditReason = 0;  // the edit goes on; its end is told when it comes
        return FALSE;
    }
    // The flag is lowered only while EndEdit runs and is raised again whatever the result; left
    // FALSE, it would make the next accepted edit look like a cancelled one.
    if (!accept) m_bAcceptValue = FALSE;
    const BOOL ended = row->EndEdit();
    m_bAcceptValue = TRUE;
    if (!ended) {
        m_bClickDelay = FALSE;
        return FALSE;
    }
    // Only the grid's own capture is released; one that another window has taken meanwhile is left
    // alone.
    if (GetSafeHwnd() != nullptr && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    RedrawRow(row);
    return TRUE;
}

void CKTGridCtrl::OnComboSelEndOk()
{
    if (CKTGridRow* row = GetCurrentRow()) row->OnSelectCombo();
}

// ---- scrolling into view ----

void CKTGridCtrl::EnsureVisible(CKTGridRow* row, BOOL expandParents)
{
    if (row == nullptr || m_nRowHeight <= 0 || GetSafeHwnd() == nullptr) return;
    if (expandParents) {
        // Ancestors are expanded before the row's rectangle is read below, since a row under a
        // collapsed parent has no place in the list yet.
        for (CKTGridRow* parent = row->GetParent(); parent != nullptr; parent = parent->GetParent())
            if (!parent->IsExpanded()) ExpandRow(parent, TRUE);
    }
    // The limit is the upper edge of the room a row can use. A row that is not frozen must come to
    // rest below the frozen rows, or they would cover it.
    int limit = m_rectList.top;
    if (m_nFrozenRows > 0 && !m_rectFrozenRows.IsRectEmpty() && row->GetRowId() >= m_nFrozenRows)
        limit = m_rectFrozenRows.bottom;
    const CRect rect = row->GetRect();
    CKTGridItem* current = GetCurrentItem();
    const BOOL frozen = m_nFrozenRows > 0 && row->GetRowId() < m_nFrozenRows;
    // Frozen rows do not scroll, and an empty rectangle gives nothing to measure. One pixel of
    // overlap at the top is tolerated.
    if (!frozen && !rect.IsRectEmpty() && (rect.top < limit - 1 || rect.bottom > m_rectList.bottom)) {
        // With a list from 20 to 220, a row at 230 to 250 gives 250 - 220 = 30 and ends at the
        // bottom edge; a row at 0 to 20 gives 0 - 20 = -20 and ends at the top.
        const int delta = rect.bottom > m_rectList.bottom && rect.top >= limit ? rect.bottom - m_rectList.bottom
                                                                              : rect.top - limit;
        // The current item moves with the scroll, so both its old and its new rectangle are marked
        // for painting.
        if (current != nullptr) InvalidateRect(current->GetRect());
        OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(std::max(0, m_nVertScrollOffset + delta)), nullptr);
        if (current != nullptr) InvalidateRect(current->GetRect());
    }
    CKTGridItem* item = nullptr;
    if (m_bVirtualMode) {
        // The item selected last is preferred to the active one, so the view follows the moving
        // end of a selection.
        const CKTGridItemID id = !m_idLastSel.IsNull() ? m_idLastSel : m_idActive;
        CKTGridRow* idRow = id.m_nRow >= 0 ? GetVirtualRow(id.m_nRow) : nullptr;
        item = idRow != nullptr ? idRow->GetItem(id.m_nColumn) : nullptr;
    } else {
        item = m_pLastSelItem != nullptr ? m_pLastSelItem : current;
    }
    // A single cell is brought into view sideways only when whole rows are not selected; otherwise
    // the column is followed only if DoesColumnFollow allows it.
    if (item != nullptr && !m_bWholeRowSel) {
        CRect extent = item->GetRect();
        if (EnsureColumnVisible(item->GetColumnId(), extent, item)) item->Redraw();
    } else if (DoesColumnFollow()) {
        EnsureVisibleColumn(item != nullptr ? item->GetColumnId() : -1, item);
    }
}

BOOL CKTGridCtrl::EnsureColumnVisible(int column, CRect& extent, CKTGridItem* item)
{
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    int areaLeft = m_rectList.left;
    // Once the list is scrolled sideways, frozen columns cover its left part, so the room for
    // other columns starts after them.
    if (m_nHorzScrollOffset > 0 && columns.GetFrozenColumnCount() > 0 && !columns.IsColumnFrozen(column))
        areaLeft += columns.GetFrozenWidth();
    BOOL currentRowCase = FALSE;
    if (item != nullptr) {
        CKTGridRow* row = item->GetParentRow();
        if (column == columns.GetFirstDisplayedColumn() && !item->GetRect().IsRectEmpty() && row != nullptr) {
            const int box = m_nBoxSize + ScaleForWindow(1);
            // In the first displayed column the boxes left of the cell should show too. With a box
            // of 9 and a scaled pixel of 1, a row with both boxes widens the extent by 20.
            extent.left = item->GetRect().left - (row->HasExpandBox() ? box : 0) - (row->HasCheckBox() ? box : 0);
        }
    } else if (!m_bVirtualMode) {
        if (CKTGridRow* row = GetCurrentRow()) {
            extent.left = std::max<int>(extent.left, row->GetRect().left + GetRowIndent(row));
            currentRowCase = TRUE;
        }
    }
    const BOOL leftOut = extent.left < areaLeft - 1;
    const BOOL rightOut = extent.right > m_rectList.right;
    if (!leftOut && !rightOut) return FALSE;
    // A column that sticks out on both sides already fills the area, so scrolling would gain
    // nothing; the current row's indented extent is the exception.
    if (leftOut && rightOut && !currentRowCase) return FALSE;
    int delta = 0;
    const int areaWidth = m_rectList.right - areaLeft;
    // Too wide to fit, so the edge where the text sits is shown. For an area 0 to 100 and an
    // extent 50 to 250, alignment 1 scrolls by 150, alignment 2 by 100 and any other by 50.
    if (extent.Width() > areaWidth) {
        switch (columns.GetColumnDataAlign(column)) {
        case 1: delta = extent.right - m_rectList.right; break;
        case 2: delta = extent.CenterPoint().x - (areaLeft + areaWidth / 2); break;
        default: delta = extent.left - areaLeft; break;
        }
    } else {
        delta = leftOut ? extent.left - areaLeft : extent.right - m_rectList.right;
    }
    if (delta == 0) return FALSE;
    // The offset is cut at 0 before the cast, as a negative value would become a huge unsigned
    // position.
    OnHScroll(SB_THUMBPOSITION, static_cast<UINT>(std::max(0, m_nHorzScrollOffset + delta)), nullptr);
    return TRUE;
}

void CKTGridCtrl::EnsureVisibleColumn(int column, CKTGridItem* item)
{
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    // A negative column asks for the first displayed one; if that is negative too, no column is
    // displayed.
    if (column < 0) column = columns.GetFirstDisplayedColumn();
    if (column < 0) return;
    CRect extent;
    columns.GetColumnRect(column, extent);
    if (extent.IsRectEmpty()) return;
    EnsureColumnVisible(column, extent, item);
}

// ---- option setters ----

void CKTGridCtrl::SetHeaderFlags(BOOL header, DWORD flags)
{
    EndEditItem(FALSE);
    m_bHeader = header;
    // The value -777 has bits 0x1 and 0x4 set and 0x8 clear, so neither of the two adjustments
    // below acts on it.
    m_dwHeaderFlags = flags == static_cast<DWORD>(-1) ? static_cast<DWORD>(-777) : flags;
    if ((m_dwHeaderFlags & 0x4) != 0 && (m_dwHeaderFlags & 0x1) == 0) m_bHeaderDragDrop = FALSE;
    // Bits 0x4 and 0x8 exclude each other and 0x4 wins: 0xC is stored as 0x4.
    if ((m_dwHeaderFlags & 0xC) == 0xC) m_dwHeaderFlags &= ~0x8u;
    AdjustLayout();
}

void CKTGridCtrl::SetLayoutFlag(BOOL value)
{
    // An open editor is cancelled before the layout moves the cells under it.
    EndEditItem(FALSE);
    m_bLayoutFlag = value;
    AdjustLayout();
}

void CKTGridCtrl::SetColumnModelFlag(BOOL value)
{
    GetColumnsInfo().SetStretchMode(value);
    AdjustLayout();
}

void CKTGridCtrl::SetScrollBarsThemed(BOOL themed)
{
    for (CKTScrollBar* bar : {&m_wndScrollVert, &m_wndScrollHorz}) {
        bar->m_nStyle = themed ? CKTScrollBar::kStyleLook : CKTScrollBar::kStyleSystem;
        // The style is stored even for a bar without a window; only the repaint needs one.
        if (bar->GetSafeHwnd() != nullptr) bar->Invalidate();
    }
}

// ---- begin and end notifications ----

LRESULT CKTGridCtrl::OnBeginInplaceEdit(CKTGridItem* item)
{
    // One shared record serves the begin notification. That is enough here because the owner is
    // called directly and its answer is returned to the caller. A missing item or row is told as
    // -1.
    m_ItemInfo.pItem = item;
    m_ItemInfo.nRow = item != nullptr && item->GetParentRow() != nullptr ? item->GetParentRow()->GetRowId() : -1;
    m_ItemInfo.nCol = item != nullptr ? item->GetColumnId() : -1;
    m_ItemInfo.dwResultCode = m_dwBeginEditReason;
    const WPARAM id = GetSafeHwnd() != nullptr ? static_cast<WPARAM>(GetDlgCtrlID()) : 0;
    return NotifyOwner(VIVI_GRID_ITEM_BEGININPLACEEDIT, id, reinterpret_cast<LPARAM>(&m_ItemInfo));
}

void CKTGridCtrl::OnEndInplaceEdit(CKTGridItem* item)
{
    m_ItemInfo.pItem = item;
    m_ItemInfo.nRow = item != nullptr && item->GetParentRow() != nullptr ? item->GetParentRow()->GetRowId() : -1;
    m_ItemInfo.nCol = item != nullptr ? item->GetColumnId() : -1;
    m_ItemInfo.dwResultCode = m_dwEndEditReason;
    // Both reasons are cleared once copied, even without a window, so that the next edit does not
    // report an old one.
    m_dwBeginEditReason = m_dwEndEditReason = 0;
    if (GetSafeHwnd() == nullptr) return;
    // The owner reads a record of its own when the grid handles its posted
    // copy; one edit beginning at once cannot change what it reads.
    auto record = std::make_unique<DAVI_GRID_ITEM_INFO>(m_ItemInfo);
    DAVI_GRID_ITEM_INFO* posted = record.get();
    // The list owns the record while the posted message carries only its address. If posting
    // fails, no message will come to claim it, so it is taken off again.
    m_pendingEndEdits.push_back(std::move(record));
    if (!PostMessage(kDeliverEndEditMessage, 0, reinterpret_cast<LPARAM>(posted))) m_pendingEndEdits.pop_back();
}

LRESULT CKTGridCtrl::OnDeliverEndEdit(WPARAM /*wParam*/, LPARAM lParam)
{
    // The parameter is only compared with the addresses in the list and not dereferenced, so a
    // message that matches no waiting record is ignored.
    auto found = std::find_if(m_pendingEndEdits.begin(), m_pendingEndEdits.end(),
                              [lParam](const auto& r) { return reinterpret_cast<LPARAM>(r.get()) == lParam; });
    if (found == m_pendingEndEdits.end()) return 0;
    // The record leaves the list before the owner is told, because the owner may end another edit
    // meanwhile and change the list. The local pointer keeps it alive until the call returns.
    std::unique_ptr<DAVI_GRID_ITEM_INFO> record = std::move(*found);
    m_pendingEndEdits.erase(found);
    NotifyOwner(VIVI_GRID_ITEM_ENDINPLACEEDIT, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(record.get()));
    return 0;
}
