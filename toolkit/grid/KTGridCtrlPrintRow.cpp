// Printing one row of the grid (its indent area, the background of rows
// without items, the expand box, the row's text and its items) and the
// merged blocks met on a page, each printed once over its whole rectangle.
#include <algorithm>

#include "toolkit/grid/KTGridColumnsInfo.h"
#include "toolkit/grid/KTGridCtrl.h"
#include "toolkit/grid/KTGridItem.h"
#include "toolkit/grid/KTGridMergedCells.h"
#include "toolkit/grid/KTGridRow.h"

namespace {

// The rectangle is a copy, so normalizing it leaves the caller's alone. Crossed edges are swapped
// first because an intersection needs left before right, and nothing is drawn when no part lies
// inside the clip.
void FillClipped(CDC* dc, CRect rect, const CRect& clip, COLORREF color)
{
    rect.NormalizeRect();
    if (!rect.IntersectRect(rect, clip)) return;
    CBrush brush(color);
    dc->FillRect(rect, &brush);
}

}  // namespace

// FALSE means the row starts at or below the bottom of the print area. TRUE covers printed rows as
// well as those passed over: empty ones and ones that end above the area. A row that starts above
// the bottom edge and runs past it is still printed.
BOOL CKTGridCtrl::PrintRow(CDC* printDC, CPrintInfo* /*info*/, CKTGridRow* row)
{
    const CRect r = row->GetRect();
    if (r.IsRectEmpty()) return TRUE;
    if (r.top >= m_rectPrintList.bottom) return FALSE;
    if (r.bottom < m_rectPrintList.top) return TRUE;
    const int sy = m_nPrintRatioY;
    // The indent band ends where the row's cells start: the same scale as the row's layout.
    const int dpi = printDC->GetDeviceCaps(LOGPIXELSX);
    // MulDiv rounds to the nearest unit: 20 at a window dpi of 96 becomes 125 on a 600 dpi
    // printer.
    auto toPrinter = [&](int value) { return ::MulDiv(value, dpi, GetWindowDpi()); };
    const int indent = toPrinter(GetRowIndent(row));
    CRect area(r.left, r.top + sy, r.left + toPrinter(GetExtraLeftOffset()) + indent, r.bottom + sy);
    const CKTGridColumnsInfo& columns = GetColumnsInfo();
    if (columns.GetColumnCount(TRUE) > 0) {
        const int first = columns.GetDisplayedColumnAt(0);
        // A deep indent must not colour past the first column. At equal resolutions, with an extra
        // offset of 4, an indent of 60, a first column of 30 and a group indent of 16, the area
        // ends at 50 instead of 64.
        area.right = std::min(area.right, r.left + toPrinter(columns.GetColumnWidth(first)) +
                                              toPrinter(GetGroupIndent() + GetExtraLeftOffset()));
    }
    FillClipped(printDC, area, m_rectPrintClip, GetPrintColor(6));
    const BOOL items = row->HasItems();
    if (!items) {
        const CRect background(r.left + indent, r.top + sy, r.right, r.bottom + sy);
        FillClipped(printDC, background, m_rectPrintClip, GetPrintColor(7));
        // The line under a group row is a band of twice sy around the row's bottom edge, filled
        // after the background so that it stays on top.
        if (row->IsGroup())
            FillClipped(printDC, CRect(background.left, r.bottom - sy, background.right, r.bottom + sy), m_rectPrintClip,
                        GetPrintColor(4));
    }
    CRect name(r.left + indent, r.top, r.right, r.bottom);
    if (row->IsGroup() && m_bShowExpandBoxes) {
        CRect box(r.left + indent, r.top, r.left + indent + m_nPrintCheckBoxWidth, r.bottom);
        CRect clipped;
        // The intersection only tells whether any part shows. The whole box is passed on because
        // the sign is centred in it, and the name starts after the box either way.
        if (clipped.IntersectRect(box, m_rectPrintClip)) PrintExpandBox(printDC, row, box);
        name.left = box.right;
    }
    if (!name.IsRectEmpty()) {
        // A null here means that no font was changed, so none is put back. Otherwise the former
        // font returns before the items are printed.
        const HFONT previous = row->IsGroup() && m_hPrintBoldFont != nullptr ? SelectBoldFont(printDC) : nullptr;
        row->PrintName(printDC, name);
        if (previous != nullptr) printDC->SelectObject(static_cast<HGDIOBJ>(previous));
    }
    if (items) row->PrintItems(printDC, r);
    return TRUE;
}

