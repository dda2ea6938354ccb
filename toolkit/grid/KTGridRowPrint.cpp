// Printing a row's own text and its items on the current page, and the
// spill of a cell's text into empty neighbours while printing.
#include <algorithm>

#include "toolkit/grid/KTGridColumnsInfo.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridRow.h"

// Prints one grid row in two separate passes, the row's own text and its items, and lets a long
// cell text run into empty neighbours. PrintItems brackets its loop with two CalcPrintOverflow
// calls: the first leaves marks in the items' extras, the second wipes them. Between the two, the
// loop reads the marks to widen a spilling cell or skip a covered one. Without a grid, nothing is
// drawn.
void CKTGridRow::PrintName(CDC* dc, CRect rect)
{
    // A row with items shows its name only if it is a generated group.
    if (HasItems() && !(IsGroup() && (m_dwFlags & kFlagGeneratedGroup) != 0)) return;
    CString name;
    GetName(name);
    PrintNameText(dc, rect, name);
}

void CKTGridRow::PrintNameText(CDC* dc, CRect rect, const CString& text)
{
    CKTGridCtrl* grid = m_pWndList;
    if (grid == nullptr) return;
    // The indent comes off both sides before clipping, so the text cannot run into the margins.
    rect.DeflateRect(grid->GetPrintTextIndent(), 0);
    CRect clip;
    if (!clip.IntersectRect(rect, grid->m_rectPrintClip)) return;
    TEXTMETRIC metrics = {};
    ::GetTextMetrics(dc->m_hAttribDC != nullptr ? dc->m_hAttribDC : dc->GetSafeHdc(), &metrics);
    // Centres the text, then lowers it by half the descent: height 100, descent 10 and text height
    // 40 give top + 35.
    const int y = rect.top + (metrics.tmDescent + rect.Height() - dc->GetTextExtent(text).cy) / 2;
    const COLORREF old = dc->SetTextColor(grid->GetPrintColor(9));
    dc->ExtTextOut(rect.left, y, ETO_CLIPPED, clip, text, nullptr);
    dc->SetTextColor(old);
}

void CKTGridRow::PrintItems(CDC* dc, CRect /*rect*/)
{
    CKTGridCtrl* grid = m_pWndList;
    if (grid == nullptr) return;
    if (IsGroup() && (m_dwFlags & kFlagGeneratedGroup) != 0 && GetItemCount() == 1) return;
    CalcPrintOverflow(dc, FALSE);
    const CKTGridColumnsInfo& columns = grid->GetColumnsInfo();
    const int count = columns.GetColumnCount(TRUE);
    for (int position = 0; position < count && position <= grid->m_printPage.nLastColumn; ++position) {
        if (position < grid->m_printPage.nFirstColumn) continue;
        CKTGridItem* item = GetItem(columns.GetDisplayedColumnAt(position));
        if (item == nullptr) break;
        // A negative mark means a neighbour's text runs over this cell, so drawing it would paint
        // over that text.
        if (item->GetOverflowRight() < 0 || item->GetOverflowLeft() < 0) continue;
        CRect cell = item->GetRect();
        // Zero leaves the item's own edge; a positive value is the edge the spill reached.
        if (item->GetOverflowRight() >= 1) cell.right = item->GetOverflowRight();
        if (item->GetOverflowLeft() >= 1) cell.left = item->GetOverflowLeft();
        if (cell.IsRectEmpty()) continue;
        if (item->GetMergedCells() != nullptr) {
            grid->AddPendingMergedItem(item);
            continue;
        }
        item->PrintValue(dc, cell);
        item->PrintBorders(dc, cell);
    }
    // The marks hold for this print pass only and must not stay in the items.
    CalcPrintOverflow(dc, TRUE);
}

namespace {

// A neighbour the text may spill into: an item that may overflow itself,
// shows nothing and is not yet covered or spilling.
BOOL TakesSpill(CKTGridItem* item)
{
    return item != nullptr && item->CanOverflow() && !item->IsOverflowed() && item->GetLabel().IsEmpty();
}

}  // namespace

// Widens each item whose text does not fit over adjoining empty items. It works in display order,
// so an earlier item claims a shared empty neighbour first.
void CKTGridRow::CalcPrintOverflow(CDC* dc, BOOL reset)
{
    CKTGridCtrl* grid = m_pWndList;
    if (grid == nullptr || !grid->IsTextOverflow()) return;
    // Marks of an earlier pass go first, also in hidden columns, because leftovers would decide
    // which items count as free.
    for (INT_PTR i = 0; i < m_arrRowItems.GetSize(); ++i) {
        if (CKTGridItem* item = m_arrRowItems[i]) {
            item->SetExtra(&CKTGridItemExtras::m_nCustomRight, 0);
            item->SetExtra(&CKTGridItemExtras::m_nCustomLeft, 0);
        }
    }
    if (reset) return;
    const CKTGridColumnsInfo& columns = grid->GetColumnsInfo();
    const int count = columns.GetColumnCount(TRUE);
    const int frozen = std::max(0, columns.GetFrozenColumnCount());
    auto at = [&](int position) {
        return position >= 0 && position < count ? GetItem(columns.GetDisplayedColumnAt(position)) : nullptr;
    };
    // Every length in printer units, the text's margins as its label.
    const int indent = grid->GetPrintTextIndent();
    for (int k = 0; k < count; ++k) {
        CKTGridItem* item = at(k);
        // Frozen columns do not spill, and the left search below stops at them, so no text enters
        // them from the scrolling part.
        if (item == nullptr || item->IsOverflowed() || !item->CanOverflow() || k < frozen) continue;
        const CString label = item->GetLabel();
        int need = dc->GetTextExtent(label).cx + 2 * indent;
        if (item->GetStateIcon() >= 0) need += grid->GetPrintStateIconWidth();
        int left = item->GetRect().left, right = item->GetRect().right;
        if (right - left >= need) continue;
        const int align = item->GetAlignment();
        // Alignment 0 grows right, 1 left, 2 both ways; with any other value the loop below does
        // not start.
        BOOL growRight = align == 0 || align == 2, growLeft = align == 1 || align == 2;
        int nextRight = k + 1, nextLeft = k - 1;
        // Each pass takes a neighbour or gives up a direction, so the loop ends. With alignment 2,
        // a cell 100 to 150 needing 120 and free neighbours 50 wide, right becomes 200, then left
        // becomes 50.
        while (right - left < need && (growRight || growLeft)) {
            if (growRight) {
                CKTGridItem* next = at(nextRight);
                if (TakesSpill(next)) {
                    right = next->GetRect().right;
                    next->SetExtra(&CKTGridItemExtras::m_nCustomRight, -1);
                    ++nextRight;
                } else {
                    growRight = FALSE;
                }
            }
            if (right - left >= need || !growLeft) continue;
            CKTGridItem* previous = nextLeft >= frozen ? at(nextLeft) : nullptr;
            if (TakesSpill(previous)) {
                left = previous->GetRect().left;
                previous->SetExtra(&CKTGridItemExtras::m_nCustomLeft, -1);
                --nextLeft;
            } else {
                growLeft = FALSE;
            }
        }
        if (right != item->GetRect().right) item->SetExtra(&CKTGridItemExtras::m_nCustomRight, right);
        if (left != item->GetRect().left) item->SetExtra(&CKTGridItemExtras::m_nCustomLeft, left);
    }
}
