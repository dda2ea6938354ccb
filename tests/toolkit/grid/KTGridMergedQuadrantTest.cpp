// Merged blocks on screen under frozen columns: split round the frozen
// edge, the scrolled part of a block never over the frozen cells, a block
// starting frozen kept in the frozen part.
#include <gtest/gtest.h>

#include "GridPaintFixture.h"
#include "toolkit/grid/KTGridMergedCells.h"

using namespace gridtest;

namespace {

void Merge(CKTGridCtrl& grid, const CKTGridRange& range, COLORREF text)
{
    auto* merged = new CKTGridMergedCells(range);
    for (int r = range.m_nTop; r <= range.m_nBottom; ++r)
        for (int c = range.m_nLeft; c <= range.m_nRight; ++c) grid.GetRowById(r)->GetItem(c)->SetMergedCells(merged);
    merged->Release();
    CKTGridItem* anchor = grid.GetRowById(range.m_nTop)->GetItem(range.m_nLeft);
    gridtest::Value v;
    gridtest::MakeText(v, "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    anchor->SetValue(v, FALSE);
    anchor->SetTextColor(text);
}

TEST(GridMergedQuadrants, BlocksStayOnTheirSideOfTheFrozenEdges)
{
    const COLORREF red = RGB(255, 0, 0);
    const struct {
        const char* why;
        CKTGridRange range;
        int frozenRows, v, h;
        bool leftOfEdge, aboveEdge;  // whether the block's text shows there
    } cases[] = {
        {"scrolled block: nothing under the frozen column", CKTGridRange(1, 4, 2, 5), 0, 0, 30, false, false},
        {"block starting frozen keeps its frozen part", CKTGridRange(0, 4, 1, 5), 0, 0, 30, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Painted<> p(30, FALSE);
        p.grid.GetColumnsInfo().SetFrozenColumns(1);
        p.grid.m_nFrozenRows = c.frozenRows;
        Merge(p.grid, c.range, red);
        p.grid.AdjustLayout();
        p.grid.m_nVertScrollOffset = c.v;
        p.grid.m_nHorzScrollOffset = c.h;
        p.grid.AdjustLayout();
        PixelCanvas canvas(400, 300);
        p.Paint(canvas);
        const CRect text = BoundsOf(canvas, red);
        ASSERT_FALSE(text.IsRectEmpty()) << "the block is drawn";
        const int edge = p.grid.m_rectList.left + 100;
        if (c.h > 0) EXPECT_EQ(text.left < edge, c.leftOfEdge) << text.left << " edge " << edge;
        if (c.frozenRows > 0) EXPECT_EQ(text.top < p.grid.m_rectFrozenRows.bottom, c.aboveEdge) << text.top;
    }
}

}  // namespace