void CKTGridCtrl::PrintExpandBox(CDC* printDC, CKTGridRow* row, const CRect& rect)
{
    // A square of half the row's height centred in the box, with a minus,
    // and the upright stroke of a plus while the row is collapsed.
    const int side = std::min(rect.Width(), rect.Height()) / 2;
    CRect box(CPoint(rect.CenterPoint().x - side / 2, rect.CenterPoint().y - side / 2), CSize(side, side));
    CPen pen(PS_SOLID, m_nPrintRatioX, GetPrintColor(9));
    CPen* oldPen = printDC->SelectObject(&pen);
    // The state is saved after the pen is selected, so RestoreDC undoes the clip and the brush but
    // leaves that pen in the DC. It has to be deselected separately before it is destroyed.
    const int saved = printDC->SaveDC();
    printDC->IntersectClipRect(m_rectPrintClip);
    printDC->SelectStockObject(NULL_BRUSH);
    printDC->Rectangle(box);
    const CPoint c = box.CenterPoint();
    // LineTo leaves out its end point, hence the + 1 below: a side of 16 gives an arm of 4 and a
    // stroke from c.x - 4 through c.x + 4.
    const int arm = side / 4;
    printDC->MoveTo(c.x - arm, c.y);
    printDC->LineTo(c.x + arm + 1, c.y);
    if (!row->IsExpanded()) {
        printDC->MoveTo(c.x, c.y - arm);
        printDC->LineTo(c.x, c.y + arm + 1);
    }
    printDC->RestoreDC(saved);
    printDC->SelectObject(oldPen);
}

void CKTGridCtrl::AddPendingMergedItem(CKTGridItem* item)
{
    CKTGridMergedCells* merged = item != nullptr ? item->GetMergedCells() : nullptr;
    if (merged == nullptr) return;
    // Looking at the tail alone drops neighbouring cells of one block. A block met again after
    // another one is queued twice, and PrintMergedItems sorts that out through the first-met mark.
    if (!m_lstMergedToDraw.IsEmpty() && m_lstMergedToDraw.GetTail()->GetMergedCells() == merged) return;
    if (merged->GetFirstMet() == nullptr) merged->SetFirstMet(item);
    m_lstMergedToDraw.AddTail(item);
}

void CKTGridCtrl::PrintMergedItems(CDC* printDC)
{
    while (!m_lstMergedToDraw.IsEmpty()) {
        CKTGridItem* item = m_lstMergedToDraw.RemoveHead();
        CKTGridMergedCells* merged = item->GetMergedCells();
        if (merged == nullptr || merged->GetFirstMet() == nullptr) continue;
        // Clearing the mark makes later entries of the same block fall out above: a queue of A, B,
        // A, B prints A and B once each. It also lets the block be queued afresh later, even if
        // this time it lies outside the clip.
        merged->SetFirstMet(nullptr);
        CKTGridItem* anchor = item->GetMergedMainItem();
        if (anchor == nullptr) continue;
        CRect rect = item->GetMergedRect();
        rect.NormalizeRect();
        CRect clip;
        if (!clip.IntersectRect(rect, m_rectPrintClip)) continue;
        // Whichever cell was queued, the main item prints, and it gets the block's full rectangle
        // instead of the clipped part.
        anchor->PrintValue(printDC, rect);
        anchor->PrintBorders(printDC, rect);
    }
}
